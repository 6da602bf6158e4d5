#pragma once
// One log facility for the whole game: plain text lines to standard error (and to any sink a
// test or host installs). Diagnostics never reach the player's screen.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace vt {

enum class LogLevel { Info, Warning, Error };

// Writes one line. Thread-safe; a line is never interleaved with another.
void writeLog(LogLevel level, std::string_view line);

// A sink sees every line after it is installed; returns an id for removeLogSink.
int addLogSink(std::function<void(LogLevel, std::string_view)> sink);
void removeLogSink(int id);
// Silences the standard-error copy (tests that expect errors keep their output readable).
void setLogToStderr(bool on);

namespace detail {
template <class... Args>
std::string concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}
}  // namespace detail

template <class... Args> void logInfo(const Args&... args) { writeLog(LogLevel::Info, detail::concat(args...)); }
template <class... Args> void logWarning(const Args&... args) { writeLog(LogLevel::Warning, detail::concat(args...)); }
template <class... Args> void logError(const Args&... args) { writeLog(LogLevel::Error, detail::concat(args...)); }

}  // namespace vt
