#pragma once
// A collider: a shape on a scene object that takes part in contacts and ray casts. Its world pose
// is read from the object's transform at every physics step, so game code moves it freely.
//
// A collider belongs to the nearest rigid body on its object or a parent (attachedBody); events
// for it go to the behaviours of its own object and of that body's object, once per behaviour.
// A trigger reports onTriggerEntered / onTriggerLeft; two non-triggers report onCollided.
// Switched off (disabled, its object deactivated, or destroyed) it leaves the collision world at
// the next step without any leave event, and reports nothing more until it is back.
#include <cstdint>

#include "platform/core/object.h"

namespace vt {

class PhysicsWorld;
class RigidBody;

// A collider's shape in its object's own space, before the object's scale.
struct ColliderShape {
    enum class Kind { Box };
    Kind kind = Kind::Box;
    Vec3 centre{0};
    Vec3 halfExtents{0.5f};
};

class Collider : public Component {
public:
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on) { trigger_ = on; }

    // The nearest rigid body on this object or a parent, or null (looked up now).
    RigidBody* attachedBody() const;

    virtual ColliderShape shape() const = 0;

protected:
    Collider() = default;
    // Subclasses call this when the shape changes, so ray casts see it before the next step.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class CollisionScene;
    void onAttached() override;
    void onDetached() override;
    void onActivityChanged() override;

    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr;
    std::size_t slot_ = 0;       // place in the collision scene
    std::uint32_t serial_ = 0;   // never reused: names the collider in contact pairs
};

}  // namespace vt
