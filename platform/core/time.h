#pragma once
// The frame's clock. Behaviours read time only from here, never from the wall clock, so pause,
// time scale and tests behave alike.
#include <cstdint>

namespace vt {

struct Time {
    float deltaTime = 0;          // this frame's game time: real frame time (capped) x timeScale
    float unscaledDeltaTime = 0;  // this frame's real time (capped)
    float timeScale = 1;          // 0 freezes game time; takes effect from the next frame
    double gameTime = 0;          // sum of deltaTime over all frames
    double unscaledTime = 0;      // sum of unscaledDeltaTime
    uint64_t frameCount = 0;      // frames stepped so far; the running frame's number
    // A long stall (a breakpoint, a minimised window) counts as at most this much.
    float maximumDeltaTime = 1.0f / 3.0f;
};

// Due times compare with this slack so that 60 frames of 1/60 s reach exactly one second.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace vt
