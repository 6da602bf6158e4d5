#pragma once
// The player bike. While live, every frame it publishes its position, reads the brake and the
// device's sideways tilt, sets its rigid body's velocity (forward speed grows with the run's
// coins, halved by the brake, times the nitrous multiplier), clamps x between its lane limits at
// height 0, yaws and leans with its sideways speed, and spins its wheels. Coin, magnet and nitrous
// triggers are handled here; a collision with traffic is the crash: the bike stops, raises
// gameEnded once, shakes the camera, stops the hit vehicle and plays its fall animation once.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"

namespace vt {
class RigidBody;
}

namespace velotrax {

class BIKECamera;
class MainManager;

enum class playerstates { playerLive = 0, Playerdead = 1 };

class playerBIKEControl : public vt::Behaviour {
public:
    playerBIKEControl();
    std::string_view typeName() const override { return "playerBIKEControl"; }

    // Process-wide. Raised with no arguments, and only when someone listens.
    static inline vt::Signal<> gameEnded;
    static inline vt::Signal<> switchOnMagnetPower;
    static inline vt::Signal<> switchOFFMagnetPower;
    static inline float isDoubleSpeed = 1.0f;  // forward speed multiplier, 1.8 while nitrous burns
    static inline vt::Vec3 thisPosition{0};    // the live bike's position, as of this frame
    static void resetProcessState();

    // Designer values.
    float turnSpeed = 1;   // multiplies the whole velocity
    float carSpeed = 6;    // counts for the first live frame only; the speed rule takes over
    float tilt = 2;        // degrees of yaw and of lean per unit of sideways speed
    std::vector<float> limits{-8, 8};  // lowest and highest x
    vt::Ref<vt::SceneObject> carBody;
    std::vector<vt::Ref<vt::SceneObject>> wheelObjs;
    float wheelSpeed = 720;
    float magnetPowerTime = 3;
    vt::Ref<vt::SceneObject> backAnchor;

    // Kept for itself.
    playerstates currentState = playerstates::playerLive;
    float brakeSpeed = 1;
    float rotateDir = 1;
    bool isbikefalldown = true;
    vt::Ref<vt::SceneObject> thisTrans;
    vt::Ref<BIKECamera> bikeScript;
    vt::Ref<MainManager> m_MainManager;

    void EndMagnetPower();
    void switchoffmagnet();
    void bringBikeToGround();

    void onEnabled() override;
    void onStarted() override;
    void onFrame() override;
    void onTriggerEntered(vt::Collider& other) override;
    void onCollided(const vt::Collision& collision) override;

private:
    void liveStep();
    void fallDown();
    void crash(const vt::Collision& collision);
    vt::RigidBody& body() const;
};

}  // namespace velotrax
