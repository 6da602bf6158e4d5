#include "platform/tween/tween_motion.h"

#include <cmath>

#include "platform/core/object.h"

namespace vt {
namespace {

// Exact at both ends, so a finished tween sits on its target to the last bit.
template <class T>
T mixExact(T a, T b, float e) {
    if (e == 1) return b;
    if (e == 0) return a;
    return a + (b - a) * e;
}

float shorterTurn(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

Vec3 readPosition(const SceneObject& o, bool local) { return local ? o.localPosition() : o.position(); }
Vec3 readEuler(const SceneObject& o, bool local) { return local ? o.localEulerAngles() : o.eulerAngles(); }

// A world-space offset, as an offset of the local position.
Vec3 localOffset(const SceneObject& o, Vec3 world) {
    const SceneObject* p = o.parent();
    if (!p) return world;
    const glm::mat3 m(p->localToWorld());
    if (std::abs(glm::determinant(m)) < 1e-12f) return world;  // a collapsed parent: take it as is
    return glm::inverse(m) * world;
}

Vec3 readChannel(const SceneObject& o, PoseChannel c) {
    return c == PoseChannel::Scale ? o.localScale() : o.localPosition();
}
void writeChannel(SceneObject& o, PoseChannel c, Vec3 v) {
    if (c == PoseChannel::Scale)
        o.setLocalScale(v);
    else
        o.setLocalPosition(v);
}

// Puts the offset on the pose as it is now; withdrawOffset takes it off before the next step.
void applyOffset(TweenRecord& r, SceneObject& o, Vec3 offset) {
    if (offset == Vec3(0)) return;  // the last step, or a swing through zero: the pose stays at its base
    r.offsetOn = true;
    if (r.channel == PoseChannel::Rotation) {
        r.baseTurn = o.localRotation();
        r.offsetTurn = eulerDegrees(offset);
        o.setLocalRotation(r.baseTurn * r.offsetTurn);
        r.writtenTurn = o.localRotation();
        return;
    }
    r.base = readChannel(o, r.channel);
    r.applied = r.channel == PoseChannel::Position && !r.local ? localOffset(o, offset) : offset;
    writeChannel(o, r.channel, r.base + r.applied);
    r.written = readChannel(o, r.channel);
}

float applyPose(TweenRecord& r, SceneObject& o, float e) {
    const Vec3 from(r.from), to(r.to);
    switch (r.kind) {
        case TweenKind::Position: {
            const Vec3 p = mixExact(from, to, e);
            r.local ? o.setLocalPosition(p) : o.setPosition(p);
            break;
        }
        case TweenKind::Rotation: {
            const Vec3 angles = e == 1 ? to : (e == 0 ? from : from + r.turn * e);
            r.local ? o.setLocalEulerAngles(angles) : o.setEulerAngles(angles);
            break;
        }
        default: o.setLocalScale(mixExact(from, to, e)); break;
    }
    return e;
}

}  // namespace

bool tweenTargetGone(const TweenRecord& r) {
    const SceneObject* o = r.object.get();
    if (!o || o->isBeingDestroyed()) return true;
    if (r.component.generationRaw() != 0) {  // owned by a component
        const Component* c = r.component.get();
        if (!c || c->isBeingDestroyed()) return true;
    }
    return false;
}

void beginTween(TweenRecord& r) {
    r.begun = true;
    SceneObject& o = *r.object.get();
    switch (r.kind) {
        case TweenKind::Position: r.from = Vec4(readPosition(o, r.local), 0); break;
        case TweenKind::Rotation: {
            const Vec3 from = readEuler(o, r.local);
            r.from = Vec4(from, 0);
            const Vec3 to(r.to);
            r.turn = {shorterTurn(to.x - from.x), shorterTurn(to.y - from.y), shorterTurn(to.z - from.z)};
            break;
        }
        case TweenKind::Scale: r.from = Vec4(o.localScale(), 0); break;
        case TweenKind::Color: {
            const Color c = r.getColor();
            r.from = {c.r, c.g, c.b, c.a};
            break;
        }
        case TweenKind::Alpha: r.from.x = r.getColor().a; break;
        case TweenKind::Value: r.from.x = r.getFloat(); break;
        case TweenKind::Number: break;  // given at the start
        case TweenKind::Punch:
        case TweenKind::Shake: break;  // they read the pose afresh at every step
    }
}

float applyTween(TweenRecord& r, float t, bool finished, Random& random) {
    SceneObject& o = *r.object.get();
    switch (r.kind) {
        case TweenKind::Position:
        case TweenKind::Rotation:
        case TweenKind::Scale: return applyPose(r, o, ease(r.curve, t));
        case TweenKind::Color: {
            const float e = ease(r.curve, t);
            const Vec4 c = mixExact(r.from, r.to, e);
            r.setColor(Color{c.r, c.g, c.b, c.a});
            return e;
        }
        case TweenKind::Alpha: {
            const float a = mixExact(r.from.x, r.to.x, ease(r.curve, t));
            Color c = r.getColor();
            c.a = a;
            r.setColor(c);
            return a;
        }
        case TweenKind::Value: {
            const float v = mixExact(r.from.x, r.to.x, ease(r.curve, t));
            r.setFloat(v);
            return v;
        }
        case TweenKind::Number: return mixExact(r.from.x, r.to.x, ease(r.curve, t));
        case TweenKind::Punch: {
            const float p = finished ? 0 : punchCurve(t);
            applyOffset(r, o, r.amount * p);
            return p;
        }
        case TweenKind::Shake: {
            const float strength = finished ? 0 : 1 - t;
            Vec3 offset(0);
            if (strength > 0) {
                const Vec3 u{random.range(-1, 1), random.range(-1, 1), random.range(-1, 1)};
                offset = r.amount * u * strength;
            }
            applyOffset(r, o, offset);
            return strength;
        }
    }
    return t;
}

void withdrawOffset(TweenRecord& r) {
    if (!r.offsetOn) return;
    r.offsetOn = false;
    if (tweenTargetGone(r)) return;
    SceneObject& o = *r.object.get();
    // Untouched since our write: back to the exact pose. Otherwise whatever moved it since (a
    // follow camera's drift) is taken as a move of the pose under the offset, and kept.
    if (r.channel == PoseChannel::Rotation) {
        const Quat now = o.localRotation();
        o.setLocalRotation(now == r.writtenTurn ? r.baseTurn : now * glm::inverse(r.offsetTurn));
        return;
    }
    const Vec3 now = readChannel(o, r.channel);
    writeChannel(o, r.channel, now == r.written ? r.base : now - r.applied);
}

}  // namespace vt
