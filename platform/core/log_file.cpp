#include "platform/core/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/core/log.h"
#include "platform/core/own_file.h"

namespace vt {

namespace fs = std::filesystem;

std::unique_ptr<LogFile> LogFile::open(const fs::path& folder, std::string& error) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return error = "cannot make " + folder.string() + ": " + ec.message(), nullptr;
    const fs::path path = folder / "velotrax.log";
    auto numbered = [&](int n) { return fs::path(path) += "." + std::to_string(n); };
    // Only regular files are moved along; anything else with these names is left where it is.
    for (int n = kKept - 1; n >= 0; --n) {
        const fs::path from = n == 0 ? path : numbered(n);
        if (fs::is_regular_file(fs::symlink_status(from, ec))) fs::rename(from, numbered(n + 1), ec);
    }
    // The game writes only a regular file of its own there.
    const OwnFile own = openOwnFile(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (own.fd < 0) return error = "cannot write " + path.string() + ": " + own.why, nullptr;
    const int fd = own.fd;
    std::FILE* file = ::fdopen(fd, "w");
    if (!file) {
        ::close(fd);
        return error = "cannot write " + path.string(), nullptr;
    }
    return std::unique_ptr<LogFile>(new LogFile(path, file));
}

LogFile::LogFile(fs::path path, std::FILE* file) : path_(std::move(path)), file_(file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S %z", &local);
    bytes_ = std::fprintf(file_, "velotrax log, started %s\n", stamp);
    std::fflush(file_);
    sink_ = addLogSink([this](LogLevel level, std::string_view line) { write(int(level), line); });
}

LogFile::~LogFile() {
    removeLogSink(sink_);
    if (file_) std::fclose(file_);
}

void LogFile::write(int level, std::string_view line) {
    if (full_) return;
    static constexpr const char* kPrefix[] = {"", "warning: ", "error: "};
    const long long length = (long long)line.size() + 10;
    if (bytes_ + length > kMaxBytes) {
        full_ = true;
        std::fputs("log: this run's log is full; later lines go to standard error only (warnings and errors)\n", file_);
        std::fflush(file_);
        return;
    }
    bytes_ += std::fprintf(file_, "%s%.*s\n", kPrefix[level], int(line.size()), line.data());
    // Warnings and errors are on disk at once, so a crash right after one still leaves it there.
    if (level > 0) std::fflush(file_);
}

}  // namespace vt
