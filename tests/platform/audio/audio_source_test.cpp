// Audio sources: what isPlaying reports over time, the real-time clock, and sources that go away.
#include <gtest/gtest.h>

#include <functional>

#include "audio_test_support.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

namespace vt {
namespace {
using namespace vt::testing;

// Checks how audio sources start, end, pause, loop and stop as engine frames pass, mostly through
// isPlaying, clipTime and the audio system's voice count. Each test gets a fresh engine with one
// source on an object named "Speaker"; the members initialise in order, so the engine has to be
// declared first. Time moves only when frames are stepped, at 60 frames a second, so a 0.5 s clip
// ends on frame 30. The two table tests that count voices build a separate engine for each case,
// so nothing left sounding in one case reaches the next.
struct AudioSourceTest : ::testing::Test {
    Engine engine;
    AudioSystem& audio = engine.module<AudioSystem>();
    SceneObject& object = engine.createObject("Speaker");
    AudioSource& source = object.add<AudioSource>();

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
};

TEST_F(AudioSourceTest, IsPlayingFollowsTheClipAndEveryOneShot) {
    struct Case {
        const char* name;
        float clipSeconds;  // 0: no clip played
        bool loop;
        float oneShotSeconds;  // 0: no one-shot
        int frames;
        bool playing;
        std::size_t voices;
    };
    // The paired rows sit on either side of an end: 29 frames is 0.483 s of a 0.5 s clip, and 30
    // frames is its end, when the voice is gone too. In the last row the 0.1 s one-shot is over
    // after 6 frames even though looping is on, leaving one voice, so looping applies to the clip
    // alone.
    const Case cases[] = {
        {"clip one frame before its end", 0.5f, false, 0, 29, true, 1},
        {"clip at its end", 0.5f, false, 0, 30, false, 0},
        {"looping clip keeps going", 0.5f, true, 0, 95, true, 1},
        {"one-shot outlives the clip", 0.25f, false, 1.0f, 30, true, 1},
        {"one-shot over too", 0.25f, false, 1.0f, 60, false, 0},
        {"one-shot alone, before its end", 0, false, 0.5f, 29, true, 1},
        {"one-shot alone, at its end", 0, false, 0.5f, 30, false, 0},
        {"looping clip outlives a one-shot", 0.25f, true, 0.1f, 60, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        AudioSystem& a = e.module<AudioSystem>();
        AudioSource& s = e.createObject("Speaker").add<AudioSource>();
        s.setLoop(c.loop);
        // Zero means the source never gets a clip, so the one-shot has to keep isPlaying true by
        // itself.
        if (c.clipSeconds > 0) {
            s.setClip(constantClip(c.clipSeconds));
            s.play();
        }
        if (c.oneShotSeconds > 0) s.playOneShot(constantClip(c.oneShotSeconds));
        // No frame has been stepped yet, so playing must be reported from the call itself.
        EXPECT_TRUE(s.isPlaying()) << "playing as soon as asked";
        for (int i = 0; i < c.frames; ++i) e.step(kFrame);
        EXPECT_EQ(s.isPlaying(), c.playing);
        EXPECT_EQ(a.voiceCount(), c.voices);
    }
}

TEST_F(AudioSourceTest, LoopingClipWrapsAroundItsLength) {
    source.setClip(constantClip(0.5f));
    source.setLoop(true);
    source.play();
    frames(40);  // 0.667 s: once round and 1/6 s into the second pass
    // clipTime is the place within the current pass, not the time since play: 40 frames less the
    // 30 of the first pass leaves 10.
    EXPECT_NEAR(source.clipTime(), 10 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, StopPauseAndResume) {
    source.setClip(constantClip(1.0f));
    source.play();
    source.playOneShot(constantClip(2.0f));
    frames(15);

    source.pause();
    EXPECT_TRUE(source.isPaused());
    EXPECT_TRUE(source.isPlaying()) << "the one-shot still sounds while the clip is held";
    // The clip was held at 15 frames, 0.25 s. These 30 frames would have taken it to 0.75 s had it
    // kept running.
    frames(30);
    EXPECT_NEAR(source.clipTime(), 0.25, 1e-4) << "a paused clip holds its place";
    source.resume();
    frames(15);
    EXPECT_NEAR(source.clipTime(), 0.5, 1e-4);

    // 60 frames, or 1 s, have passed since the 2 s one-shot began, so it is still sounding here.
    // The zero counts below show that stop cuts one-shots as well as the clip.
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0);
    EXPECT_EQ(audio.voiceCount(), 0u);

    source.play();
    frames(6);
    EXPECT_NEAR(source.clipTime(), 0.1, 1e-4) << "play starts from the beginning";
}

TEST_F(AudioSourceTest, SoundRunsOnRealTimeWhateverTheTimeScale) {
    source.setClip(constantClip(0.5f));
    // Covers a stopped, a slowed and a sped-up game. Over the same 30 frames game time moves by 0,
    // 0.125 and 1.5 s, while the audio clock moves by 0.5 s each time.
    for (float scale : {0.0f, 0.25f, 3.0f}) {
        SCOPED_TRACE(scale);
        engine.time().timeScale = scale;
        // The engine is shared by all three rounds and its clocks keep running, so each round
        // measures from its own start.
        const double startClock = audio.clock();
        const double startGame = engine.time().gameTime;
        source.play();
        frames(29);
        EXPECT_TRUE(source.isPlaying());
        frames(1);
        EXPECT_FALSE(source.isPlaying()) << "a 0.5 s clip lasts 30 real frames";
        EXPECT_NEAR(audio.clock() - startClock, 0.5, 1e-6);
        EXPECT_NEAR(engine.time().gameTime - startGame, 0.5 * scale, 1e-5);
    }
}

TEST_F(AudioSourceTest, ManyOverlappingOneShotsAllSound) {
    const SharedClip hit = constantClip(0.2f);
    for (int i = 0; i < 60; ++i) {
        source.playOneShot(hit);
        // The count grows to 12 and stays there: at i = 12 the one-shot from i = 0 has had its 12
        // frames and is gone, just as a new one is added.
        EXPECT_EQ(source.oneShotCount(), i < 12 ? i + 1 : 12) << "at " << i;  // each lasts 12 frames
        frames(1);
    }
    frames(10);
    EXPECT_TRUE(source.isPlaying()) << "the last one has sounded 11 of its 12 frames";
    frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, ASourceThatGoesAwayStops) {
    struct Case {
        const char* name;
        std::function<void(Engine&, SceneObject& parent, SceneObject& child, AudioSource&)> remove;
        // Switched-off sources stay registered with the audio system, while destroyed ones leave
        // its list.
        bool removedFromList;
    };
    const Case cases[] = {
        {"object deactivated", [](Engine&, SceneObject&, SceneObject& o, AudioSource&) { o.setActive(false); }, false},
        {"parent deactivated", [](Engine&, SceneObject& p, SceneObject&, AudioSource&) { p.setActive(false); }, false},
        {"source disabled", [](Engine&, SceneObject&, SceneObject&, AudioSource& s) { s.setEnabled(false); }, false},
        {"source destroyed", [](Engine& e, SceneObject&, SceneObject&, AudioSource& s) { e.destroy(s); }, true},
        {"object destroyed", [](Engine& e, SceneObject&, SceneObject& o, AudioSource&) { e.destroy(o); }, true},
        {"parent destroyed", [](Engine& e, SceneObject& p, SceneObject&, AudioSource&) { e.destroy(p); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        AudioSystem& a = e.module<AudioSystem>();
        SceneObject& parent = e.createObject("Ride");
        // A child object, so the parent cases show that switching off or destroying an ancestor
        // reaches the source.
        SceneObject& child = e.createObject("BgSounds", &parent);
        AudioSource& s = child.add<AudioSource>();
        s.setClip(constantClip(5));
        s.setLoop(true);
        s.play();
        s.playOneShot(constantClip(5));
        e.step(kFrame);
        // Both sounds last far longer than the test, so a voice that disappears later was stopped
        // by the removal and did not simply run out.
        ASSERT_EQ(a.voiceCount(), 2u);

        c.remove(e, parent, child, s);
        EXPECT_FALSE(s.isPlaying()) << "at once, even before a destroy is carried out";
        e.step(kFrame);
        EXPECT_EQ(a.voiceCount(), 0u);
        EXPECT_EQ(a.sources().size(), c.removedFromList ? 0u : 1u);
        // After a destroy has been carried out, the references to the source and its objects must
        // not be used, so this part is for the cases that keep them.
        if (!c.removedFromList) {
            EXPECT_FALSE(s.isPlaying());
            // Turns on all three switches whichever one the case turned off, so one line serves
            // every case that can come back.
            parent.setActive(true), child.setActive(true), s.setEnabled(true);
            e.step(kFrame);
            EXPECT_FALSE(s.isPlaying()) << "coming back does not resume without playOnEnable";
        }
    }
}

TEST_F(AudioSourceTest, PlayOnEnableStartsAfterTheBuildAndOnEachReturn) {
    SharedClip music = constantClip(3);
    AudioSource* musicSource = nullptr;
    AudioSource* quiet = nullptr;
    engine.build([&] {
        musicSource = &engine.createObject("MusicSource").add<AudioSource>();
        musicSource->setPlayOnEnable(true);
        musicSource->setClip(music);  // set after the component was added, as builders do
        quiet = &engine.createObject("Quiet").add<AudioSource>();
        quiet->setClip(music);
    });
    // No frame has run since the build, so the sound must start as the build finishes, by which
    // time the clip is set.
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    frames(30);
    EXPECT_NEAR(musicSource->clipTime(), 0.5, 1e-4);

    musicSource->object().setActive(false);
    EXPECT_FALSE(musicSource->isPlaying());
    // Had it resumed from where it was, clipTime would read about 0.6 after 6 more frames instead
    // of 0.1.
    musicSource->object().setActive(true);
    frames(6);
    EXPECT_NEAR(musicSource->clipTime(), 0.1, 1e-4) << "re-enabled: starts again from the top";
}

TEST_F(AudioSourceTest, MisuseIsLoggedAndPlaysNothing) {
    LogCapture log;
    source.play();  // no clip
    source.playOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.saw("audio source on 'Speaker': play with no clip"));
    EXPECT_TRUE(log.saw("playOneShot with no clip"));

    // Now there is a clip, so what stops both calls is the inactive object.
    source.setClip(constantClip(1));
    object.setActive(false);
    source.play();
    source.playOneShot(source.clip());
    // Made active again before the check, so the result shows that the refused calls were dropped
    // and not kept until the object returned.
    object.setActive(true);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(log.saw("not active"));

    // Volumes outside 0 to 1 are clamped to the nearer end, so 2 becomes 1 and -1 becomes 0.
    source.setVolume(2);
    EXPECT_EQ(source.volume(), 1.0f);
    source.setVolume(-1);
    EXPECT_EQ(source.volume(), 0.0f);
    source.setVolume(std::nanf(""));
    EXPECT_EQ(source.volume(), 0.0f);
    EXPECT_TRUE(log.saw("is not a number"));
    // Set to a value strictly between the limits, so that keeping the old volume after a NaN can
    // be told apart from falling to 0 or 1.
    audio.setMasterVolume(0.5f);
    audio.setMasterVolume(std::nanf(""));
    EXPECT_EQ(audio.masterVolume(), 0.5f);
}

}  // namespace
}  // namespace vt
