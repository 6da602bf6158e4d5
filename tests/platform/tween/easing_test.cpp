// Easing curves: exact ends, textbook values between, the monotonic ones within range, names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/tween/easing.h"

namespace vt {
namespace {

// Tests the easing functions against a table of known values and against properties that tie the
// curves together. A table row gives a curve's expected values at two points and a label for
// failure messages. Other tests compare the in, out and in-out forms, sample curves finely for
// range and direction, read names in many spellings and check the decaying punch curve. The name
// test redirects the log for a while and puts it back.
struct CurveCase {
    Ease curve;
    const char* label;
    float at03, at07;  // values at t = 0.3 and 0.7 from the published formulas
};

// Rows can be worked out by hand: InQuad at 0.3 is 0.3 * 0.3 = 0.09, OutQuad 1 - 0.7 * 0.7 = 0.51,
// InOutQuad 2 * 0.09 = 0.18. Six decimals sit well within the tolerance of 2e-5. A new curve needs
// a row here.
const std::vector<CurveCase> kCurves = {
    {Ease::Linear, "Linear", 0.300000f, 0.700000f},
    {Ease::InSine, "InSine", 0.108993f, 0.546010f},
    {Ease::OutSine, "OutSine", 0.453990f, 0.891007f},
    {Ease::InOutSine, "InOutSine", 0.206107f, 0.793893f},
    {Ease::InQuad, "InQuad", 0.090000f, 0.490000f},
    {Ease::OutQuad, "OutQuad", 0.510000f, 0.910000f},
    {Ease::InOutQuad, "InOutQuad", 0.180000f, 0.820000f},
    {Ease::InCubic, "InCubic", 0.027000f, 0.343000f},
    {Ease::OutCubic, "OutCubic", 0.657000f, 0.973000f},
    {Ease::InOutCubic, "InOutCubic", 0.108000f, 0.892000f},
    {Ease::InQuart, "InQuart", 0.008100f, 0.240100f},
    {Ease::OutQuart, "OutQuart", 0.759900f, 0.991900f},
    {Ease::InOutQuart, "InOutQuart", 0.064800f, 0.935200f},
    {Ease::InQuint, "InQuint", 0.002430f, 0.168070f},
    {Ease::OutQuint, "OutQuint", 0.831930f, 0.997570f},
    {Ease::InOutQuint, "InOutQuint", 0.038880f, 0.961120f},
    {Ease::InExpo, "InExpo", 0.007812f, 0.125000f},
    {Ease::OutExpo, "OutExpo", 0.875000f, 0.992188f},
    {Ease::InOutExpo, "InOutExpo", 0.031250f, 0.968750f},
    {Ease::InCirc, "InCirc", 0.046061f, 0.285857f},
    {Ease::OutCirc, "OutCirc", 0.714143f, 0.953939f},
    {Ease::InOutCirc, "InOutCirc", 0.100000f, 0.900000f},
    {Ease::InBack, "InBack", -0.080200f, 0.092868f},
    {Ease::OutBack, "OutBack", 0.907132f, 1.080200f},
    {Ease::InOutBack, "InOutBack", -0.078833f, 1.078833f},
    {Ease::InElastic, "InElastic", -0.003906f, 0.125000f},
    {Ease::OutElastic, "OutElastic", 0.875000f, 1.003906f},
    {Ease::InOutElastic, "InOutElastic", 0.023939f, 0.976061f},
    {Ease::InBounce, "InBounce", 0.069375f, 0.319375f},
    {Ease::OutBounce, "OutBounce", 0.680625f, 0.930625f},
    {Ease::InOutBounce, "InOutBounce", 0.045000f, 0.955000f},
    {Ease::Spring, "Spring", 0.620007f, 1.071545f},
};

TEST(Easing, EveryCurveHasExactEndsAndItsTextbookValuesBetween) {
    ASSERT_EQ(kCurves.size(), std::size_t(kEaseCount)) << "a curve is missing from the table";
    for (const auto& c : kCurves) {
        SCOPED_TRACE(c.label);
        // The ends are compared exactly, without a tolerance, so that a finished tween rests on
        // its target and not a rounding error beside it.
        EXPECT_EQ(ease(c.curve, 0), 0.0f);
        EXPECT_EQ(ease(c.curve, 1), 1.0f);
        EXPECT_EQ(ease(c.curve, -0.5f), 0.0f) << "progress before the start clamps";
        EXPECT_EQ(ease(c.curve, 2.0f), 1.0f) << "progress past the end clamps";
        EXPECT_NEAR(ease(c.curve, 0.3f), c.at03, 2e-5f);
        EXPECT_NEAR(ease(c.curve, 0.7f), c.at07, 2e-5f);
        // A name that cannot be read gives an empty optional, which is unequal to any curve, so
        // this checks the round trip for each row.
        EXPECT_EQ(findEase(easeName(c.curve)), c.curve) << easeName(c.curve);
    }
}

TEST(Easing, InAndOutMirrorEachOtherAndInOutMeetsAtHalfway) {
    // Walks the enum in threes and relies on the In, Out and InOut forms of a family standing side
    // by side in that order. A curve inserted between them would shift the groups after it.
    for (int i = int(Ease::InSine); i + 2 <= int(Ease::InOutBounce); i += 3) {
        const Ease in = Ease(i), out = Ease(i + 1), inOut = Ease(i + 2);
        SCOPED_TRACE(std::string(easeName(in)));
        // Mirrored curves satisfy in(t) = 1 - out(1 - t): InQuad at 0.3 is 0.09, and 1 - OutQuad
        // at 0.7 is 1 - 0.91 = 0.09.
        for (float t = 0.05f; t < 1; t += 0.05f) EXPECT_NEAR(ease(in, t), 1 - ease(out, 1 - t), 2e-5f) << t;
        EXPECT_NEAR(ease(inOut, 0.5f), 0.5f, 1e-5f);
    }
}

TEST(Easing, MonotonicCurvesRiseWithinRangeAndTheOthersOvershootOrDipAsNamed) {
    const std::vector<Ease> monotonic = {
        Ease::Linear,   Ease::InSine,    Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,   Ease::OutQuad,
        Ease::InOutQuad, Ease::InCubic,  Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,  Ease::OutQuart,
        Ease::InOutQuart, Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,   Ease::OutExpo,
        Ease::InOutExpo, Ease::InCirc,   Ease::OutCirc,  Ease::InOutCirc,
    };
    for (Ease e : monotonic) {
        // Starting at 0 makes the first comparison a lower bound too. Equal neighbours pass, so a
        // curve may be flat for a while.
        float previous = 0;
        for (int i = 0; i <= 1000; ++i) {
            const float v = ease(e, i / 1000.0f);
            // ASSERT ends the test at the first bad sample instead of printing up to a thousand
            // failures.
            ASSERT_GE(v, previous) << easeName(e) << " at " << i / 1000.0f;
            ASSERT_LE(v, 1.0f) << easeName(e);
            previous = v;
        }
    }
    // Returns the least and greatest of 2001 samples. lo starts at 0 and hi at 1, so a curve that
    // stays in range gives exactly those, and other values show how far it leaves the range.
    auto extremes = [](Ease e) {
        float lo = 0, hi = 1;
        for (int i = 0; i <= 2000; ++i) {
            const float v = ease(e, i / 2000.0f);
            lo = std::min(lo, v), hi = std::max(hi, v);
        }
        return std::pair{lo, hi};
    };
    // Back's constant is chosen for a 10% overshoot.
    EXPECT_NEAR(extremes(Ease::OutBack).second, 1.1f, 0.002f);
    // The in-out form dips a tenth below the start and also passes the target by a tenth.
    EXPECT_NEAR(extremes(Ease::InOutBack).first, -0.1f, 0.002f);
    EXPECT_NEAR(extremes(Ease::InOutBack).second, 1.1f, 0.002f);
    // Bounces fall back between hits, which keeps them off the monotonic list, but they must not
    // leave the range.
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        const auto [lo, hi] = extremes(e);
        EXPECT_GE(lo, 0.0f) << easeName(e);
        EXPECT_LE(hi, 1.0f) << easeName(e);
    }
    // The first arc is 7.5625 * t * t, and 2.75 * 2.75 = 7.5625, so t = 1 / 2.75 gives 1.
    EXPECT_NEAR(ease(Ease::OutBounce, 1 / 2.75f), 1.0f, 1e-5f) << "the first bounce lands on the target";
    EXPECT_GT(extremes(Ease::OutElastic).second, 1.0f);
    EXPECT_GT(extremes(Ease::Spring).second, 1.0f);
}

TEST(Easing, NamesReadCanonicalAndSpelledOutForms) {
    // Case, separators and the ease prefix make no difference, and long family names stand for the
    // short ones: 'ease-out exponential' and 'easeOutExpo' read as the same curve.
    const std::vector<std::pair<const char*, Ease>> names = {
        {"linear", Ease::Linear},
        {"easeInOutCubic", Ease::InOutCubic},
        {"in-out cubic", Ease::InOutCubic},
        {"easeOutExpo", Ease::OutExpo},
        {"ease-out exponential", Ease::OutExpo},
        {"Ease Out Exponential", Ease::OutExpo},
        {"in-out back", Ease::InOutBack},
        {"easeInOutBack", Ease::InOutBack},
        {"in-out bounce", Ease::InOutBounce},
        {"easeInOutBounce", Ease::InOutBounce},
        {"out-quadratic", Ease::OutQuad},
        {"in-elastic", Ease::InElastic},
        {"ease_in_out_sinusoidal", Ease::InOutSine},
        {"out circular", Ease::OutCirc},
        {"in quartic", Ease::InQuart},
        {"OUTQUINTIC", Ease::OutQuint},
        {"spring", Ease::Spring},
    };
    for (auto [name, curve] : names) EXPECT_EQ(findEase(name), curve) << name;
    // A direction without a family, a family without a direction and a name with one letter too
    // many are refused, not matched to the nearest curve.
    for (const char* bad : {"", "ease", "wobbly", "in-out", "cubic", "in-out cubicc"})
        EXPECT_EQ(findEase(bad), std::nullopt) << '"' << bad << '"';

    std::vector<std::string> lines;
    setLogToStderr(false);
    // The sink writes to the local lines, so it must be removed before lines goes out of scope.
    // The checks in between are EXPECTs, as a failing ASSERT would return early and skip the
    // removal.
    const int sink = addLogSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Warning) lines.emplace_back(line);
    });
    EXPECT_EQ(easeOr("wobbly", Ease::OutExpo), Ease::OutExpo);
    // A readable name ignores the fallback and logs nothing, so the single warning belongs to
    // 'wobbly'.
    EXPECT_EQ(easeOr("in-out cubic", Ease::OutExpo), Ease::InOutCubic);
    removeLogSink(sink);
    setLogToStderr(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("wobbly"), std::string::npos) << lines[0];
}

TEST(Easing, PunchCurveSwingsOutToOneAndSettlesAtZero) {
    EXPECT_EQ(punchCurve(0), 0.0f);
    EXPECT_EQ(punchCurve(1), 0.0f);
    float hi = 0, lo = 0;
    int signChanges = 0;
    float previous = 0;
    // Leaves out both ends, which were checked above as exact zeros.
    for (int i = 1; i < 4000; ++i) {
        const float v = punchCurve(i / 4000.0f);
        hi = std::max(hi, v), lo = std::min(lo, v);
        // Counts changes of side. The test of previous skips the first sample, which has no
        // earlier side to compare with.
        if ((v > 0) != (previous > 0) && previous != 0) ++signChanges;
        previous = v;
    }
    EXPECT_NEAR(hi, 1.0f, 1e-4f);
    EXPECT_LT(lo, -0.2f) << "it swings back past the start";
    EXPECT_GT(lo, -1.0f) << "and the swings shrink";
    // Two changes mean that it swings out, back past the start and out again.
    EXPECT_GE(signChanges, 2);
    EXPECT_LT(std::abs(punchCurve(0.97f)), 0.01f) << "it has settled near the end";
}

}  // namespace
}  // namespace vt
