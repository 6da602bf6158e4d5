#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velotrax::app {
namespace {

bool parseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

}  // namespace

const char* usage() {
    return "usage: velotrax [--headless] [--autoplay] [--scene NAME] [--seed N] [--prefs FILE]\n"
           "                [--max-seconds S] [--language NAME] [--screenshot FILE] [--gl desktop|es]\n"
           "                [--window-size WxH] [--world-resolution N|full] [--print-prefs] [--help]\n";
}

ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Both "--seed 7" and "--seed=7".
        std::string name = a, value;
        bool inlineValue = false;
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto flag = [&](bool& target) {
            if (inlineValue) {
                r.error = "option " + name + " takes no value";
                return;
            }
            target = true;
        };
        std::string v;
        if (name == "--headless") flag(o.headless);
        else if (name == "--autoplay") flag(o.autoplay);
        else if (name == "--print-prefs") flag(o.printPrefs);
        else if (name == "--help" || name == "-h") flag(o.help);
        else if (name == "--scene" || name == "--prefs" || name == "--language" || name == "--screenshot" || name == "--seed" ||
                 name == "--max-seconds" || name == "--gl" || name == "--window-size" || name == "--world-resolution") {
            if (!takeValue(v) || v.empty()) {
                r.error = "option " + name + " needs a value";
            } else if (name == "--scene") {
                o.scene = v;
            } else if (name == "--prefs") {
                // SQLite gives these names a meaning of its own, and the game would keep nothing.
                if (v == ":memory:" || v.rfind("file:", 0) == 0)
                    r.error = "option --prefs needs a file path, not '" + v +
                              "' (SQLite would read it as a special name)";
                else
                    o.prefsFile = v;
            } else if (name == "--language") {
                o.language = v;
            } else if (name == "--screenshot") {
                o.screenshot = v;
            } else if (name == "--gl") {
                if (v == "desktop") o.gl = GlChoice::Desktop;
                else if (v == "es") o.gl = GlChoice::Es;
                else r.error = "option --gl needs 'desktop' or 'es', not '" + v + "'";
            } else if (name == "--window-size") {
                int w = 0, h = 0;
                char x = 0, rest = 0;
                // Between a thumbnail and an 8K screen; anything else is a typing slip.
                if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 100 &&
                    h >= 100 && w <= 8192 && h <= 8192)
                    o.windowSize = std::pair{w, h};
                else
                    r.error = "option --window-size needs WIDTHxHEIGHT from 100x100 to 8192x8192, not '" + v + "'";
            } else if (name == "--world-resolution") {
                int h = 0;
                char rest = 0;
                // A world under 120 pixels tall is a smear, over 8192 more than any window.
                if (v == "full") o.worldResolution = 0;
                else if (std::sscanf(v.c_str(), "%d%c", &h, &rest) == 1 && h >= 120 && h <= 8192) o.worldResolution = h;
                else r.error = "option --world-resolution needs a height in pixels from 120 to 8192, or 'full', not '" + v + "'";
            } else if (name == "--seed") {
                uint64_t seed = 0;
                if (parseSeed(v, seed)) o.seed = seed;
                else r.error = "option --seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'";
            } else {
                double s = 0;
                if (parseSeconds(v, s)) o.maxSeconds = s;
                else r.error = "option --max-seconds needs a positive number of seconds, not '" + v + "'";
            }
        } else {
            r.error = "unknown option '" + a + "' (try --help)";
        }
        if (!r.error.empty()) return r;
    }
    return r;
}

}  // namespace velotrax::app
