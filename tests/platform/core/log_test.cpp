/*
 * Collects logged lines through a sink and compares them with expected text, taking the
 * floating-point line from a std::ostringstream fed the same values. The sink writes into a local
 * vector by reference, so it is removed before the test ends, and stderr output is off only while
 * the lines are logged.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"

namespace vt {
namespace {

TEST(LogTest, LinesReadAsAStreamWouldWriteThem) {
    std::vector<std::string> lines;
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    const std::string name = "road7";
    logInfo("NEW road  Generated ", name);
    logInfo("Selected Car: ", 2, " ", 1000, " ", -5, " ", 1L);
    logInfo("ToggleMove : ", 19.0f, " ", -1.5, " ", 0.1f, " ", 1e-7);
    logInfo("flag ", true, false, ' ', 'x');
    logInfo("TRIGGERR!!!!");
    setLogToStderr(true);
    removeLogSink(sink);
    std::ostringstream floats;
    floats << "ToggleMove : " << 19.0f << " " << -1.5 << " " << 0.1f << " " << 1e-7;
    EXPECT_EQ(lines, (std::vector<std::string>{"NEW road  Generated road7", "Selected Car: 2 1000 -5 1", floats.str(),
                                               "flag 10 x", "TRIGGERR!!!!"}));
}

}  // namespace
}  // namespace vt
