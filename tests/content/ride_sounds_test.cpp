// The ride's sounds: made on their own thread they are the same samples as made on the spot, and
// an engine that began them aside hands over that one set.
#include <gtest/gtest.h>

#include "content/ride_assets.h"
#include "content/ride_sounds.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"

namespace velotrax::content {
namespace {

std::vector<const vt::SharedClip*> clipsOf(const RideSounds& s) {
    return {&s.crash, &s.click, &s.pickUp, &s.coinHit, &s.slider, &s.music, &s.background, &s.endOfRun};
}

void expectSameSamples(const RideSounds& a, const RideSounds& b) {
    const auto left = clipsOf(a), right = clipsOf(b);
    for (std::size_t i = 0; i < left.size(); ++i) {
        const vt::AudioClip& x = **left[i];
        const vt::AudioClip& y = **right[i];
        SCOPED_TRACE(x.name());
        ASSERT_EQ(x.frames(), y.frames());
        ASSERT_GT(x.frames(), 0u);
        std::size_t differing = 0;
        for (std::size_t f = 0; f < x.frames(); ++f) differing += x.sample(f, 0) != y.sample(f, 0);
        EXPECT_EQ(differing, 0u);
    }
}

TEST(RideSoundsTest, SoundsMadeAsideMatchSoundsMadeOnTheSpot) {
    const RideSounds here = makeRideSounds();
    expectSameSamples(makeRideSoundsAside().get(), here);

    vt::Engine engine;
    auto& assets = engine.module<RideAssets>();
    assets.beginSoundsAside();
    assets.beginSoundsAside();  // a second call starts nothing more
    const RideSounds& handed = assets.sounds();
    expectSameSamples(handed, here);
    assets.beginSoundsAside();  // nor one after they are made
    EXPECT_EQ(&assets.sounds(), &handed);
    EXPECT_EQ(assets.sounds().music, handed.music) << "one copy of each sound";
}

// A run that plays nothing makes the sounds for their lengths: every clip as long as the heard
// one, at the same rate, and nothing else is asked of it.
TEST(RideSoundsTest, UnheardSoundsKeepEveryLength) {
    const RideSounds heard = makeRideSounds();
    vt::Engine engine;
    auto& assets = engine.module<RideAssets>();
    assets.setSoundsHeard(false);
    const auto full = clipsOf(heard), lengths = clipsOf(assets.sounds());
    for (std::size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE((*full[i])->name());
        EXPECT_EQ((*lengths[i])->name(), (*full[i])->name());
        EXPECT_EQ((*lengths[i])->frames(), (*full[i])->frames());
        EXPECT_EQ((*lengths[i])->sampleRate(), (*full[i])->sampleRate());
        EXPECT_EQ((*lengths[i])->duration(), (*full[i])->duration());
        EXPECT_FALSE((*lengths[i])->hasSamples());
        EXPECT_TRUE((*full[i])->hasSamples());
    }
    EXPECT_FALSE(vt::synth::LengthsOnly::active()) << "the scope ends with the making";
}

}  // namespace
}  // namespace velotrax::content
