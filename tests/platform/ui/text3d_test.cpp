// Numbers shown in 3D text: nearest whole number, ties to the even one.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "platform/ui/text3d.h"

namespace vt {
namespace {

// Checks formatRoundedWhole on ties, on values just beside a tie, on large floats and on
// non-finite input.
TEST(Text3D, RoundsHalfToEven) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        const char* shown;
    };
    // The neighbours of 2.5 go to 2 and 3, so only the exact tie uses the even rule. Small
    // negatives show "0" without a sign.
    const Case cases[] = {
        {0, "0"},       {0.4f, "0"},        {0.5f, "0"},       {0.6f, "1"},     {1.5f, "2"},
        {2.5f, "2"},    {3.5f, "4"},        {2.4999998f, "2"}, {2.5000002f, "3"},
        {-0.4f, "0"},   {-0.5f, "0"},       {-1.5f, "-2"},     {-2.5f, "-2"},   {-3.7f, "-4"},
        {99.5f, "100"}, {1234.5f, "1234"},  {16777216, "16777216"}, {1e10f, "10000000000"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"}, {inf, "Infinity"}, {-inf, "-Infinity"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatRoundedWhole(c.value), c.shown) << "value " << c.value;
}

TEST(Text3D, RoundingIgnoresTheFloatingPointMode) {
    const int saved = std::fegetround();
    // Rounding by the current mode would now give 3 for 2.5.
    std::fesetround(FE_UPWARD);
    const std::string shown = formatRoundedWhole(2.5f);
    // Restored before the check, so a failure cannot leave the mode changed for later tests.
    std::fesetround(saved);
    EXPECT_EQ(shown, "2");
}

}  // namespace
}  // namespace vt
