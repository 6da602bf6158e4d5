/*
 * Turns the command line into one Options value, or into one line saying what is wrong with it.
 * parseOptions() walks the arguments from left to right, splits or fetches each option's value,
 * and has the two number parsers check seeds and durations. The first error ends the walk, so a
 * caller must look at the error before it uses the options. When an option is given twice, the
 * later value replaces the earlier one.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace velotrax::app {
namespace {

// strtoull accepts a leading minus and wraps the number round, so "-1" would become
// 18446744073709551615; a text that starts with a sign is refused before it gets there. On failure
// `out` keeps its old value.
bool parseSeed(const std::string& text, uint64_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno when the number overflows but does not clear it on success, so an older
    // error would look like a bad seed.
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    // The whole text must have been used: for "12x" the parse stops at the x, short of the end,
    // and the seed is refused.
    if (errno != 0 || end != text.c_str() + text.size()) return false;
    out = v;
    return true;
}

// strtod also reads "inf" and "nan", which would pass the errno and end checks, so the finite test
// turns them down. Zero and negative durations fail as well.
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
    return "usage: velotrax [OPTION]...\n"
           "An endless motorbike ride: steer through the traffic, collect coins, beat your best.\n"
           "\n"
           "  --headless          no window or sound: one run as fast as it goes, then one JSON line\n"
           "  --autoplay          the autopilot rides (and taps through the menus)\n"
           "  --scene NAME        start in that scene (Splash: the ride kit's menus; an unknown name lists them)\n"
           "  --seed N            the run's random seed (printed in the result line)\n"
           "  --prefs FILE        the preferences file (default: in $XDG_DATA_HOME/velotrax)\n"
           "  --max-seconds S     end the run after S seconds of game time\n"
           "  --language NAME     English, Japanese or Turkish (default: the system's)\n"
           "  --screenshot FILE   save a PNG of the last frame when an autoplay run ends (window only)\n"
           "  --gl desktop|es     the OpenGL flavour asked for first (default desktop)\n"
           "  --window-size WxH   the window's size (default: the largest standard size that fits)\n"
           "  --world-resolution N|full  the 3D world's largest height in pixels, or full (default 960)\n"
           "  --print-prefs       print the stored preferences as JSON and exit\n"
           "  --verbose           every diagnostic on standard error too (they are always in the log file)\n"
           "  --version           print the version and exit\n"
           "  --help              print this help and exit\n";
}

const char* versionLine() { return "velotrax " VT_VERSION "\n"; }

// Expects the arguments without the program's name. After an error the result still holds the
// options read up to that point.
ParseResult parseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Both "--seed 7" and "--seed=7".
        std::string name = a, value;
        bool inlineValue = false;
        // Splits at the first equals sign, so "--prefs=a=b" gives the name --prefs and the value
        // a=b. Arguments without the two dashes are not split.
        if (const auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        // Fetching a separate value moves the loop's own index on, so the value is not read again
        // as an option. It is taken as it stands, even if it begins with dashes.
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // "--headless=yes" is an error rather than a silent yes, since "--headless=no" would
        // otherwise switch the flag on.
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
        else if (name == "--version") flag(o.version);
        else if (name == "--verbose") flag(o.verbose);
        else if (name == "--scene" || name == "--prefs" || name == "--language" || name == "--screenshot" || name == "--seed" ||
                 name == "--max-seconds" || name == "--gl" || name == "--window-size" || name == "--world-resolution") {
            // An empty value, as in "--scene=", counts as a missing one.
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
                // `rest` catches anything after the height: "1280x720" fills three fields and
                // passes, "1280x720p" fills four and is refused.
                char x = 0, rest = 0;
                // Between a thumbnail and an 8K screen; anything else is a typing slip.
                if (std::sscanf(v.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 100 &&
                    h >= 100 && w <= 8192 && h <= 8192)
                    o.windowSize = std::pair{w, h};
                else
                    r.error = "option --window-size needs WIDTHxHEIGHT from 100x100 to 8192x8192, not '" + v + "'";
            } else if (name == "--world-resolution") {
                // "full" is stored as 0, which differs from the empty optional of an option not
                // given. "720" fills one field, while "720p" fills two and fails.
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
                // Reached for --max-seconds by elimination. A new name in the list of options with
                // values needs its own branch above, or its value is parsed as seconds.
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
