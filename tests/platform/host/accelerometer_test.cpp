// Accelerometer readings (m/s^2, the push against gravity) as the game's acceleration (g, where
// gravity pulls), for a phone held in portrait.
#include <gtest/gtest.h>

#include <SDL2/SDL_sensor.h>

#include <limits>

#include "platform/host/accelerometer.h"

namespace vt {
namespace {

TEST(Accelerometer, ReadingsAsTheGamesAcceleration) {
    constexpr float g = SDL_STANDARD_GRAVITY;
    const float lean = g * 0.70710678f;  // 45 degrees
    // Each expected value is the reading divided by g with its sign turned. Lying face up reads +g
    // on z and gives -1; tipped 45 degrees, x reads -0.7071 g and gives 0.7071.
    const struct { const char* pose; Vec3 reading; Vec3 expected; } cases[] = {
        {"lying face up", {0, 0, g}, {0, 0, -1}},
        {"lying face down", {0, 0, -g}, {0, 0, 1}},
        {"upright in portrait", {0, g, 0}, {0, -1, 0}},
        {"right edge down (steer right)", {-g, 0, 0}, {1, 0, 0}},
        {"left edge down (steer left)", {g, 0, 0}, {-1, 0, 0}},
        {"face up, tipped 45 degrees right", {-lean, 0, lean}, {0.7071f, 0, -0.7071f}},
        {"a shake: twice gravity", {-2 * g, 0, 0}, {2, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pose);
        const auto a = accelerationFromSensor(c.reading.x, c.reading.y, c.reading.z);
        // An ASSERT, because the lines below dereference the result and it may be empty.
        ASSERT_TRUE(a);
        EXPECT_NEAR(a->x, c.expected.x, 1e-4f);
        EXPECT_NEAR(a->y, c.expected.y, 1e-4f);
        EXPECT_NEAR(a->z, c.expected.z, 1e-4f);
    }
}

// One bad axis is enough to drop the whole reading. NaN and both infinities are tried, each on a
// different axis, and the result is empty rather than a vector of zeros.
TEST(Accelerometer, AReadingThatIsNotANumberIsDropped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(accelerationFromSensor(nan, 0, 9.8f));
    EXPECT_FALSE(accelerationFromSensor(0, inf, 9.8f));
    EXPECT_FALSE(accelerationFromSensor(0, 0, -inf));
}

}  // namespace
}  // namespace vt
