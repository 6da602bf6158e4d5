// The player's options: kept under their own keys, read back as written, damaged or
// out-of-range values read as defaults or clamped with one log line and nothing rewritten, and
// their effects: levels, tilt, reduced motion, language, and the title's key hints.
#include <cmath>
#include <functional>

#include "shell_fixture.h"

#include "content/ControlHints.h"
#include "content/player_options.h"
#include "platform/audio/audio_system.h"
#include "platform/core/comfort.h"
#include "platform/input/input.h"
#include "platform/prefs/memory_preferences.h"
#include "platform/prefs/preferences.h"

namespace velotrax::testing {
namespace {

using content::OptionKeys::controlHints;
using content::OptionKeys::effectsVolume;
using content::OptionKeys::language;
using content::OptionKeys::musicVolume;
using content::OptionKeys::reduceMotion;
using content::OptionKeys::steeringSensitivity;
using content::OptionKeys::tiltCentreX;
using content::PlayerOptions;

// Counts what reaches the file.
class CountingStore final : public vt::PreferencesStore {
public:
    // Counts calls to the three persist hooks below without telling a set from an erase, which is
    // enough for a test that expects none at all.
    int writes = 0;

protected:
    void persistValue(std::string_view, const vt::PreferenceValue&) override { ++writes; }
    void persistErase(std::string_view) override { ++writes; }
    void persistEraseAll() override { ++writes; }
};

// Keeps each log line in memory and off stderr, so a test can assert how many lines a read of the
// options produced.
class PlayerOptionsTest : public ::testing::Test {
protected:
    PlayerOptionsTest() {
        // The sink captures this and appends to lines, which already exists because a
        // constructor's body runs after the members are built.
        sink = vt::addLogSink([this](vt::LogLevel, std::string_view line) { lines.emplace_back(line); });
        vt::setLogToStderr(false);
    }
    ~PlayerOptionsTest() override {
        // Removed here while lines is still alive: members are destroyed after this body, and a
        // sink left registered would append to a dead vector.
        vt::removeLogSink(sink);
        vt::setLogToStderr(true);
        // Applied options outlive the engine they were applied to, including the fixed-language
        // flag that one test leaves set, so they are cleared for the next test.
        content::resetPlayerOptions();
    }
    vt::MemoryPreferences store;
    std::vector<std::string> lines;
    int sink = 0;
};

TEST_F(PlayerOptionsTest, WhatIsWrittenReadsBackAndNoKeyIsOneOfTheGamesOwn) {
    EXPECT_EQ(content::readPlayerOptions(store), PlayerOptions{}) << "an empty store reads as the defaults";
    // The values below are all within range, so they must come back untouched. Zero effects volume
    // is a real setting at the edge of the range, and the tilt centre's three different components
    // would show up swapped axes.
    PlayerOptions o;
    o.musicVolume = 0.35f;
    o.effectsVolume = 0;
    o.steeringSensitivity = 1.75f;
    o.tiltCentre = {0.25f, -0.75f, -0.5f};
    o.reduceMotion = true;
    o.language = "Turkish";
    o.controlHints = false;
    content::writePlayerOptions(store, o);
    EXPECT_EQ(content::readPlayerOptions(store), o);
    // Covers both reads above: an absent key is no more worth a log line than a valid one.
    EXPECT_TRUE(lines.empty());
    for (const auto& [key, value] : store.values()) EXPECT_TRUE(key.starts_with("options.")) << key;
}

TEST_F(PlayerOptionsTest, DamagedOrOutOfRangeValuesReadAsDefaultsOrClampedWithOneLine) {
    struct Case {
        const char* name;
        // Puts one bad value into an otherwise empty store.
        std::function<void(vt::PreferencesStore&)> store;
        // True when the field in question came back as expected; the other fields are not looked
        // at.
        std::function<bool(const PlayerOptions&)> reads;
    };
    // A number out of range goes to the nearer limit (1.7 to 1, -0.2 to 0, a tilt of -9 to the
    // negative limit), while NaN or a value of the wrong type gives the field's default. For the
    // music level both routes end at 1. The integer 7 is accepted as on, yet still has to be
    // reported.
    const Case cases[] = {
        {"a level above 1", [](auto& s) { s.setFloat(musicVolume, 1.7f); },
         [](const PlayerOptions& o) { return o.musicVolume == 1; }},
        {"a level below 0", [](auto& s) { s.setFloat(effectsVolume, -0.2f); },
         [](const PlayerOptions& o) { return o.effectsVolume == 0; }},
        {"a level that is not a number", [](auto& s) { s.setFloat(musicVolume, std::nanf("")); },
         [](const PlayerOptions& o) { return o.musicVolume == 1; }},
        {"a level stored as text", [](auto& s) { s.setString(musicVolume, "loud"); },
         [](const PlayerOptions& o) { return o.musicVolume == 1; }},
        {"a sensitivity too high", [](auto& s) { s.setFloat(steeringSensitivity, 5); },
         [](const PlayerOptions& o) { return o.steeringSensitivity == content::kMaxSensitivity; }},
        {"a sensitivity too low", [](auto& s) { s.setFloat(steeringSensitivity, 0.1f); },
         [](const PlayerOptions& o) { return o.steeringSensitivity == content::kMinSensitivity; }},
        {"a tilt centre past 2 g", [](auto& s) { s.setFloat(tiltCentreX, -9); },
         [](const PlayerOptions& o) { return o.tiltCentre.x == -content::kMaxTiltCentre; }},
        {"a switch stored as a float", [](auto& s) { s.setFloat(reduceMotion, 1); },
         [](const PlayerOptions& o) { return !o.reduceMotion; }},
        {"a switch of another number counts as on", [](auto& s) { s.setInt(controlHints, 7); },
         [](const PlayerOptions& o) { return o.controlHints; }},
        {"an unknown language", [](auto& s) { s.setString(language, "Klingon"); },
         [](const PlayerOptions& o) { return o.language.empty(); }},
        {"a language stored as a number", [](auto& s) { s.setInt(language, 2); },
         [](const PlayerOptions& o) { return o.language.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new store for each case, so that one case's bad value cannot add to the next one's log
        // line.
        CountingStore s;
        c.store(s);
        // Seeding goes through the store too, so the count restarts here and covers the read
        // alone.
        s.writes = 0;
        lines.clear();
        EXPECT_TRUE(c.reads(content::readPlayerOptions(s)));
        EXPECT_EQ(lines.size(), 1u);
        EXPECT_EQ(s.writes, 0) << "nothing is written back";
    }
    // Several at once still make one line, naming each.
    store.setFloat(musicVolume, 3);
    store.setString(language, "?");
    lines.clear();
    content::readPlayerOptions(store);
    // Must stop the test on failure, since lines[0] is indexed next.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(musicVolume), std::string::npos);
    EXPECT_NE(lines[0].find(language), std::string::npos);
}

TEST_F(PlayerOptionsTest, ApplyingSetsLevelsTiltMotionAndLanguageUnlessTheRunFixedIt) {
    vt::Engine engine;
    // Stands for the device's own language. It has to be set before the first apply, because an
    // empty choice later returns to it.
    vt::setDeviceLanguageOverride("English");
    PlayerOptions o;
    o.musicVolume = 0.4f;
    o.effectsVolume = 0.6f;
    o.steeringSensitivity = 1.5f;
    o.tiltCentre = {0, -1, 0};
    o.reduceMotion = true;
    o.language = "Japanese";
    content::applyPlayerOptions(engine, o, false);
    auto& audio = engine.module<vt::AudioSystem>();
    EXPECT_FLOAT_EQ(audio.channelLevel(vt::AudioChannel::Music), 0.4f);
    EXPECT_FLOAT_EQ(audio.channelLevel(vt::AudioChannel::Effects), 0.6f);
    EXPECT_EQ(engine.module<vt::Input>().tiltAdjust().sensitivity, 1.5f);
    EXPECT_EQ(engine.module<vt::Input>().tiltAdjust().centre, (vt::Vec3{0, -1, 0}));
    EXPECT_TRUE(vt::motionReduced());
    EXPECT_EQ(vt::deviceLanguage(), "Japanese");

    o.language = "Turkish";
    content::applyPlayerOptions(engine, o, false);
    EXPECT_EQ(vt::deviceLanguage(), "Turkish");
    // An empty language means following the device. Two choices were applied in between, so
    // getting English shows that the second apply did not take Japanese for the device's language.
    o.language = "";
    content::applyPlayerOptions(engine, o, false);
    EXPECT_EQ(vt::deviceLanguage(), "English") << "the device's, as it was before the options";

    vt::setDeviceLanguageOverride("German");  // what --language chose
    o.language = "Japanese";
    content::applyPlayerOptions(engine, o, true);
    EXPECT_EQ(vt::deviceLanguage(), "German") << "--language wins for the run";
    // The flag passed to apply is remembered and can be asked for later without the options at
    // hand.
    EXPECT_TRUE(content::languageFixedForRun());
}

// The title's steering text: the Parts' tilt text with an accelerometer, key hints without one
// (in the language in effect, following a switch), and the scene's text again with hints off.
class TitleHints : public ShellGame {
protected:
    // Japanese has an info picture of its own, so these tests can see the picture change along
    // with the text.
    TitleHints() : ShellGame("Japanese") {}
    ~TitleHints() override { content::resetPlayerOptions(); }
    void apply(const PlayerOptions& o) { content::applyPlayerOptions(engine, o, false); }
};

TEST_F(TitleHints, KeyHintsReplaceTheTiltTextOnlyWhereKeysSteer) {
    loadGame();
    frames(1);
    // Read before any hint appears, to be compared once hints are switched off.
    const std::string sceneText = textOf("Label - Info Text");
    EXPECT_EQ(spriteOf("info 1"), "frame1_japanese") << "a device with a sensor keeps the tilt picture";

    // Each change from here on is followed by one frame before the label and picture are read.
    input().setSteersByKeys(true);
    frames(1);
    EXPECT_EQ(textOf("Label - Info Text"), content::ControlHints::hintText("Japanese"));
    EXPECT_EQ(spriteOf("info 1"), "frame1") << "the Japanese frame's own tilt text would show under the hint";

    // Hints are on by default, so changing only the language must swap one hint for another.
    PlayerOptions o;
    o.language = "Turkish";
    apply(o);
    frames(1);
    EXPECT_EQ(textOf("Label - Info Text"), content::ControlHints::hintText("Turkish"));

    // Keys still steer and the language is still Turkish, yet the text expected back is the one
    // read after loading in Japanese: the label's earlier text is restored, not translated anew.
    o.controlHints = false;
    apply(o);
    frames(1);
    EXPECT_EQ(textOf("Label - Info Text"), sceneText);
    EXPECT_EQ(spriteOf("info 1"), "frame1_japanese");
}

}  // namespace
}  // namespace velotrax::testing
