#pragma once
// The game's diagnostics kept on disk: every log line goes to <folder>/velotrax.log, so standard
// error can carry warnings and errors only. Each start keeps the three runs before it as
// velotrax.log.1 to .3 (older ones go), and one run writes at most kMaxBytes, so the folder stays
// a few megabytes however long or chatty the play.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace vt {

class LogFile {
public:
    static constexpr long long kMaxBytes = 2 * 1024 * 1024;
    static constexpr int kKept = 3;

    // Null with `error` set when the folder or the file cannot be made; nothing else changes then.
    static std::unique_ptr<LogFile> open(const std::filesystem::path& folder, std::string& error);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    LogFile(std::filesystem::path path, std::FILE* file);
    void write(int level, std::string_view line);

    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    long long bytes_ = 0;
    bool full_ = false;
    int sink_ = 0;
};

}  // namespace vt
