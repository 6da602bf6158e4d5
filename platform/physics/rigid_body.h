#pragma once
// A rigid body: a velocity the physics step integrates into its object's transform, and the
// owner of the colliders on its object and below it (a collider belongs to the nearest rigid
// body on its own object or a parent). No gravity and no contact response: the game moves
// things by setting velocities and positions, and contacts only report.
//
// Each physics step moves an active and enabled body by velocity x scaled frame time and turns
// it by angular velocity x scaled frame time, except along frozen axes. Frozen axes only hold
// against integration: position and rotation writes still move the body, and the stored
// velocity is kept as written.
#include <cstdint>

#include "platform/core/object.h"

namespace vt {

class PhysicsWorld;

enum class Freeze : std::uint8_t {
    None = 0,
    PositionX = 1 << 0,
    PositionY = 1 << 1,
    PositionZ = 1 << 2,
    RotationX = 1 << 3,
    RotationY = 1 << 4,
    RotationZ = 1 << 5,
    Position = PositionX | PositionY | PositionZ,
    Rotation = RotationX | RotationY | RotationZ,
    All = Position | Rotation,
};
constexpr Freeze operator|(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) | std::uint8_t(b)); }
constexpr Freeze operator&(Freeze a, Freeze b) { return Freeze(std::uint8_t(a) & std::uint8_t(b)); }
constexpr bool any(Freeze f) { return f != Freeze::None; }

// How addForce changes the velocity.
enum class ForceMode {
    Force,           // a force in newtons acting over the next step: dv = F / mass x step time
    Acceleration,    // acting over the next step, mass ignored: dv = F x step time
    Impulse,         // at once: dv = F / mass
    VelocityChange,  // at once, mass ignored: dv = F
};

class RigidBody final : public Component {
public:
    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    // Radians per second about the world axes, turning the same way as the Euler angles.
    Vec3 angularVelocity() const { return angularVelocity_; }
    void setAngularVelocity(Vec3 w);

    // The object's world pose; writes move the object at once.
    Vec3 position() const { return object().position(); }
    void setPosition(Vec3 p) { object().setPosition(p); }
    Quat rotation() const { return object().rotation(); }
    void setRotation(Quat q) { object().setRotation(q); }

    float mass() const { return mass_; }
    // A mass that is not a positive finite number is refused with a log line.
    void setMass(float mass);

    Freeze freeze() const { return freeze_; }
    void setFreeze(Freeze f) { freeze_ = f; }
    bool isFrozen(Freeze axes) const { return (freeze_ & axes) == axes; }

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);

    // The velocity the step actually moves by: frozen position axes read 0.
    Vec3 motionVelocity() const;

private:
    friend class PhysicsWorld;
    void onAttached() override;
    void onDetached() override;
    // One step of dt seconds of game time.
    void advance(float dt);

    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};
    Vec3 pendingAcceleration_{0};  // from Force and Acceleration pushes, spent by the next step
    float mass_ = 1;
    Freeze freeze_ = Freeze::None;
    PhysicsWorld* world_ = nullptr;
    std::size_t index_ = 0;  // place in the world's body list
};

}  // namespace vt
