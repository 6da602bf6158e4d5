/*
 * currentState divides the bike's life. While it is playerLive, liveStep drives the rigid body
 * every frame and the trigger and collision handlers respond; crash ends that, and onFrame then
 * only runs fallDown when isbikefalldown is set. Position, speed multiplier and signals are
 * static, so coins can follow the bike without a handle to it. Collected coins are counted in
 * GamePlayController and feed back into carSpeed, so a richer run is a faster one.
 */
#include "ride/playerBIKEControl.h"

#include <string>

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/preferences.h"
#include "platform/render/camera.h"
#include "platform/tween/tween_system.h"
#include "ride/BIKECamera.h"
#include "ride/GamePlayController.h"
#include "ride/coinControl.h"
#include "ride_ui/NitrousIndicator.h"
#include "ride_ui/SoundController.h"
#include "ride_ui/UIControl.h"
#include "shell/MainManager.h"
#include "shell/PrefsKeys.h"

namespace velotrax {
namespace {

// Matches anywhere in the text and minds case, so a numbered name such as "Magnet 2" still counts
// as a magnet.
bool contains(const std::string& text, std::string_view part) { return text.find(part) != std::string::npos; }

}  // namespace

playerBIKEControl::playerBIKEControl() {
    expose("EndMagnetPower", &playerBIKEControl::EndMagnetPower);
    expose("switchoffmagnet", &playerBIKEControl::switchoffmagnet);
    expose("bringBikeToGround", &playerBIKEControl::bringBikeToGround);
}

// These statics outlive any one bike, so listeners and the last position would otherwise carry
// over.
void playerBIKEControl::resetProcessState() {
    gameEnded.clear();
    switchOnMagnetPower.clear();
    switchOFFMagnetPower.clear();
    isDoubleSpeed = 1.0f;
    thisPosition = vt::Vec3{0};
}

vt::RigidBody& playerBIKEControl::body() const { return vt::Ref<vt::RigidBody>(object().get<vt::RigidBody>()).require(); }

void playerBIKEControl::onEnabled() {
    // Five draws in eight fall to the left.
    rotateDir = engine().random().rangeInclusive(-4, 3) < 1 ? -1.0f : 1.0f;
    thisTrans = object();
    isDoubleSpeed = 1.0f;
    // The bike makes itself the camera's target here, so a main camera with a BIKECamera must
    // exist before the bike is enabled.
    bikeScript = vt::Ref<vt::Camera>(vt::Camera::main(engine()))->object().get<BIKECamera>();
    bikeScript->targetTrans = thisTrans;
}

void playerBIKEControl::onStarted() { m_MainManager = &MainManager::Instance(); }

void playerBIKEControl::onFrame() {
    if (currentState == playerstates::playerLive)
        liveStep();
    else if (isbikefalldown)
        fallDown();
}

void playerBIKEControl::liveStep() {
    // Published before this frame's velocity is set; coins flying to the bike steer by this value.
    thisPosition = thisTrans->position();

    if (UIControl::isBrakesOn) {
        brakeSpeed = 2;
        UIControl::Static->neddleIndex = 1;
        SoundController::Static->playBrakeSound();
    } else {
        brakeSpeed = 1;
    }

    const float dt = engine().time().deltaTime;
    // A reading of 0.6 in a 0.06 s frame becomes 0.6 + 0.4 * 0.01 = 0.604. The reading is fresh
    // each frame, so the pull does not build up.
    float a = engine().module<vt::Input>().acceleration().x;
    // Past half a g the tilt is pulled gently toward full; within it, it is used as it is.
    if (a < -0.5f)
        a = vt::lerpClamped(a, -1, dt / 6);
    else if (a > 0.5f)
        a = vt::lerpClamped(a, 1, dt / 6);

    for (const auto& wheel : wheelObjs)
        if (wheel) wheel->rotate({-(wheelSpeed * dt), 0, 0}, vt::Space::Self);

    vt::RigidBody& rb = body();
    // With turnSpeed 1, carSpeed 10, nitrous at 1.8 and the brake on, forward speed is 10 * 1.8 /
    // 2 = 9; a tilt of 0.5 adds 2 sideways. The zero height component discards any vertical speed.
    rb.setVelocity(turnSpeed * vt::Vec3{4 * a, 0, carSpeed * isDoubleSpeed / brakeSpeed});

    const vt::Vec3 p = rb.position();
    // limits needs two entries, lowest first; at() throws if one is absent.
    rb.setPosition({vt::clampf(p.x, limits.at(0), limits.at(1)), 0, p.z});

    const vt::Vec3 v = rb.velocity();
    rb.setRotation(vt::eulerDegrees(0, v.x * tilt, 0));
    carBody->setRotation(vt::eulerDegrees(0, 0, -v.x * tilt));

    // Set after the velocity, so it takes effect next frame: 40 coins give 6 + 2 = 8.
    carSpeed = 6 + 0.05f * float(GamePlayController::collectedCoinsCounts);
}

// isbikefalldown starts true, so the first frame after the crash plays the fall. rotateDir sends
// the turn and the sideways move to the same side.
void playerBIKEControl::fallDown() {
    // Cleared first so a missing anchor fails once, not every frame.
    isbikefalldown = false;
    vt::TweenSystem& tweens = vt::tweenSystem();
    vt::SceneObject& anchor = *backAnchor;
    tweens.tweenRotationTo(anchor, {0, 50 * rotateDir, 70 * rotateDir}, 1);
    tweens.tweenPositionTo(anchor, thisTrans->position() + vt::Vec3{10 * rotateDir, 0, 40}, 2);
}

void playerBIKEControl::bringBikeToGround() {
    vt::tweenSystem().tweenPositionTo(*backAnchor, thisTrans->position() + vt::Vec3{0, 90 * rotateDir, 60}, 1.5f);
    // On a crashed bike this makes the next frame run fallDown once more.
    isbikefalldown = true;
}

void playerBIKEControl::EndMagnetPower() { switchOFFMagnetPower.raise(); }

void playerBIKEControl::switchoffmagnet() { switchOFFMagnetPower.raise(); }

void playerBIKEControl::onTriggerEntered(vt::Collider& other) {
    // The crash switches the bike's collider off so nothing more reaches it, but contacts found
    // in the crash's own physics step still arrive after it: leave them alone too.
    if (currentState != playerstates::playerLive) return;
    vt::SceneObject& thing = other.object();
    if (contains(thing.tag(), "coin")) {
        // An object tagged as a coin must carry a coinControl.
        vt::Ref<coinControl>(thing.get<coinControl>())->moveToPlayer = true;
        // The coin keeps flying to the bike; only its trigger goes, so it is counted once.
        engine().destroy(other);
        GamePlayController::collectedCoinsCounts += 1;
        m_MainManager->SetScore(GamePlayController::collectedCoinsCounts);
    } else if (contains(thing.name(), "Magnet")) {
        engine().destroy(thing);
        switchOnMagnetPower.raise();
        const int level = engine().module<vt::Preferences>().store().getInt(PrefsKeys::MagnetCount, 0);
        // The stored level adds whole seconds: level 2 on a base of 3 gives 5 s, and with nothing
        // stored the base alone counts.
        schedule("EndMagnetPower", magnetPowerTime + float(level));
        SoundController::Static->PlayPowerPickUp();
    } else if (contains(thing.name(), "InstantNitrous")) {
        engine().destroy(thing);
        NitrousIndicator::NitrousCount += 30;
        // The display is refreshed after the count has grown, so it can show the new amount.
        NitrousIndicator::Static->UpdateNitrousDisplay();
        SoundController::Static->PlayPowerPickUp();
    }
}

void playerBIKEControl::onCollided(const vt::Collision& collision) {
    if (!collision.otherObject || !contains(collision.otherObject->tag(), "trafficCar")) return;
    // Two vehicles touching in the same step must not end the run twice.
    if (currentState != playerstates::playerLive) return;
    crash(collision);
}

void playerBIKEControl::crash(const vt::Collision& collision) {
    vt::Ref<vt::SceneObject> hit = collision.otherObject;
    vt::Ref<vt::Collider> ownCollider = collision.ownCollider;

    wheelSpeed = 0;
    carSpeed = 0;
    turnSpeed = 0;
    // Coins take their step length from this multiplier too, so it must not stay raised after
    // nitrous.
    isDoubleSpeed = 1.0f;
    vt::RigidBody& rb = body();
    rb.setVelocity(vt::Vec3{0});
    // Set before the signal, so listeners already find the run ended.
    GamePlayController::isGameEnded = true;
    gameEnded.raise();

    vt::TweenSystem& tweens = vt::tweenSystem();
    tweens.shake(vt::Ref<vt::Camera>(vt::Camera::main(engine()))->object(), vt::PoseChannel::Position, {1, 1, 1},
                 0.6f);
    rb.setFreeze(vt::Freeze::All);
    SoundController::Static->PlayBIKECrashSound();
    hit->sendByName("StopCar");
    // The hit vehicle ends up turned to -25, 0 or 25 degrees, each equally likely.
    const int d = engine().random().rangeInclusive(-1, 1);
    tweens.tweenRotationTo(*hit, {0, 25.0f * float(d), 0}, 1);
    currentState = playerstates::Playerdead;
    ownCollider->setEnabled(false);
}

}  // namespace velotrax
