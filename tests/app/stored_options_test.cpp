// A headless run honours the player's options stored by an earlier game (there is no options
// screen headless), and --language still wins over the stored language for its run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/headless_game.h"
#include "app/options.h"
#include "content/player_options.h"
#include "content/process_state.h"
#include "platform/core/comfort.h"
#include "platform/core/device.h"
#include "platform/prefs/sqlite_preferences.h"

namespace velotrax::app {
namespace {

namespace fs = std::filesystem;

// Writes three options into a scratch store, then runs the game twice on it, first without a
// command-line language and then with one. The checks read the process-wide state each run leaves
// behind, so they must come before the next reset.
TEST(StoredOptions, AHeadlessRunReadsThemAndTheCommandLinesLanguageWins) {
    const fs::path home = fs::temp_directory_path() / ("velotrax-stored-options-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    Options options;
    options.prefsFile = (home / "p.sqlite").string();
    options.seed = 4;
    options.maxSeconds = 1;
    options.scene = "highWayGameplay";
    {
        // The inner block destroys this store, and so ends its use of the file, before the first
        // run is given the same path.
        vt::SqlitePreferences store(*options.prefsFile);
        store.setFloat(content::OptionKeys::steeringSensitivity, 1.5f);
        store.setInt(content::OptionKeys::reduceMotion, 1);
        store.setString(content::OptionKeys::language, "Turkish");
    }
    // The empty string stands for no --language: that pass expects the stored Turkish, the other
    // expects Japanese.
    for (const char* commandLine : {"", "Japanese"}) {
        SCOPED_TRACE(commandLine);
        // Without these two resets the second pass could succeed on values left over from the
        // first.
        content::resetProcessState();
        vt::setDeviceLanguageOverride(std::nullopt);
        options.language = *commandLine ? std::optional<std::string>(commandLine) : std::nullopt;
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(runHeadless(options), 0);
        ::testing::internal::GetCapturedStdout();
        EXPECT_FLOAT_EQ(content::currentPlayerOptions().steeringSensitivity, 1.5f);
        EXPECT_TRUE(vt::motionReduced());
        EXPECT_EQ(vt::deviceLanguage(), *commandLine ? commandLine : "Turkish");
    }
    // Leaves no language or option behind for later tests in the same process.
    content::resetProcessState();
    vt::setDeviceLanguageOverride(std::nullopt);
    fs::remove_all(home);
}

}  // namespace
}  // namespace velotrax::app
