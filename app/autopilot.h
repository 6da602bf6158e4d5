#pragma once
// The headless (and, on request, windowed) autopilot: it plays the ride through the same input a
// player uses, the device's acceleration, steering away from traffic ahead and toward coins.
// It reads the scene as a player reads the screen: positions of traffic, coins and the bike.
// On the shell's title it presses the start button as a player would: a pointer press and
// release at the button's centre on screen, once the title has been up for half a second.
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "ride/playerBIKEControl.h"

namespace velotrax::app {

class Autopilot {
public:
    // Decides this frame's tilt and feeds it to the input model; call before each engine step.
    void drive(vt::Engine& engine);
    float lastTilt() const { return tilt_; }
    // Presses the shell's start button when the title shows it; call before each engine step.
    // Returns true in the frame it pressed. A press that the button did not take (something
    // covered it) is tried again half a second later.
    bool pressStartWhenShown(vt::Engine& engine);
    int startPresses() const { return startPresses_; }

private:
    struct Obstacle {
        float x, z, halfWidth, halfLength;
    };
    struct Coin {
        float x, z;
    };
    void survey(vt::Engine& engine);
    void refreshCandidates(vt::Engine& engine);
    float costOf(float laneX, float bikeX, float bikeZ) const;

    // Root objects that carry a vehicle or coins, in creation order. Vehicles and coin groups only
    // come and go with objects, so the list is rebuilt when the engine's object counts move;
    // each frame still checks every candidate as a full walk would.
    std::vector<vt::Ref<vt::SceneObject>> candidates_;
    const vt::Engine* candidatesEngine_ = nullptr;
    uint64_t candidatesCreated_ = ~uint64_t(0), candidatesDestroyed_ = ~uint64_t(0);
    std::vector<Obstacle> traffic_;
    std::vector<Coin> coins_;
    vt::Ref<playerBIKEControl> bike_;
    float target_ = 0;
    float tilt_ = 0;
    int titleFrames_ = 0;
    int startPresses_ = 0;
};

}  // namespace velotrax::app
