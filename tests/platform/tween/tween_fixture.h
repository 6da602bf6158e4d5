#pragma once
// A headless engine with its tween system, and small behaviours that receive tween calls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/tween/tween_system.h"

namespace vt::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

// Notes when its methods are called by name, and with what.
struct Receiver : Behaviour {
    Receiver() {
        expose("done", &Receiver::done);
        expose("value", &Receiver::value);
    }
    void done() { doneFrames.push_back(engine().time().frameCount); }
    void value(float v) { values.push_back(v); }
    std::vector<uint64_t> doneFrames;
    std::vector<float> values;
};

class TweenTest : public ::testing::Test {
protected:
    void frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.step(dt);
    }
    uint64_t frame() const { return engine.time().frameCount; }

    Engine engine;
    TweenSystem& tweens = engine.module<TweenSystem>();
};

// The angle of the turn from a to b; atan2 keeps it precise for tiny turns, where acos is not.
inline float degreesBetween(Quat a, Quat b) {
    const Quat d = glm::inverse(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2 * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

}  // namespace vt::testing
