#include "platform/physics/collision_scene.h"

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace vt {
namespace {

// A box squashed to nothing (a scale tween from 0) still takes part, as a very thin box.
constexpr float kMinHalfExtent = 1e-4f;

Collider& colliderOf(const btCollisionObject* o) { return *static_cast<Collider*>(o->getUserPointer()); }
Collider& colliderOf(const btBroadphaseProxy* p) {
    return colliderOf(static_cast<const btCollisionObject*>(p->m_clientObject));
}

btVector3 bt(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 vt3(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Reparenting has no hook; a changed parent chain is how we notice that the owner may differ.
std::uint64_t chainHash(const SceneObject& o) {
    std::uint64_t h = 1469598103934665603ull;
    for (const SceneObject* p = &o; p; p = p->parent()) h = (h ^ std::uint64_t(reinterpret_cast<std::uintptr_t>(p))) * 1099511628211ull;
    return h;
}

// Pairs that could never report are kept out of the broadphase, so static scenery costs nothing.
struct PairFilter final : btOverlapFilterCallback {
    const CollisionScene* scene = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return scene->mayReport(colliderOf(p0), colliderOf(p1));
    }
};

// Moving boxes get bounds padded this far along their motion, as a fraction of their own size,
// so a vehicle re-files itself in the broadphase every few frames rather than every frame.
constexpr float kMotionPadding = 0.5f;
// The padding lets pairs through whose boxes are apart; such a pair's exact bounds stand apart
// by more than this, far beyond rounding, and the box test (which would find nothing) is skipped.
constexpr float kNearGap = 0.05f;

// Boxes that both stand square to the world's axes (most of a road's scenery and traffic) are
// told apart or overlapping by three face tests. Apart is decided exactly as Bullet's box test
// decides it (the same float operations on the same values), so such a pair is skipped with the
// same answer. A trigger pair that overlaps by a clear margin on every axis is touching whatever
// the box test's clipping does, and triggers need no contact points: it is reported without the
// box test. Anything near the edge of either answer goes through Bullet as before.
constexpr float kClearOverlap = 1e-3f;

bool sameBits(const Quat& a, const Quat& b) {
    static_assert(sizeof(Quat) == 16);
    std::uint64_t x[2], y[2];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return x[0] == y[0] && x[1] == y[1];
}

bool isSquare(const btMatrix3x3& m) {
    const btVector3 &a = m[0], &b = m[1], &c = m[2];
    return a.x() == 1 && a.y() == 0 && a.z() == 0 && b.x() == 0 && b.y() == 1 && b.z() == 0 && c.x() == 0 &&
           c.y() == 0 && c.z() == 1;
}

// Where detection settles the pairs it can: set by detect for the dispatch it runs.
struct DetectPass {
    const CollisionScene* scene = nullptr;
    std::vector<TouchingPair>* out = nullptr;
};
thread_local DetectPass t_detect;

void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    if (t_detect.out && t_detect.scene->settlePair(pair, *t_detect.out)) return;
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The broadphase names the boxes whose bounds the ray passes; the hit itself is an exact slab
// test in the box's own frame. Bullet's narrow-phase ray tests miss or widen box edges by up to
// a few centimetres in float, which is enough to pick the wrong button.
struct RayCollector final : btBroadphaseRayCallback {
    TriggerHits triggers = TriggerHits::Include;
    bool all = false;
    std::vector<RayHit>* out = nullptr;
    Ray ray;
    float maxDistance = 0;
    RayHit best;
    bool found = false;

    RayCollector(const Ray& r, float from, float to) : ray(r), maxDistance(to) {
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = r.direction[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / r.direction[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = to - from;
    }

    bool process(const btBroadphaseProxy* proxy) override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        Collider& c = colliderOf(object);
        // Switched-off colliders may sit in the world until the next sync.
        if (!c.isActiveAndEnabled() || (triggers == TriggerHits::Ignore && c.isTrigger())) return true;
        const auto& box = static_cast<const btBoxShape&>(*object->getCollisionShape());
        const btTransform& pose = object->getWorldTransform();
        const btMatrix3x3 toLocal = pose.getBasis().transpose();
        const btVector3 o = toLocal * (bt(ray.origin) - pose.getOrigin());
        const btVector3 d = toLocal * bt(ray.direction);
        const btVector3 h = box.getHalfExtentsWithoutMargin();
        float enter = -std::numeric_limits<float>::infinity(), exit = std::numeric_limits<float>::infinity();
        int axis = -1;
        for (int i = 0; i < 3; ++i) {
            if (d[i] == 0) {
                if (o[i] < -h[i] || o[i] > h[i]) return true;
                continue;
            }
            float t1 = float((-h[i] - o[i]) / d[i]), t2 = float((h[i] - o[i]) / d[i]);
            if (t1 > t2) std::swap(t1, t2);
            if (t1 > enter) enter = t1, axis = i;
            exit = std::min(exit, t2);
        }
        // A ray that starts inside a box does not hit it.
        if (axis < 0 || enter > exit || enter < 0 || enter > maxDistance) return true;
        RayHit hit;
        hit.distance = enter;
        hit.point = ray.at(enter);
        btVector3 n(0, 0, 0);
        n[axis] = d[axis] > 0 ? -1 : 1;
        hit.normal = vt3(pose.getBasis() * n);
        hit.collider = &c;
        if (all)
            out->push_back(hit);
        else if (!found || hit.distance < best.distance)
            best = hit, found = true;
        return true;
    }
};

// Bullet's default pools hold 4,096 contact manifolds and 4,096 pair algorithms, about 4.5 MB
// written at start. A quarter still holds every pair of a busy ride at once, so steady steps
// allocate nothing; a full pool falls back to the heap, so its size never changes a result.
btDefaultCollisionConstructionInfo smallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 1024;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return info;
}

}  // namespace

struct CollisionScene::Body {
    btCollisionObject object;
    btBoxShape box{btVector3(0.5f, 0.5f, 0.5f)};
};

struct CollisionScene::BodySlot {
    alignas(Body) unsigned char bytes[sizeof(Body)];
};

namespace {
constexpr std::size_t kBodiesPerChunk = 256;
constexpr std::size_t kFarFrom = 1024;
// The lines of a body that a moved collider's sync reads or writes, in Bullet 3.24's layout (a
// different layout would only have other lines asked for): the pose, the proxy and shape pointers
// with the flags, the object's kind, and the box's extents.
constexpr std::size_t kBodyLines[] = {0, 64, 192, 256, sizeof(btCollisionObject),
                                      sizeof(btCollisionObject) + sizeof(btBoxShape) - 1};
}  // namespace

CollisionScene::Body* CollisionScene::newBody() {
    if (freeBodies_.empty()) {
        bodyChunks_.push_back(std::make_unique<BodySlot[]>(kBodiesPerChunk));
        BodySlot* chunk = bodyChunks_.back().get();
        // Last first, so they are handed out in address order.
        for (std::size_t i = kBodiesPerChunk; i-- > 0;) freeBodies_.push_back(reinterpret_cast<Body*>(chunk[i].bytes));
    }
    void* at = freeBodies_.back();
    freeBodies_.pop_back();
    return new (at) Body;
}

void CollisionScene::freeBody(Body* b) {
    b->~Body();
    freeBodies_.push_back(b);
}

struct CollisionScene::Bullet {
    btDefaultCollisionConfiguration config{smallPools()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    PairFilter filter;
};

CollisionScene::CollisionScene() : bullet_(std::make_unique<Bullet>()) {
    bullet_->filter.scene = this;
    bullet_->broadphase.setVelocityPrediction(kMotionPadding);
    bullet_->dispatcher.setNearCallback(&nearCallback);
    bullet_->broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bullet_->filter);
    entries_.reserve(1024);
}

CollisionScene::~CollisionScene() {
    for (auto& e : entries_) {
        leaveWorld(e);
        freeBody(e.body);
    }
}

void CollisionScene::add(Collider& c) {
    Entry e;
    e.collider = &c;
    e.body = newBody();
    // Zero margin: the half extents written at each sync are then the whole box, corners sharp.
    e.body->box.setMargin(0);
    e.body->object.setCollisionShape(&e.body->box);
    e.body->object.setUserPointer(&c);
    e.body->object.setUserIndex(int(entries_.size()));
    e.serial = c.serial_;
    c.slot_ = entries_.size();
    entries_.push_back(e);
}

void CollisionScene::remove(Collider& c) {
    const std::size_t slot = c.slot_;
    leaveWorld(entries_[slot]);
    freeBody(entries_[slot].body);
    if (slot + 1 != entries_.size()) {
        entries_[slot] = entries_.back();
        entries_[slot].collider->slot_ = slot;
        entries_[slot].body->object.setUserIndex(int(slot));
    }
    entries_.pop_back();
}

void CollisionScene::leaveWorld(Entry& e) {
    if (!e.inWorld) return;
    // Destroying the proxy drops its pairs and their contact algorithms in one walk over the
    // broadphase's pairs; Bullet's removal alone would first walk them all once more to drop
    // the algorithms, a cost of every pair for each collider that leaves a busy road.
    btCollisionObject& o = e.body->object;
    if (btBroadphaseProxy* proxy = o.getBroadphaseHandle()) {
        bullet_->broadphase.destroyProxy(proxy, &bullet_->dispatcher);
        o.setBroadphaseHandle(nullptr);
    }
    bullet_->world.removeCollisionObject(&o);
    e.inWorld = false;
}

bool CollisionScene::inWorld(const Collider& c) const { return entries_[c.slot_].inWorld; }

RigidBody* CollisionScene::owner(const Collider& c) const { return entries_[c.slot_].owner.get(); }

bool CollisionScene::mayReport(const Collider& a, const Collider& b) const {
    const RigidBody* ra = entries_[a.slot_].ownerSeen;
    const RigidBody* rb = entries_[b.slot_].ownerSeen;
    return (ra || rb) && ra != rb;
}

void CollisionScene::sync() {
    // Colliders, their objects and Bullet's records are asked for a few places ahead: a big scene
    // does not fit in cache.
    const std::size_t count = entries_.size();
    if (count >= kFarFrom) return syncFar();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + 8 < count) {
            __builtin_prefetch(entries_[i + 8].collider);
            __builtin_prefetch(&entries_[i + 8].body->object);
        }
        if (i + 4 < count) __builtin_prefetch(&entries_[i + 4].collider->object());
        syncEntry(entries_[i]);
    }
}

void CollisionScene::syncFar() {
    // Past a thousand colliders their data come from the shared cache or memory, and a collider
    // that moved touches its collider, its object, Bullet's object and box (several lines), the
    // broadphase proxy and its tree leaf: each is asked for once what points to it has arrived.
    // Below that, asking this much measured slower than the short walk above.
    constexpr std::size_t kFirst = 16, kSecond = 8, kThird = 4;
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (i + kFirst < count) {
            const Entry& e = entries_[i + kFirst];
            __builtin_prefetch(e.collider, 0, 1);
            const char* b = reinterpret_cast<const char*>(e.body);
            for (const std::size_t at : kBodyLines) __builtin_prefetch(b + at, 0, 1);
        }
        if (i + kSecond < count) {
            const Entry& e = entries_[i + kSecond];
            e.collider->object().prefetchFrameState();
            if (const btBroadphaseProxy* proxy = e.body->object.getBroadphaseHandle()) __builtin_prefetch(proxy, 0, 1);
        }
        if (i + kThird < count)
            if (const auto* proxy = static_cast<const btDbvtProxy*>(entries_[i + kThird].body->object.getBroadphaseHandle()))
                __builtin_prefetch(proxy->leaf, 0, 1);
        syncEntry(entries_[i]);
    }
}

void CollisionScene::ownersChangedUnder(const SceneObject& object) {
    for (const auto& component : object.components())
        if (auto* c = detail::castComponent<Collider>(component.get()); c && c->world_) entries_[c->slot_].ownerStale = true;
    for (const SceneObject* child : object.children()) ownersChangedUnder(*child);
}

void CollisionScene::syncEntry(Entry& e) {
    Collider& c = *e.collider;
    if (!c.isActiveAndEnabled()) return leaveWorld(e);
    e.trigger = c.isTrigger();
    const SceneObject& o = c.object();
    const std::uint64_t chain = chainHash(o);
    if (e.ownerStale || e.chain != chain) {
        e.ownerStale = false;
        e.chain = chain;
        RigidBody* body = o.getInParents<RigidBody>();
        if (e.owner.get() != body || (!body && e.ownerSeen)) {
            e.owner = body;
            e.ownerSeen = body;
            leaveWorld(e);  // re-added below, so the broadphase filters its pairs with the new owner
        }
    }
    const ColliderShape s = c.shape();
    // Most colliders stand still: with neither the object's world matrix (its version changes
    // whenever it or an ancestor moves) nor the shape changed, the pose written last still holds.
    const std::uint32_t version = o.worldVersion();
    if (e.inWorld && version == e.worldVersion && s.centre == e.shapeCentre && s.halfExtents == e.shapeHalf) return;
    e.worldVersion = version;
    e.shapeCentre = s.centre;
    e.shapeHalf = s.halfExtents;
    const Vec3 centre = Vec3(o.localToWorld() * Vec4(s.centre, 1));
    const Vec3 half = glm::max(glm::abs(s.halfExtents * o.lossyScale()), Vec3(kMinHalfExtent));
    const Quat q = o.rotation();
    if (!finite(centre) || !finite(half) || !std::isfinite(q.w) || !finite(Vec3(q.x, q.y, q.z))) {
        if (!e.warned) logWarning("Collider on '", o.name(), "' has a transform that is not finite; it is left out");
        e.warned = true;
        return leaveWorld(e);
    }
    e.warned = false;
    // A pose written again unchanged spares Bullet its bounds update.
    const bool moved = centre != e.centre || half != e.half || q != e.rotation;
    if (e.inWorld && !moved) return;
    // The same rotation bits give Bullet the same basis, so the square flag is worked out again
    // only when they changed or the collider joins the world.
    const bool turned = !e.inWorld || !sameBits(q, e.rotation);
    e.centre = centre;
    e.half = half;
    e.rotation = q;
    e.body->box.setImplicitShapeDimensions(bt(half));
    e.body->object.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), bt(centre)));
    if (turned) e.square = isSquare(e.body->object.getWorldTransform().getBasis());
    if (e.inWorld) {
        bullet_->world.updateSingleAabb(&e.body->object);
    } else {
        bullet_->world.addCollisionObject(&e.body->object);
        e.inWorld = true;
    }
}

void CollisionScene::detect(std::vector<TouchingPair>& out) {
    btCollisionDispatcher& d = bullet_->dispatcher;
    // Contacts cached from earlier steps survive transform writes; start every step clean.
    for (int i = 0; i < d.getNumManifolds(); ++i) d.getManifoldByIndexInternal(i)->clearManifold();
    // Detection without Bullet's own bounds pass: sync already updated the bounds that moved.
    bullet_->world.computeOverlappingPairs();
    t_detect = {this, &out};
    d.dispatchAllCollisionPairs(bullet_->broadphase.getOverlappingPairCache(), bullet_->world.getDispatchInfo(), &d);
    t_detect = {};
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *d.getManifoldByIndexInternal(i);
        if (m.getNumContacts() == 0) continue;
        Collider* a = &colliderOf(m.getBody0());
        Collider* b = &colliderOf(m.getBody1());
        const bool flip = a->serial_ > b->serial_;
        if (flip) std::swap(a, b);
        if (!mayReport(*a, *b)) continue;
        TouchingPair p;
        p.key = pairKey(a->serial_, b->serial_);
        p.trigger = a->isTrigger() || b->isTrigger();
        p.a = a;
        p.b = b;
        for (int j = 0; j < m.getNumContacts() && p.pointCount < kMaxContactPoints; ++j) {
            const btManifoldPoint& pt = m.getContactPoint(j);
            // Exactly touching reads -0, which counts.
            if (!(pt.getDistance() <= 0)) continue;
            // Bullet's normal points from body 1 toward body 0.
            const Vec3 n = vt3(pt.m_normalWorldOnB);
            p.points[p.pointCount++] = {vt3(pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                                        flip ? -n : n, float(pt.getDistance())};
        }
        if (p.pointCount > 0) out.push_back(p);
    }
}

bool CollisionScene::settlePair(const btBroadphasePair& pair, std::vector<TouchingPair>& out) const {
    const btBroadphaseProxy& pa = *pair.m_pProxy0;
    const btBroadphaseProxy& pb = *pair.m_pProxy1;
    for (int i = 0; i < 3; ++i)
        if (pa.m_aabbMin[i] > pb.m_aabbMax[i] + kNearGap || pb.m_aabbMin[i] > pa.m_aabbMax[i] + kNearGap) return true;
    const Entry& a = entries_[std::size_t(static_cast<const btCollisionObject*>(pa.m_clientObject)->getUserIndex())];
    const Entry& b = entries_[std::size_t(static_cast<const btCollisionObject*>(pb.m_clientObject)->getUserIndex())];
    if (!a.square || !b.square) return false;
    const Vec3 p = b.centre - a.centre;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float s = std::fabs(p[i]) - (a.half[i] + b.half[i]);
        if (s > 0) return true;
        if (!(s < -kClearOverlap)) inside = false;
    }
    // A collision needs the box test's points.
    if (!inside || (!a.trigger && !b.trigger)) return false;
    if ((a.ownerSeen || b.ownerSeen) && a.ownerSeen != b.ownerSeen) {
        const bool flip = a.serial > b.serial;
        TouchingPair& t = out.emplace_back();
        t.key = flip ? pairKey(b.serial, a.serial) : pairKey(a.serial, b.serial);
        t.trigger = true;
        t.a = flip ? b.collider : a.collider;
        t.b = flip ? a.collider : b.collider;
    }
    return true;
}

void CollisionScene::rayTest(const Ray& ray, float maxDistance, TriggerHits triggers, bool all, std::vector<RayHit>& out) {
    if (bullet_->world.getNumCollisionObjects() == 0) return;
    // Clip the ray to the occupied space: the broadphase walk needs a finite segment.
    btVector3 lo, hi;
    bullet_->broadphase.getBroadphaseAabb(lo, hi);
    float tNear = 0, tFar = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = ray.origin[axis], d = ray.direction[axis];
        const float a = float(lo[axis]) - 1, b = float(hi[axis]) + 1;
        if (std::abs(d) < 1e-12f) {
            if (o < a || o > b) return;
            continue;
        }
        float t1 = (a - o) / d, t2 = (b - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tNear = std::max(tNear, t1);
        tFar = std::min(tFar, t2);
        if (tNear > tFar) return;
    }
    RayCollector cb(ray, tNear, tFar);
    cb.triggers = triggers;
    cb.all = all;
    cb.out = &out;
    bullet_->broadphase.rayTest(bt(ray.at(tNear)), bt(ray.at(tFar)), cb);
    if (!all && cb.found) out.push_back(cb.best);
}

}  // namespace vt
