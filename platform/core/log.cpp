/*
 * Sends each line, under one mutex, first to standard error if the switch and level allow it, then
 * to the sinks in the order they were added.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace vt {
namespace {
struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, std::function<void(LogLevel, std::string_view)>>> sinks;
    int nextId = 1;
    bool toStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
};
// Built on first use, so static initializers in other files can already log.
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void writeLog(LogLevel level, std::string_view line) {
    auto& s = state();
    // Held while the sinks run, so a sink must not log, add or remove sinks: the mutex is not
    // recursive.
    std::lock_guard lock(s.mutex);
    if (s.toStderr && level >= s.stderrLevel) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    for (auto& [id, sink] : s.sinks) sink(level, line);
}

int addLogSink(std::function<void(LogLevel, std::string_view)> sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

// Waits for a line being written, so afterwards the sink is never called again and LogFile can
// close its file. An unknown id changes nothing.
void removeLogSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& e) { return e.first == id; });
}

void setStderrLevel(LogLevel level) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.stderrLevel = level;
}

void setLogToStderr(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = on;
}

}  // namespace vt
