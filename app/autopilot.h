#pragma once
// The headless (and, on request, windowed) autopilot: it plays the game through the same input a
// player uses. In the ride it tilts the device, steering away from traffic ahead and toward
// coins, reading the scene as a player reads the screen: positions of traffic, coins and the
// bike. On the shell's title it presses the start button; through the ride kit's menus it taps
// the 3D buttons a player would tap, each a pointer press and release at the button's centre
// on screen, once the panel has been up for a moment.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine.h"
#include "ride/playerBIKEControl.h"

namespace vt {
class BoxCollider;
class Camera;
}  // namespace vt

namespace velotrax {
class coinControl;
class trafficCar;
}  // namespace velotrax

namespace velotrax::app {

// Where a player taps one of the menus' 3D buttons (an active object of that name with an
// enabled collider): the centre of the collider's world bounds on screen, through a camera that
// shows it there and whose pick ray through that point hits that button first, so nothing covers
// it. The preferred camera (the panel's own) is tried first, then every enabled camera in the
// order they were made. Nothing when no camera shows the button uncovered.
std::optional<vt::Vec2> buttonScreenPoint(vt::Engine& engine, std::string_view name,
                                          const vt::Camera* preferred = nullptr);

// What the ride kit's menu pilot does once the flow has reached an end.
enum class MenuRoute {
    Ride,   // through the menus to a ride; the end-of-run screen is the end
    Again,  // the same, and from the end-of-run screen back to the main menu for another round
    Tour,   // round the menus for ever, never riding: main menu, shop, bikes, environments and back
};

class Autopilot {
public:
    // The seed picks the ride kit's environment, so the same seed rides the same road.
    explicit Autopilot(uint64_t seed = 0, MenuRoute route = MenuRoute::Ride) : seed_(seed), route_(route) {}

    // Decides this frame's tilt and feeds it to the input model; call before each engine step.
    void drive(vt::Engine& engine);
    float lastTilt() const { return tilt_; }
    // Presses the shell's start button when the title shows it; call before each engine step.
    // Returns true in the frame it pressed. A press that the button did not take (something
    // covered it) is tried again half a second later.
    bool pressStartWhenShown(vt::Engine& engine);
    int startPresses() const { return startPresses_; }

    // Works the ride kit's menus; call before each engine step. The splash is left to load the
    // menu by itself; on the main menu "Play"; on bike selection, while the wallet pays for the
    // next bike not owned, "next" to it, "buyBIKE" and "YES", then "play" on an owned bike; then
    // the environment picked by the seed. A panel is tapped once it has been up for a moment; a
    // tap that changed nothing is tried again after the same moment.
    void playMenus(vt::Engine& engine);
    // Every button tapped so far, in order (pressed and released).
    const std::vector<std::string>& taps() const { return taps_; }
    // The environment button the seed picks ("highway", "city", "NightCity" or "UrbanCity").
    std::string environmentButton() const;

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
    // The button to tap on what is on screen now ("Escape" for the back key, "" for nothing).
    std::string menuChoice(vt::Engine& engine);
    std::string bikeChoice(vt::Engine& engine);

    // Root objects that carry a vehicle or coins, in creation order. Vehicles and coin groups only
    // come and go with objects, and what they carry is settled when their build ends, so when the
    // engine's object counts move only the objects made since the last look are looked at (all of
    // them when the newest object seen then is gone); each frame still checks every candidate,
    // and its vehicle or coins, as a full walk would.
    // What each carried when it was found, so a frame reads it without looking through components.
    struct Candidate {
        vt::Ref<vt::SceneObject> object;
        vt::Ref<trafficCar> car;
        vt::Ref<vt::BoxCollider> box;           // the vehicle's own box, if it has one
        std::vector<vt::Ref<coinControl>> coins;  // on its children, in their order (a coin group)
    };
    std::vector<Candidate> candidates_;
    const vt::Engine* candidatesEngine_ = nullptr;
    uint64_t candidatesCreated_ = ~uint64_t(0), candidatesDestroyed_ = ~uint64_t(0);
    vt::Ref<vt::SceneObject> newestSeen_;
    std::vector<Obstacle> traffic_;
    std::vector<Coin> coins_;
    vt::Ref<playerBIKEControl> bike_;
    float target_ = 0;
    float tilt_ = 0;
    int titleFrames_ = 0;
    int startPresses_ = 0;

    uint64_t seed_;
    MenuRoute route_;
    std::string panel_;         // the panel on screen last frame (scene and buttons)
    std::string screen_;        // and with the bike on show
    int screenFrames_ = 0;      // frames it has been up, or since the last tap on it
    int panelTaps_ = 0;         // taps since the panel came up
    int releaseIn_ = 0;         // frames until the finger of a tap lifts (0: no tap under way)
    vt::Vec2 tapPoint_{0};
    std::string missing_;       // the button last found not on screen, said once
    bool tourRode_ = false;     // the tour has been to the environments since the main menu
    bool tourShop_ = false;     // the tour's next stop from the main menu is the shop
    std::vector<std::string> taps_;
};

}  // namespace velotrax::app
