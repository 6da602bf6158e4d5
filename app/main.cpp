// velotrax: picks the host (the window, or headless) and the first scene.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "app/headless_game.h"
#include "app/options.h"
#ifndef VT_HEADLESS_ONLY
#include "app/window_game.h"
#endif
#include "platform/core/log.h"
#include "platform/core/log_file.h"
#include "platform/prefs/storage_location.h"

int main(int argc, char** argv) {
    using namespace velotrax::app;
    const ParseResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "velotrax: %s\n", parsed.error.c_str());
        return 2;
    }
    const Options& options = parsed.options;
    if (options.help) {
        std::fputs(usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::fputs(versionLine(), stdout);
        return 0;
    }
    // Before any run: the game never moves, renames over or replaces anything but a regular file.
    if (const std::string problem = fileOptionsProblem(options); !problem.empty()) {
        std::fprintf(stderr, "velotrax: %s\n", problem.c_str());
        return 2;
    }
    if (options.printPrefs) return printPreferences(options);
    // Held until main returns; the system lets it go on any other exit.
    std::unique_ptr<vt::PreferencesLock> lock;
    if (const std::string problem = lockPreferences(options, lock); !problem.empty()) {
        std::fprintf(stderr, "velotrax: %s\n", problem.c_str());
        return 2;
    }
    // Every diagnostic goes to the log file, the terminal gets warnings and errors unless asked.
    // Opened after the lock, so a refused second game leaves the first one's log alone.
    if (!options.verbose) vt::setStderrLevel(vt::LogLevel::Warning);
    std::unique_ptr<vt::LogFile> logFile;
    if (const std::filesystem::path folder = vt::defaultStateDirectory(); !folder.empty()) {
        std::string error;
        logFile = vt::LogFile::open(folder, error);
        if (!logFile) vt::logWarning("log: ", error, "; diagnostics go to standard error only");
    }
#ifdef VT_HEADLESS_ONLY
    if (!options.headless) {
        std::fputs("velotrax: this build has no window; run it with --headless\n", stderr);
        return 2;
    }
#else
    if (!options.headless) return runWindow(options);
#endif
    return runHeadless(options);
}
