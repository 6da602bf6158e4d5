#pragma once
// Test helpers: a scratch folder removed afterwards, a log capture that keeps expected errors
// off the terminal, and a way to run a case as a player without root's rights.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace vt::testing {

// Names in a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ScratchFolder {
public:
    ScratchFolder() {
        const char* base = std::getenv("VT_TEST_DATA");
        std::string pattern = (base && *base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
                              "prefs-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    std::vector<std::string> names() const { return namesIn(path_); }

private:
    std::filesystem::path path_;
};

struct LoggedLine {
    LogLevel level;
    std::string text;
};

class LogCapture {
public:
    LogCapture() {
        setLogToStderr(false);
        id_ = addLogSink([this](LogLevel level, std::string_view line) { lines.push_back({level, std::string(line)}); });
    }
    ~LogCapture() {
        removeLogSink(id_);
        setLogToStderr(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> at(LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& l : lines)
            if (l.level == level) out.push_back(l.text);
        return out;
    }
    std::vector<LoggedLine> lines;

private:
    int id_ = 0;
};

inline std::string readBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs `body` on a scratch folder of its own as a user whom permissions bind. Root passes every
// permission check, so as root (CI) the body runs in a child process that has become "nobody";
// its failures are printed there and fail the calling test.
inline void withoutRoot(const std::function<void(const std::filesystem::path& folder)>& body) {
    if (::geteuid() != 0) {
        ScratchFolder folder;
        body(folder.path());
        return;
    }
    constexpr uid_t kNobody = 65534;
    std::string pattern = (std::filesystem::temp_directory_path() / "prefs-player-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) _exit(3);
        body(folder);
        std::fflush(stdout);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    std::error_code ec;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(folder, ec);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the case failed as an ordinary user (see above)";
}

}  // namespace vt::testing
