/*
 * Keeps each scene object's activity and world transform in step with its place in the hierarchy.
 * Changes to the pose write local values and mark the subtree stale, and the next read of a world
 * matrix rebuilds it. Activity is instead pushed down the tree at once, and components hear of it
 * through onActivityChanged().
 */
#include "platform/core/object.h"

#include <algorithm>

#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace vt {

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before the hook, so isActiveAndEnabled() already gives the new answer
    // inside it.
    enabled_ = on;
    onActivityChanged();
}

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Components go first, newest first, while the object is still whole.
    while (!components_.empty()) components_.pop_back();
}

void SceneObject::setName(std::string name) {
    if (name != name_) engine_->renameObject(*this, std::move(name));
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshActivity(bool parentActive) {
    const bool now = parentActive && activeSelf_ && !destroying_;
    // An unchanged result ends the walk: a child switched off by its own flag stays inactive when
    // its parent comes back, and so does all below it.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->onActivityChanged();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActivity(activeInHierarchy_);
}

void SceneObject::markStale() {
    worldStale_ = true;
    for (auto* c : children_) c->transformChanged();
}

void SceneObject::refreshWorld() const {
    // Translation x rotation x scale, built directly rather than as three matrix products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const Mat4 local(Vec4(r[0] * localScale_.x, 0), Vec4(r[1] * localScale_.y, 0), Vec4(r[2] * localScale_.z, 0),
                     Vec4(localPosition_, 1));
    if (parent_) {
        // Reading the parent's matrix refreshes stale ancestors first. Were this object fresh
        // under a stale parent, moving that parent would stop at its own flag and leave this
        // matrix outdated.
        worldMatrix_ = parent_->localToWorld() * local;
        worldRotation_ = parent_->rotation() * localRotation_;
    } else {
        worldMatrix_ = local;
        worldRotation_ = localRotation_;
    }
    worldStale_ = false;
    ++worldVersion_;
}

const Mat4& SceneObject::localToWorld() const {
    if (worldStale_) refreshWorld();
    return worldMatrix_;
}

Vec3 SceneObject::position() const {
    if (!parent_) return localPosition_;
    return Vec3(localToWorld()[3]);
}

void SceneObject::setPosition(Vec3 world) {
    // With an unrotated parent at (10, 0, 0) scaled by 2, world (14, 0, 0) becomes local (2, 0,
    // 0).
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(world, 1)) : world);
}

Quat SceneObject::rotation() const {
    if (!parent_) return localRotation_;
    if (worldStale_) refreshWorld();
    return worldRotation_;
}

void SceneObject::setRotation(Quat world) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

Vec3 SceneObject::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

namespace {
// Apart from the common case below, so that case's code stays short.
[[gnu::noinline]] void translateAnyway(SceneObject& o, Vec3 delta, Space space) {
    o.setPosition(o.position() + (space == Space::Self ? o.rotation() * delta : delta));
}
}  // namespace

void SceneObject::translate(Vec3 delta, Space space) {
    if (parent_ || space == Space::Self) return translateAnyway(*this, delta, space);
    // A root moved along the world's axes: its position is its local one.
    localPosition_.x += delta.x;
    localPosition_.y += delta.y;
    localPosition_.z += delta.z;
    transformChanged();
}

void SceneObject::rotate(Vec3 degrees, Space space) {
    // A turn multiplied on the right is about the object's own axes, one on the left about the
    // world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * eulerDegrees(degrees));
    else
        setRotation(eulerDegrees(degrees) * rotation());
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too; a
    // null parent skips it and makes a root.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            logError("Cannot parent '", name_, "' under its own descendant '", parent->name_, "'");
            return;
        }
    }
    // Both are read through parent_, so they must be taken before it changes.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    worldStale_ = false;  // force the mark below to reach the whole subtree
    transformChanged();
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
    }
    // Comes last, so the activity hooks already see the new parent and pose.
    refreshActivity(parent_ ? parent_->activeInHierarchy_ : true);
}

// Goes down one name at a time: "a/b" finds child "a", then its child "b". The first match at each
// level is final, with no return to a later sibling of the same name. An empty path gives null.
SceneObject* SceneObject::findChild(std::string_view path) const {
    const SceneObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name_ == part && !c->destroying_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<SceneObject*>(at);
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

void SceneObject::attach(std::unique_ptr<Component> component, unsigned char frameHooks) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    // By now the object owns the component and object_ is set, so the hook can use object() and
    // engine().
    c.onAttached();
    if (auto* b = detail::castComponent<Behaviour>(&c)) engine_->behaviourAttached(*b, frameHooks);
}

void SceneObject::sendByName(std::string_view method, float argument) {
    // Indexed because a called method may add components and move the vector's storage; those
    // added are called too.
    for (std::size_t i = 0; i < components_.size(); ++i)
        if (auto* b = detail::castComponent<Behaviour>(components_[i].get()); b && !b->isBeingDestroyed())
            b->callByName(method, argument);
}

}  // namespace vt
