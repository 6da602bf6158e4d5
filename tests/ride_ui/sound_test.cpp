// Sound effects: the pair of sources (second only while the first is busy, overlapping, never
// cut off), coin hits on the controller's own source, and the silent hooks.
#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "ride_ui/SoundController.h"

namespace velotrax {
namespace {

// Plays effects through a sound controller with two effect sources and one source of its own, and
// counts the one-shots still sounding on each. Clip lengths are chosen against the frame length,
// so stepping frames decides whether a source is busy or idle. The controller publishes itself in
// its first frame, so tests that go through the static instance must step once before using it.
constexpr float kFrame = 1.0f / 60.0f;

// Generates a tone of a known length, so the tests need no sound files and can work out when a
// clip ends.
vt::SharedClip clip(const char* name, float seconds) {
    return vt::synth::toClip(name, vt::synth::tone(vt::synth::Waveform::Sine, 440, seconds, 0.5f));
}

class Sounds : public ::testing::Test {
protected:
    Sounds() {
        SoundController::resetProcessState();
        engine.build([&] {
            vt::SceneObject& root = engine.createObject("SoundController");
            own = &root.add<vt::AudioSource>();
            sounds = &root.add<SoundController>();
            first = &engine.createObject("Effects0", &root).add<vt::AudioSource>();
            second = &engine.createObject("Effects1", &root).add<vt::AudioSource>();
            // The order matters: the first entry is tried first and the second takes over while
            // that one is busy.
            sounds->audioSources = {*first, *second};
            sounds->clickSound = clip("click", 0.5f);
            sounds->BIKECrashSound = clip("crash", 0.5f);
            sounds->pickUpSound = clip("pickup", 0.5f);
            // Two seconds is longer than the one-second coin test, so even the first hit is still
            // sounding when the last is counted.
            sounds->coinHitSound = clip("coin", 2.0f);
        });
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    vt::Engine engine;
    SoundController* sounds = nullptr;
    vt::AudioSource* own = nullptr;
    vt::AudioSource* first = nullptr;
    vt::AudioSource* second = nullptr;
};

TEST_F(Sounds, PublishedWhenStartedAndReplacedByTheNextToStart) {
    EXPECT_FALSE(SoundController::Static) << "not before its first frame";
    frames(1);
    EXPECT_EQ(SoundController::Static.get(), sounds);
    auto& later = engine.createObject("LaterScene").add<SoundController>();
    frames(1);
    EXPECT_EQ(SoundController::Static.get(), &later);
    // Deactivating the later controller neither clears the static nor hands it back to the earlier
    // one.
    later.object().setActive(false);
    EXPECT_EQ(SoundController::Static.get(), &later) << "never cleared";
}

TEST_F(Sounds, EffectsGoToTheSecondSourceOnlyWhileTheFirstIsBusy) {
    frames(1);
    // Plain functions rather than member pointers: GCC 12's undefined-behaviour checker tests a
    // stray pointer on a member-pointer call in this loop and crashes inside its own check.
    struct Step {
        const char* what;
        void (*play)(SoundController&);
        int framesBefore;
        int onFirst, onSecond;
    };
    // The steps build on each other and must stay in order. The counts cover sounds still playing:
    // the third effect starts in the same frame as the crash and makes two on the second source.
    // Then 40 frames, about 0.67 s, outlast the 0.5 s clips, so the last step finds both sources
    // idle and uses the first.
    const Step steps[] = {
        {"first idle: click there", [](SoundController& c) { c.PlayClickSound(); }, 0, 1, 0},
        {"first busy: crash on the second", [](SoundController& c) { c.PlayBIKECrashSound(); }, 1, 1, 1},
        {"third at once overlaps on the second", [](SoundController& c) { c.PlayPowerPickUp(); }, 0, 1, 2},
        {"all ended: back to the first", [](SoundController& c) { c.PlayPowerPickUp(); }, 40, 1, 0},
    };
    for (const Step& s : steps) {
        frames(s.framesBefore);
        s.play(*sounds);
        EXPECT_EQ(first->oneShotCount(), s.onFirst) << s.what;
        EXPECT_EQ(second->oneShotCount(), s.onSecond) << s.what;
        EXPECT_EQ(own->oneShotCount(), 0) << s.what;
    }
}

TEST_F(Sounds, SixtyCoinHitsInASecondAllSoundOnTheOwnSource) {
    frames(1);
    for (int i = 0; i < 60; ++i) {
        // One hit per frame for 60 frames. A source that restarted its clip on each hit would end
        // with one sound and not 60.
        SoundController::Static->playCoinHit();
        frames(1);
    }
    EXPECT_EQ(own->oneShotCount(), 60);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_FALSE(second->isPlaying());
}

TEST_F(Sounds, BrakeSliderAndUnsetClipsPlayNothing) {
    frames(1);
    sounds->clickSound = nullptr;
    sounds->coinHitSound = nullptr;
    // The voice count is taken beforehand and compared afterwards, so a sound started on a source
    // other than the three fields would be noticed too.
    const auto voices = engine.module<vt::AudioSystem>().voiceCount();
    sounds->playBrakeSound();
    sounds->PlaySlider();
    sounds->PlayClickSound();
    sounds->playCoinHit();
    EXPECT_EQ(engine.module<vt::AudioSystem>().voiceCount(), voices);
    for (vt::AudioSource* s : {own, first, second}) EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace velotrax
