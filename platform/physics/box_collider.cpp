/*
 * Both setters check their input before storing it, so a refused call leaves the old value in
 * place and announces no change.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/core/log.h"

namespace vt {
namespace {
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void BoxCollider::setCentre(Vec3 c) {
    if (!finite(c)) return logWarning("Box collider on '", object().name(), "': ignored a centre that is not finite");
    centre_ = c;
    shapeChanged();
}

void BoxCollider::setSize(Vec3 s) {
    // NaN < 0 is false, so finite() has to catch NaN; a size of zero is accepted.
    if (!finite(s) || s.x < 0 || s.y < 0 || s.z < 0)
        return logWarning("Box collider on '", object().name(), "': ignored size (", s.x, ", ", s.y, ", ", s.z,
                          "); sizes must be finite and not negative");
    size_ = s;
    shapeChanged();
}

// size_ is the full edge length: (2, 4, 6) gives half extents (1, 2, 3).
ColliderShape BoxCollider::shape() const { return {ColliderShape::Kind::Box, centre_, size_ * 0.5f}; }

}  // namespace vt
