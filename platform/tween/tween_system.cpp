/*
 * Runs tweens as records and hands out handles that know only an id. The start functions fill a
 * record and pass it to start; each frame beginFrame takes punch and shake offsets off the pose,
 * then tweenStep advances the records, which writes their properties through applyTween and makes
 * their calls. While tweenStep walks, walking_ sends new tweens to started_, and cancelled ones
 * are only marked not live; both are settled after the walk. The handle setters look their record
 * up by id on every use.
 */
#include "platform/tween/tween_system.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/core/log.h"
#include "platform/tween/float_properties.h"
#include "platform/tween/tween_motion.h"

namespace vt {
namespace {

// Room for every tween the game runs at once, so steady frames never grow the lists.
constexpr std::size_t kReserved = 256;
// Sums of float frame times drift by far less than this; a frame is never this short.
constexpr double kSlack = 1e-5;

// A negative, infinite or NaN time becomes 0: no delay, or a tween that finishes on its first
// step.
float sanitisedSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0; }

bool sameObject(const TweenRecord& r, const SceneObject& o) { return r.live && r.object.get() == &o; }

}  // namespace

TweenSystem::TweenSystem(Engine& engine) : engine_(engine) {
    tweens_.reserve(kReserved);
    started_.reserve(kReserved);
}

// ---- starting ------------------------------------------------------------------------------------

Tween TweenSystem::start(TweenRecord r) {
    r.id = nextId_++;
    r.createdFrame = engine_.time().frameCount;
    r.duration = sanitisedSeconds(r.duration);
    // Kept before r is moved from. The handle gets the id and not a pointer, because records move
    // when a list grows or is compacted.
    const TweenId id = r.id;
    (walking_ ? started_ : tweens_).push_back(std::move(r));
    return Tween(this, id);
}

// No start value is set here: beginTween reads it once the delay has passed, so a delayed tween
// sets out from wherever the object is by then.
Tween TweenSystem::startPose(TweenKind kind, SceneObject& object, Vec3 target, float seconds) {
    TweenRecord r;
    r.kind = kind;
    r.object = object;
    r.to = Vec4(target, 0);
    r.duration = seconds;
    return start(std::move(r));
}

Tween TweenSystem::tweenPositionTo(SceneObject& object, Vec3 target, float seconds) {
    return startPose(TweenKind::Position, object, target, seconds);
}

Tween TweenSystem::tweenRotationTo(SceneObject& object, Vec3 eulerDegrees, float seconds) {
    return startPose(TweenKind::Rotation, object, eulerDegrees, seconds);
}

Tween TweenSystem::tweenScaleTo(SceneObject& object, Vec3 target, float seconds) {
    return startPose(TweenKind::Scale, object, target, seconds);
}

namespace {
bool ownerUsable(const TweenOwner& owner, bool accessorComplete, const char* what) {
    const SceneObject* o = owner.object.get();
    if (!accessorComplete) {
        logError("A ", what, " tween of '", o ? o->name() : std::string("?"), "' needs both a getter and a setter");
        return false;
    }
    return true;
}
}  // namespace

Tween TweenSystem::tweenColorTo(ColorAccess access, Color target, float seconds) {
    if (!ownerUsable(access.owner, access.get && access.set, "colour")) return {};
    TweenRecord r;
    r.kind = TweenKind::Color;
    r.object = access.owner.object;
    r.component = access.owner.component;
    r.getColor = std::move(access.get);
    r.setColor = std::move(access.set);
    r.to = {target.r, target.g, target.b, target.a};
    r.duration = seconds;
    return start(std::move(r));
}

// applyTween reads the colour again on each update and replaces only its alpha, so red, green and
// blue can change meanwhile.
Tween TweenSystem::tweenAlphaTo(ColorAccess access, float alpha, float seconds) {
    if (!ownerUsable(access.owner, access.get && access.set, "alpha")) return {};
    TweenRecord r;
    r.kind = TweenKind::Alpha;
    r.object = access.owner.object;
    r.component = access.owner.component;
    r.getColor = std::move(access.get);
    r.setColor = std::move(access.set);
    r.to.x = alpha;
    r.duration = seconds;
    return start(std::move(r));
}

Tween TweenSystem::tweenValueTo(FloatAccess access, float target, float seconds) {
    if (!ownerUsable(access.owner, access.get && access.set, "value")) return {};
    TweenRecord r;
    r.kind = TweenKind::Value;
    r.object = access.owner.object;
    r.component = access.owner.component;
    r.getFloat = std::move(access.get);
    r.setFloat = std::move(access.set);
    r.to.x = target;
    r.duration = seconds;
    return start(std::move(r));
}

Tween TweenSystem::tweenPropertyTo(Component& component, std::string_view property, float target, float seconds) {
    const auto* named = dynamic_cast<const FloatProperties*>(&component);
    const FloatProperties::Property* p = named ? named->findProperty(property) : nullptr;
    if (!p) {
        logError("'", component.object().name(), "' has no component property '", property, "' to tween");
        return {};
    }
    return tweenValueTo(FloatAccess{component, p->get, p->set}, target, seconds);
}

Tween TweenSystem::tweenPropertyTo(SceneObject& object, std::string_view property, float target, float seconds) {
    for (const auto& c : object.components())
        if (const auto* named = dynamic_cast<const FloatProperties*>(c.get());
            named && !c->isBeingDestroyed() && named->findProperty(property))
            return tweenPropertyTo(*c, property, target, seconds);
    logError("'", object.name(), "' has no component with a property '", property, "' to tween");
    return {};
}

// Writes no property: the value reaches the game through the update call alone, and the owner
// decides how long the tween may live.
Tween TweenSystem::tweenNumber(TweenOwner owner, float from, float to, float seconds) {
    TweenRecord r;
    r.kind = TweenKind::Number;
    r.object = owner.object;
    r.component = owner.component;
    r.from.x = from;
    r.to.x = to;
    r.duration = seconds;
    return start(std::move(r));
}

// amount is the peak of the first swing. The factor comes from punchCurve, so an easing set on the
// handle has no effect.
Tween TweenSystem::punch(SceneObject& object, PoseChannel channel, Vec3 amount, float seconds) {
    TweenRecord r;
    r.kind = TweenKind::Punch;
    r.channel = channel;
    r.object = object;
    r.amount = amount;
    r.duration = seconds;
    return start(std::move(r));
}

Tween TweenSystem::shake(SceneObject& object, PoseChannel channel, Vec3 amount, float seconds) {
    TweenRecord r;
    r.kind = TweenKind::Shake;
    r.channel = channel;
    r.object = object;
    r.amount = amount;
    r.duration = seconds;
    return start(std::move(r));
}

// ---- cancelling and queries ----------------------------------------------------------------------

void TweenSystem::finishCancel(TweenRecord& r) {
    // The record stays in its list until tweenStep removes it, so a cancel made from a call during
    // the walk shifts nothing. The offset comes off now because beginFrame passes over records
    // that are not live.
    if (!r.live) return;
    r.live = false;
    withdrawOffset(r);
}

void TweenSystem::cancel(TweenId id) {
    if (TweenRecord* r = find(id)) finishCancel(*r);
}

void TweenSystem::cancelAll(const SceneObject& object) {
    for (auto* list : {&tweens_, &started_})
        for (auto& r : *list)
            if (sameObject(r, object)) finishCancel(r);
}

void TweenSystem::cancelNamed(std::string_view name) {
    for (auto* list : {&tweens_, &started_})
        for (auto& r : *list)
            if (r.live && r.name == name) finishCancel(r);
}

// A tween that has ended counts as not found, even while its record is still listed. Use the
// pointer at once: starting another tween may move the records.
TweenRecord* TweenSystem::find(TweenId id) {
    if (id == 0) return nullptr;
    for (auto* list : {&started_, &tweens_})
        for (auto it = list->rbegin(); it != list->rend(); ++it)  // usually the newest
            if (it->id == id) return it->live ? &*it : nullptr;
    return nullptr;
}

const TweenRecord* TweenSystem::find(TweenId id) const { return const_cast<TweenSystem*>(this)->find(id); }

bool TweenSystem::isRunning(TweenId id) const { return find(id) != nullptr; }

bool TweenSystem::isTweening(const SceneObject& object) const {
    for (auto* list : {&tweens_, &started_})
        for (auto& r : *list)
            if (sameObject(r, object)) return true;
    return false;
}

std::size_t TweenSystem::runningCount() const {
    std::size_t n = 0;
    for (auto* list : {&tweens_, &started_})
        for (auto& r : *list) n += r.live ? 1 : 0;
    return n;
}

// ---- the tween stage -----------------------------------------------------------------------------

float TweenSystem::frameTime(const TweenRecord& r, const Time& time) {
    return r.realTime ? time.unscaledDeltaTime : time.deltaTime;
}

// Must run before tweenStep, or applyOffset would take the shifted pose as its base and offsets
// would pile up. With a base of 10 and offsets of 1 and 2 the pose is 13; the second goes back to
// the 11 it found, then the first to 10. A tween without frame time keeps its offset, as tweenStep
// will not apply it again.
void TweenSystem::beginFrame(Engine& engine) {
    // Newest first, so stacked offsets come off in the reverse of the order they went on.
    for (std::size_t i = tweens_.size(); i-- > 0;)
        if (TweenRecord& r = tweens_[i]; r.live && r.offsetOn && frameTime(r, engine.time()) > 0) withdrawOffset(r);
}

void TweenSystem::tweenStep(Engine& engine) {
    const Time& time = engine.time();
    walking_ = true;
    // Calls made below never add to tweens_ (new tweens wait in started_), so references hold.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        TweenRecord& r = tweens_[i];
        // A tween made earlier in this frame waits for the next one, so the current frame time,
        // which began before it existed, is not counted.
        if (!r.live || r.createdFrame == time.frameCount) continue;
        if (tweenTargetGone(r)) {
            r.live = false;
            continue;
        }
        if (const float dt = frameTime(r, time); dt > 0) advance(r, dt);
    }
    walking_ = false;

    // Removal waits until here because the walk holds references into tweens_. New tweens then
    // join at the back in starting order; one already cancelled goes along and is dropped after
    // the next walk.
    std::erase_if(tweens_, [](const TweenRecord& r) { return !r.live; });
    for (auto& r : started_) tweens_.push_back(std::move(r));
    started_.clear();
}

void TweenSystem::advance(TweenRecord& r, float dt) {
    r.elapsed += dt;
    const double active = r.elapsed - r.delay;
    // The slack lets a delay of 0.5 end at an elapsed 0.499995 instead of a frame later. Time past
    // the delay counts towards the first cycle.
    if (active + kSlack < 0) return;
    if (!r.begun) beginTween(r);

    const double cycle = r.duration;
    // Three cycles of 0.5 finish at 1.5 active seconds. A duration of 0 finishes at once even when
    // repeating forever, which also keeps the divisions below away from zero.
    bool finished = cycle <= 0 || (r.repeats >= 0 && active + kSlack >= cycle * std::max(1, r.repeats));
    float t;
    if (finished) {
        // An even number of back-and-forth cycles ends on a reversed one, back at the start value:
        // 2 gives t = 0, 3 gives t = 1.
        const bool endsReversed = r.repeatStyle == RepeatStyle::BackAndForth && r.repeats > 0 && r.repeats % 2 == 0;
        t = endsReversed ? 0.0f : 1.0f;
    } else {
        // With a cycle of 2 and 6.5 active seconds, 3 cycles are complete and t is 0.25; 3 is odd,
        // so back and forth makes it 0.75. The slack can let active in slightly below 0, where
        // floor alone would give -1 and put t near 1 for a step.
        const double cycles = std::floor(std::max(0.0, active) / cycle);
        t = float((active - cycles * cycle) / cycle);
        if (r.repeatStyle == RepeatStyle::BackAndForth && std::fmod(cycles, 2.0) == 1.0) t = 1 - t;
    }

    const float value = applyTween(r, t, finished, engine_.random());
    runUpdateCall(r, value);
    // The update call may have cancelled it, or destroyed its object.
    if (finished && r.live) {
        // Cleared before the call, so the completion code already sees the tween as ended and can
        // cancel or start others on the same object without touching this one.
        r.live = false;
        runDoneCall(r);
    }
}

// ---- calls ---------------------------------------------------------------------------------------

void TweenSystem::callByName(const NamedCall& call, float argument, const char* what) {
    // The setters fill in either the behaviour or the object, so when a behaviour is gone the
    // object is null too and nothing is called.
    if (call.method.empty()) return;
    if (Behaviour* b = call.behaviour.get()) {
        if (!b->isBeingDestroyed()) engine_.guarded(*b, what, [&] { b->callByName(call.method, argument); });
        return;
    }
    SceneObject* o = call.object.get();
    if (!o || o->isBeingDestroyed()) return;
    // Index loop: a called method may add components.
    for (std::size_t i = 0; i < o->components().size(); ++i)
        if (auto* b = dynamic_cast<Behaviour*>(o->components()[i].get()); b && !b->isBeingDestroyed())
            engine_.guarded(*b, what, [&] { b->callByName(call.method, argument); });
}

// The named method goes first, then the function. A std::exception from the function is logged
// here, so the remaining tweens still get their step and this one carries on.
void TweenSystem::runUpdateCall(TweenRecord& r, float value) {
    callByName(r.updateCall, value, "tween update");
    if (r.updateFn) {
        try {
            r.updateFn(value);
        } catch (const std::exception& e) {
            logError("A tween update call on '", r.object.get() ? r.object.get()->name() : "?", "' stopped: ",
                     e.what());
        }
    }
}

void TweenSystem::runDoneCall(TweenRecord& r) {
    callByName(r.doneCall, 0, "tween completion");
    if (r.doneFn) {
        try {
            r.doneFn();
        } catch (const std::exception& e) {
            logError("A tween completion call on '", r.object.get() ? r.object.get()->name() : "?", "' stopped: ",
                     e.what());
        }
    }
}

// ---- the handle ----------------------------------------------------------------------------------

TweenRecord* Tween::record() const { return system_ ? system_->find(id_) : nullptr; }

bool Tween::running() const { return record() != nullptr; }

void Tween::cancel() {
    if (system_) system_->cancel(id_);
}

Tween& Tween::after(float seconds) {
    if (auto* r = record()) r->delay = sanitisedSeconds(seconds);
    return *this;
}

Tween& Tween::easing(Ease curve) {
    if (auto* r = record()) r->curve = curve;
    return *this;
}

Tween& Tween::easing(std::string_view curveName) {
    if (auto* r = record()) r->curve = easeOr(curveName, r->curve);
    return *this;
}

Tween& Tween::inLocalSpace() {
    if (auto* r = record()) r->local = true;
    return *this;
}

Tween& Tween::inWorldSpace() {
    if (auto* r = record()) r->local = false;
    return *this;
}

Tween& Tween::inRealTime(bool on) {
    if (auto* r = record()) r->realTime = on;
    return *this;
}

Tween& Tween::repeat(int times, RepeatStyle style) {
    if (auto* r = record()) {
        r->repeats = times == 0 ? 1 : times;
        r->repeatStyle = style;
    }
    return *this;
}

Tween& Tween::named(std::string name) {
    if (auto* r = record()) r->name = std::move(name);
    return *this;
}

Tween& Tween::callEachUpdate(Behaviour& receiver, std::string method) {
    // Replaces an earlier named call, even one to an object; the function form is stored apart, so
    // one of each can be set and both run.
    if (auto* r = record()) r->updateCall = {receiver, nullptr, std::move(method)};
    return *this;
}

Tween& Tween::callEachUpdate(SceneObject& receivers, std::string method) {
    if (auto* r = record()) r->updateCall = {nullptr, receivers, std::move(method)};
    return *this;
}

Tween& Tween::callEachUpdate(std::function<void(float)> call) {
    if (auto* r = record()) r->updateFn = std::move(call);
    return *this;
}

Tween& Tween::callWhenDone(Behaviour& receiver, std::string method) {
    if (auto* r = record()) r->doneCall = {receiver, nullptr, std::move(method)};
    return *this;
}

Tween& Tween::callWhenDone(SceneObject& receivers, std::string method) {
    if (auto* r = record()) r->doneCall = {nullptr, receivers, std::move(method)};
    return *this;
}

Tween& Tween::callWhenDone(std::function<void()> call) {
    if (auto* r = record()) r->doneFn = std::move(call);
    return *this;
}

}  // namespace vt
