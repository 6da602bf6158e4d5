#pragma once
// One log facility for the whole game: plain text lines to standard error (and to any sink a
// test or host installs). Diagnostics never reach the player's screen.
#include <charconv>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

namespace vt {

enum class LogLevel { Info, Warning, Error };

// Writes one line. Thread-safe; a line is never interleaved with another.
void writeLog(LogLevel level, std::string_view line);

// A sink sees every line after it is installed; returns an id for removeLogSink.
int addLogSink(std::function<void(LogLevel, std::string_view)> sink);
void removeLogSink(int id);
// Silences the standard-error copy (tests that expect errors keep their output readable).
void setLogToStderr(bool on);
// Lines below `level` skip standard error (sinks still see them); Info, everything, by default.
void setStderrLevel(LogLevel level);

namespace detail {
// Pieces are formatted as a stream would (numbers like "%g", bools as 1 and 0) into one reused
// buffer, so a log line costs no heap allocation once the buffer has grown.
template <class T>
void appendPiece(std::string& out, const T& v) {
    if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        out.append(std::string_view(v));
    } else if constexpr (std::is_same_v<T, char>) {
        out.push_back(v);
    } else if constexpr (std::is_same_v<T, bool>) {
        out.push_back(v ? '1' : '0');
    } else if constexpr (std::is_integral_v<T>) {
        char buf[24];
        const auto r = std::to_chars(buf, buf + sizeof buf, v);
        out.append(buf, r.ptr);
    } else if constexpr (std::is_floating_point_v<T>) {
        char buf[32];
        const int n = std::snprintf(buf, sizeof buf, "%g", double(v));
        out.append(buf, std::size_t(n > 0 ? n : 0));
    } else {
        std::ostringstream stream;
        stream << v;
        out.append(stream.str());
    }
}
}  // namespace detail

// A line that is one piece of text goes out as it is; other lines are built in a reused
// per-thread buffer. Either way a per-frame diagnostic costs nothing on the heap.
template <class... Args>
void writeLogOf(LogLevel level, const Args&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_convertible_v<const Args&, std::string_view> && ...)) {
        writeLog(level, std::string_view(args...));
    } else {
        thread_local std::string line;
        line.clear();
        (detail::appendPiece(line, args), ...);
        writeLog(level, line);
    }
}

template <class... Args> void logInfo(const Args&... args) { writeLogOf(LogLevel::Info, args...); }
template <class... Args> void logWarning(const Args&... args) { writeLogOf(LogLevel::Warning, args...); }
template <class... Args> void logError(const Args&... args) { writeLogOf(LogLevel::Error, args...); }

}  // namespace vt
