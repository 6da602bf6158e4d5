#pragma once
// A box collider: an axis-aligned box in its object's own space (centre and size), scaled by the
// object's world scale and turned with it.
#include "platform/physics/collider.h"

namespace vt {

class BoxCollider final : public Collider {
public:
    Vec3 centre() const { return centre_; }
    void setCentre(Vec3 c);
    Vec3 size() const { return size_; }
    // Negative or non-finite sizes are refused with a log line.
    void setSize(Vec3 s);

    ColliderShape shape() const override;

private:
    Vec3 centre_{0};
    Vec3 size_{1};
};

}  // namespace vt
