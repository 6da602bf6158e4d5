#pragma once
// The command line of the velotrax program.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velotrax::app {

enum class GlChoice { Desktop, Es };  // which OpenGL flavour the window asks for first

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool printPrefs = false;
    bool help = false;
    bool version = false;
    bool verbose = false;  // every log line on standard error, not only warnings and errors
    std::optional<std::string> scene;
    std::optional<uint64_t> seed;
    std::optional<std::string> prefsFile;
    std::optional<double> maxSeconds;
    std::optional<std::string> language;
    std::optional<std::string> screenshot;  // PNG written when an autoplay run ends (window only)
    GlChoice gl = GlChoice::Desktop;
    std::optional<std::pair<int, int>> windowSize;  // --window-size WxH; else chosen from the display
    std::optional<int> worldResolution;  // --world-resolution N|full: the world at most N pixels tall (0: full)
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
const char* usage();
// "velotrax <version>" and a newline.
const char* versionLine();

}  // namespace velotrax::app
