/*
 * Runs the game: it owns the objects, keeps the lists of behaviours, timed calls and routines, and
 * advances them all once per step(). Destruction is in two stages, marking at once and freeing in
 * flushDestroys(), so hooks can destroy things while lists are being walked. Lists keep null holes
 * until a later clean-up, and stored indexes stay valid until then. New objects take their hooks
 * through refreshBehaviour(), held back while a build is open. Scene changes normally wait for the
 * start of the next step, then destroy the old roots and build the new scene.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/log.h"

namespace vt {
namespace {
Engine* g_current = nullptr;
// A background load always spans at least this many frames, so a loading screen is seen to move.
constexpr std::size_t kMinimumLoadFrames = 3;
}  // namespace

namespace detail {
// Ids count up from 0 in the order they are first asked for.
int nextModuleTypeId() {
    static int next = 0;
    return next++;
}
}  // namespace detail

// Engines can nest: the one that was current is remembered and becomes current again when this one
// goes.
Engine::Engine() : previous_(g_current) {
    g_current = this;
    objects_.reserve(1024);
    behaviours_.reserve(1024);
    frameList_.reserve(1024);
    afterFrameList_.reserve(256);
    startQueue_.reserve(256);
    startPass_.reserve(256);
    calls_.reserve(256);
    routines_.reserve(64);
    destroyQueue_.reserve(256);
    delayedDestroys_.reserve(256);
    componentDestroyQueue_.reserve(64);
    modules_.reserve(32);
    moduleSlots_.reserve(64);
}

// Makes this engine current so that hooks run during teardown reach it. Objects go through the
// normal destroy path first, then leftover routine frames are freed by hand, and modules go last,
// from the back of their list.
Engine::~Engine() {
    Engine* saved = g_current;
    g_current = this;
    byName_.clear();  // nothing looks objects up from here on
    for (auto& o : objects_)
        if (o && !o->parent_) destroy(*o);
    flushDestroys();
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    objects_.clear();
    while (!modules_.empty()) modules_.pop_back();
    // If another engine was current when teardown began, it stays current; previous_ returns only
    // if this one was.
    g_current = saved == this ? previous_ : saved;
}

Engine& Engine::current() {
    if (!g_current) {
        logError("No engine is running");
        std::abort();
    }
    return *g_current;
}

Engine* Engine::currentOrNull() { return g_current; }

// ---- the frame -------------------------------------------------------------------------------

namespace {
// A big scene's behaviours and objects do not fit in cache: ask for the behaviours some places
// ahead, and for the objects of those nearer, so the walk does not wait on each in turn. Past a
// couple of thousand behaviours their data leave the core's own cache and come from the shared
// one or memory: a hook that only moves its object then takes less time than a miss, so the
// distances grow to cover one, and an object is looked up only once its behaviour has arrived.
// Below that, the long distances measured slower than the short ones.
void prefetchAhead(const std::vector<Behaviour*>& list, std::size_t i, std::size_t count) {
    constexpr std::size_t kFarFrom = 2048;
    if (count < kFarFrom) {
        constexpr std::size_t kBehaviourAhead = 8, kObjectAhead = 4;
        if (i + kBehaviourAhead < count) __builtin_prefetch(list[i + kBehaviourAhead]);
        // The object's address is read from the behaviour itself, so its distance is the shorter
        // one: the behaviour was asked for several places earlier. Null entries are holes left by
        // destroyed behaviours.
        if (i + kObjectAhead < count)
            if (const Behaviour* b = list[i + kObjectAhead]) __builtin_prefetch(&b->object());
        return;
    }
    constexpr std::size_t kBehaviourAhead = 16, kObjectAhead = 8;
    if (i + kBehaviourAhead < count)
        if (const Behaviour* b = list[i + kBehaviourAhead]) __builtin_prefetch(b, 0, 1);
    if (i + kObjectAhead < count)
        if (const Behaviour* b = list[i + kObjectAhead]) b->object().prefetchFrameState();
}
}  // namespace

// The order of the calls below is the frame's contract: starts come before physics and onFrame,
// timed calls, routines and tweens before onAfterFrame, and destruction before drawing.
void Engine::step(float realDeltaSeconds) {
    Engine* saved = g_current;
    g_current = this;

    // Done before time advances, so a new scene's behaviours can be started within this same
    // frame.
    applyPendingSceneLoad();

    // A long stall is cut short: with a maximum of 0.1, a 2-second pause counts as 0.1, in
    // unscaled time too. A negative delta counts as 0.
    const float real = std::clamp(realDeltaSeconds, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = real;
    // A negative time scale counts as 0, so game time can stop but not run backwards here.
    time_.deltaTime = real * std::max(0.0f, time_.timeScale);
    time_.gameTime += time_.deltaTime;
    time_.unscaledTime += real;
    ++time_.frameCount;

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->beginFrame(*this);
    runStarts();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->physicsStep(*this);

    // The length is fixed before the walk: behaviours attached by a hook join the next frame's
    // walk.
    const std::size_t count = frameList_.size();
    for (std::size_t i = 0; i < count; ++i) {
        prefetchAhead(frameList_, i, count);
        Behaviour* b = frameList_[i];
        // A behaviour enabled after runStarts() is live but not started, so it gets no onFrame
        // until its onStarted has run.
        if (b && b->live_ && b->started_ && !b->destroying_) guarded(*b, "onFrame", [b] { b->onFrame(); });
    }

    runScheduledCalls();
    runRoutines();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->tweenStep(*this);

    const std::size_t afterCount = afterFrameList_.size();
    for (std::size_t i = 0; i < afterCount; ++i) {
        prefetchAhead(afterFrameList_, i, afterCount);
        Behaviour* b = afterFrameList_[i];
        if (b && b->live_ && b->started_ && !b->destroying_)
            guarded(*b, "onAfterFrame", [b] { b->onAfterFrame(); });
    }

    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->visibilityStep(*this);
    // Before draw, so what was destroyed during the frame is not drawn in it.
    flushDestroys();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->draw(*this);
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->endFrame(*this);

    // If no engine was current before, this one stays current after the step.
    g_current = saved ? saved : this;
}

// ---- objects ---------------------------------------------------------------------------------

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& o = *owned;
    // The object's own place in objects_, which lets destroyNow() empty its slot without a search.
    // compactLists() must update it.
    o.index_ = objects_.size();
    objects_.push_back(std::move(owned));
    // Creation numbers only grow, so appending keeps each name's entries sorted, as placeOf()
    // needs.
    o.creation_ = objectsCreated_;
    byName_[o.name_].entries.push_back({o.creation_, &o});  // the newest: last in creation order
    ++liveObjects_;
    ++objectsCreated_;
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.transformChanged();
        o.activeInHierarchy_ = parent->activeInHierarchy_;
    }
    return o;
}

void Engine::destroy(SceneObject& object) {
    // A second request does nothing. A child destroyed earlier than its parent has its own queue
    // entry, and one marked through its parent has none.
    if (object.destroying_) return;
    // Mark the whole subtree so hooks and queries skip it for the rest of the frame.
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
        for (auto* child : o->children_) stack.push_back(child);
    }
    // Only the root is queued, because destroyNow() gathers the subtree itself.
    destroyQueue_.push_back(object.ref());
}

void Engine::destroy(SceneObject& object, float delaySeconds) {
    if (delaySeconds <= 0) return destroy(object);
    // Due in scaled game time: a delay of 2 asked for at 10 is due at 12, and does not come closer
    // while the time scale is 0.
    delayedDestroys_.push_back({object.ref(), time_.gameTime + delaySeconds});
}

void Engine::destroy(Component& component) {
    if (component.destroying_) return;
    component.destroying_ = true;
    // Queued as a reference, since the component's object may be destroyed first and take the
    // component with it.
    componentDestroyQueue_.push_back(Ref<Component>(component));
}

SceneObject* Engine::findActive(std::string_view name) const {
    const auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    // Entries are in creation order, so of several active objects with one name the oldest is
    // returned. Null objects are holes.
    for (const Named& n : it->second.entries)
        if (n.object && !n.object->destroying_ && n.object->activeInHierarchy_) return n.object;
    return nullptr;
}

namespace {
template <class Entries>
auto placeOf(Entries& entries, uint64_t creation) {
    // A binary search. Holes keep their creation number, so they do not disturb the order.
    return std::lower_bound(entries.begin(), entries.end(), creation,
                            [](const auto& n, uint64_t c) { return n.creation < c; });
}
}  // namespace

// Must run while the object still has the name it was indexed under. In the destructor the index
// is already empty and this returns at once.
void Engine::unindexName(SceneObject& object) {
    const auto it = byName_.find(object.name_);
    if (it == byName_.end()) return;
    NameList& list = it->second;
    const auto at = placeOf(list.entries, object.creation_);
    if (at == list.entries.end() || at->object != &object) return;
    at->object = nullptr;
    // Closes holes once they are at least half the entries. With five entries, the first two
    // removals return here (2 and 4 are below 5) and the third compacts the list to two. A lone
    // entry goes straight to erasing the name.
    if (++list.holes * 2 < list.entries.size()) return;
    if (list.holes == list.entries.size()) {
        byName_.erase(it);
        return;
    }
    std::erase_if(list.entries, [](const Named& n) { return !n.object; });
    list.holes = 0;
}

void Engine::renameObject(SceneObject& object, std::string name) {
    unindexName(object);
    object.name_ = std::move(name);
    NameList& list = byName_[object.name_];
    // The object goes back to its creation place rather than the end, so findActive() still
    // prefers the oldest. If it keeps its name and its old hole remains, the new entry lands ahead
    // of that hole, where the next search finds it.
    list.entries.insert(placeOf(list.entries, object.creation_), {object.creation_, &object});
}

void Engine::flushDestroys() {
    if (!delayedDestroys_.empty()) {
        for (auto& d : delayedDestroys_)
            if (SceneObject* o = d.target.get(); o && time_.gameTime + kTimeEpsilon >= d.due) {
                // This only marks and queues, so no hook can change delayedDestroys_ during the
                // walk. The object still exists, so the reference is reset to have the entry
                // removed below.
                destroy(*o);
                d.target.reset();
            }
        std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return !d.target; });
    }
    // Hooks run here may destroy more; keep going until nothing is pending. Objects go first in,
    // first out, a batch at a time (not one erase from the front each), so a frame that destroys
    // many stays linear; what the batch's hooks destroy forms the next batch.
    std::vector<Ref<SceneObject>> batch;
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        batch.swap(destroyQueue_);
        for (const Ref<SceneObject>& r : batch) {
            // Components destroyed on their own go ahead of the next object, including those that
            // the previous object's hooks added.
            drainComponentDestroys();
            if (SceneObject* o = r.get()) destroyNow(*o);
        }
        batch.clear();
        drainComponentDestroys();
        // Only when the queue is empty: otherwise the swap would move pending entries into batch,
        // and the loop could end without destroying them.
        if (destroyQueue_.empty()) batch.swap(destroyQueue_);  // keep the queue's room for next time
    }
    // Holes are closed up once they are a quarter of a list, not every frame that destroys
    // something: closing up walks (and renumbers) every live entry, and a busy road destroys
    // something nearly every frame.
    if (listsDirty_ && (objectHoles_ * 4 >= objects_.size() || behaviourHoles_ * 4 >= behaviours_.size()))
        compactLists();
}

void Engine::drainComponentDestroys() {
    while (!componentDestroyQueue_.empty()) {
        // Copied and popped before the destroy, because the hooks it runs may push more entries.
        // The newest goes first.
        Ref<Component> c = componentDestroyQueue_.back();
        componentDestroyQueue_.pop_back();
        if (Component* comp = c.get()) destroyComponentNow(*comp);
    }
}

void Engine::destroyNow(SceneObject& object) {
    // Grows while it is walked, hence the index. Parents come before their children in it.
    std::vector<SceneObject*> subtree{&object};
    for (std::size_t i = 0; i < subtree.size(); ++i)
        for (auto* child : subtree[i]->children_) subtree.push_back(child);

    // Each stage covers the whole subtree before the next begins: onDisabled, then onDestroyed,
    // then detaching, then freeing. A hook can therefore still reach the other objects of the
    // subtree.
    for (auto* o : subtree) {
        const bool wasActive = o->activeInHierarchy_;
        // Cleared before the components are told, so that refreshBehaviour() finds them no longer
        // live and runs onDisabled.
        o->activeInHierarchy_ = false;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (wasActive) c->onActivityChanged();  // behaviours run onDisabled here
        }
    }
    // A behaviour whose object was never active has not had onCreated, so it gets no onDestroyed
    // either.
    for (auto* o : subtree)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            if (auto* b = detail::castComponent<Behaviour>(o->components_[i].get()); b && b->created_)
                guarded(*b, "onDestroyed", [b] { b->onDestroyed(); });
    for (auto* o : subtree)
        for (auto& c : o->components_) {
            if (auto* b = detail::castComponent<Behaviour>(c.get())) {
                stopRoutines(*b);
                unlistBehaviour(*b);
            }
            c->onDetached();
        }
    // Only the root is unlinked from its parent; the links inside the subtree go with it.
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    // Children first, so no object outlives its parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        o->children_.clear();
        // Needs the object's name and creation number, so it comes before the reset that frees the
        // object.
        unindexName(*o);
        // Leaves a hole, so the indexes of the other objects stay true until compactLists().
        objects_[o->index_].reset();
        ++objectHoles_;
        --liveObjects_;
        ++objectsDestroyed_;
    }
    listsDirty_ = true;
}

void Engine::destroyComponentNow(Component& c) {
    SceneObject& o = c.object();
    c.onActivityChanged();  // behaviours run onDisabled here
    if (auto* b = detail::castComponent<Behaviour>(&c)) {
        if (b->created_) guarded(*b, "onDestroyed", [b] { b->onDestroyed(); });
        stopRoutines(*b);
        unlistBehaviour(*b);
        listsDirty_ = true;
    }
    c.onDetached();
    // Frees the component: neither c nor b may be used after this.
    std::erase_if(o.components_, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

// Moves live entries forward in order and rewrites their stored indexes, so hooks keep their
// attach order. For A, null, B: A stays at 0, B moves to 1, and the list shrinks to two.
void Engine::compactLists() {
    std::size_t w = 0;
    for (std::size_t r = 0; r < objects_.size(); ++r)
        if (objects_[r]) {
            objects_[r]->index_ = w;
            if (w != r) objects_[w] = std::move(objects_[r]);
            ++w;
        }
    objects_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < behaviours_.size(); ++r)
        if (behaviours_[r]) {
            behaviours_[r]->listIndex_ = w;
            behaviours_[w++] = behaviours_[r];
        }
    behaviours_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < frameList_.size(); ++r)
        if (frameList_[r]) {
            frameList_[r]->frameIndex_ = w;
            frameList_[w++] = frameList_[r];
        }
    // The two frame lists have no hole counts of their own; they are closed up along with the
    // others.
    frameList_.resize(w);
    w = 0;
    for (std::size_t r = 0; r < afterFrameList_.size(); ++r)
        if (afterFrameList_[r]) {
            afterFrameList_[r]->afterFrameIndex_ = w;
            afterFrameList_[w++] = afterFrameList_[r];
        }
    afterFrameList_.resize(w);
    listsDirty_ = false;
    objectHoles_ = 0;
    behaviourHoles_ = 0;
}

void Engine::unlistBehaviour(Behaviour& b) {
    // Slots are set to null, not erased, because step() may be walking these lists and other
    // behaviours rely on their stored indexes.
    behaviours_[b.listIndex_] = nullptr;
    ++behaviourHoles_;
    if (b.frameIndex_ != Behaviour::kNotListed) frameList_[b.frameIndex_] = nullptr;
    if (b.afterFrameIndex_ != Behaviour::kNotListed) afterFrameList_[b.afterFrameIndex_] = nullptr;
    if (b.hearsVisibility_) {
        b.hearsVisibility_ = false;
        --b.object().visibilityListeners_;
    }
}

// ---- behaviours' lifecycle -------------------------------------------------------------------

void Engine::behaviourAttached(Behaviour& b, unsigned char frameHooks) {
    b.listIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
    // Only behaviours with the matching bit join a frame list, so step() does not visit those
    // without the hook.
    if (frameHooks & detail::kOnFrame) {
        b.frameIndex_ = frameList_.size();
        frameList_.push_back(&b);
    }
    if (frameHooks & detail::kOnAfterFrame) {
        b.afterFrameIndex_ = afterFrameList_.size();
        afterFrameList_.push_back(&b);
    }
    if (frameHooks & detail::kOnNoLongerVisible) {
        b.hearsVisibility_ = true;
        ++b.object().visibilityListeners_;
    }
    // While a build is open the behaviour just waits, and endBuild() runs its hooks once the
    // objects are complete.
    if (buildDepth_ > 0)
        buildPending_.push_back(Ref<Behaviour>(b));
    else
        refreshBehaviour(b);
}

// The one place that compares what a behaviour should be with what live_ says and runs the hook
// for the difference. Calling it again without a change runs no hook.
void Engine::refreshBehaviour(Behaviour& b) {
    if (!b.created_ && buildDepth_ > 0) return;  // the build's end runs it
    const bool active = b.object().activeInHierarchy() && !b.destroying_;
    if (active && !b.created_) {
        b.created_ = true;
        guarded(b, "onCreated", [&b] { b.onCreated(); });
    }
    // Read after onCreated, since that hook may have disabled or destroyed the behaviour.
    const bool live = b.isActiveAndEnabled();
    if (live && !b.live_) {
        // Set before the hook, so that a refresh caused from inside onEnabled does not run it a
        // second time.
        b.live_ = true;
        guarded(b, "onEnabled", [&b] { b.onEnabled(); });
        if (!b.started_) enqueueStart(b);
    } else if (!live && b.live_) {
        b.live_ = false;
        guarded(b, "onDisabled", [&b] { b.onDisabled(); });
    }
    // Routines end when their object leaves the hierarchy's active part, not when disabled.
    if (!b.object().activeInHierarchy() && !routines_.empty()) stopRoutines(b);
}

void Engine::enqueueStart(Behaviour& b) {
    // Switching a behaviour off and on again before it starts must not queue it twice.
    if (b.inStartQueue_) return;
    b.inStartQueue_ = true;
    startQueue_.push_back(Ref<Behaviour>(b));
}

void Engine::runStarts() {
    if (startQueue_.empty()) return;
    // Starts requested by an onStarted hook land in the now empty startQueue_ and wait for the
    // next frame.
    startPass_.swap(startQueue_);
    for (auto& r : startPass_) {
        Behaviour* b = r.get();
        if (!b) continue;
        // Cleared even if the behaviour is not started now: one that is disabled at this point can
        // queue again when it is next enabled.
        b->inStartQueue_ = false;
        if (!b->started_ && b->live_ && !b->destroying_) {
            b->started_ = true;
            guarded(*b, "onStarted", [b] { b->onStarted(); });
        }
    }
    startPass_.clear();
}

void Engine::beginBuild() { ++buildDepth_; }

void Engine::endBuild() {
    // Builds nest, and only the outermost end goes on. An end without a begin is ignored.
    if (buildDepth_ <= 0 || --buildDepth_ > 0) return;
    std::vector<Ref<Behaviour>> pending;
    // Taken into a local list first, because an onCreated hook may open a build of its own and
    // fill buildPending_ again.
    pending.swap(buildPending_);
    for (auto& r : pending)
        if (Behaviour* b = r.get(); b && !b->created_ && b->object().activeInHierarchy() && !b->destroying_) {
            b->created_ = true;
            guarded(*b, "onCreated", [b] { b->onCreated(); });
        }
    // A second pass, so that the build's waiting behaviours have had their turn at onCreated
    // before onEnabled runs on them.
    for (auto& r : pending)
        if (Behaviour* b = r.get()) refreshBehaviour(*b);
}

void Engine::reportHookFailure(const Behaviour& b, const char* hook, const char* what) {
    // Gives a line such as "Car: Mover.onFrame stopped: bad index".
    logError(b.object().name(), ": ", b.typeName(), ".", hook, " stopped: ", what);
}

// ---- scheduled calls -------------------------------------------------------------------------

void Engine::scheduleCall(Behaviour& owner, std::string_view method, float delay, float interval, bool repeating) {
    // The name is resolved now, so an unknown one is reported when scheduling rather than when
    // due, and the call keeps only the index.
    const int index = owner.findMethod(method);
    if (index < 0) {
        logWarning(owner.object().name(), ": ", owner.typeName(), " has no method '", method, "' to schedule");
        return;
    }
    calls_.push_back({Ref<Behaviour>(owner), index, time_.gameTime + std::max(0.0f, delay),
                      std::max(0.0f, interval), repeating, true});
}

void Engine::cancelCalls(const Behaviour& owner, std::string_view method, bool all) {
    // Calls are only marked dead, since this may run from inside a scheduled call while the list
    // is being walked. The owner is tested before the name, because the index belongs to that
    // owner's methods.
    for (auto& c : calls_)
        if (c.live && c.owner.get() == &owner && (all || owner.methods_[c.method].name == method)) c.live = false;
}

bool Engine::hasCall(const Behaviour& owner, std::string_view method) const {
    // A one-shot call is already marked dead while its method runs, so it does not count there; a
    // repeating one does.
    for (auto& c : calls_)
        if (c.live && c.owner.get() == &owner && owner.methods_[c.method].name == method) return true;
    return false;
}

std::size_t Engine::scheduledCallCount() const {
    std::size_t n = 0;
    for (auto& c : calls_) n += (c.live && c.owner) ? 1 : 0;
    return n;
}

void Engine::runScheduledCalls() {
    // Calls added by a method that runs here wait for the next pass, even with no delay.
    const std::size_t count = calls_.size();
    bool anyDead = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!calls_[i].live) {
            anyDead = true;
            continue;
        }
        Behaviour* owner = calls_[i].owner.get();
        if (!owner || owner->destroying_) {
            calls_[i].live = false;
            anyDead = true;
            continue;
        }
        if (time_.gameTime + kTimeEpsilon < calls_[i].due) continue;
        const int method = calls_[i].method;
        // The due time moves on by the interval, not from now. With an interval of 0.5, a call due
        // at 10 and run at 11.2 is next due at 10.5, so it fires again next frame until it has
        // caught up.
        if (calls_[i].repeating) {
            // At most one firing a frame; a late call keeps its rhythm by catching up next frames.
            calls_[i].due += calls_[i].interval > 0 ? calls_[i].interval : time_.deltaTime;
            // With no interval and time standing still, the due time would not move and the call
            // would fire each frame. This puts it just beyond the tolerance, so it waits until
            // time runs again.
            if (calls_[i].interval <= 0 && time_.deltaTime <= 0) calls_[i].due = time_.gameTime + kTimeEpsilon * 10;
        } else {
            // Marked before the call, so the method can schedule itself again as a separate entry.
            calls_[i].live = false;
            anyDead = true;
        }
        // calls_ may grow inside the call; nothing above is used after it.
        guarded(*owner, owner->methods_[method].name.c_str(), [owner, method] { owner->methods_[method].call(*owner, 0); });
    }
    if (anyDead) std::erase_if(calls_, [](const ScheduledCall& c) { return !c.live; });
}

// ---- routines --------------------------------------------------------------------------------

void Engine::startRoutine(Behaviour& owner, Routine routine) {
    // Ownership of the coroutine frame passes here, so each path that ends the routine has to
    // destroy the handle.
    Routine::Handle h = routine.release();
    if (!h) return;
    h.promise().engine = this;
    RoutineEntry entry{Ref<Behaviour>(owner), h};
    entry.handle.resume();
    // A routine that ends without waiting never enters the list.
    if (h.done()) {
        if (h.promise().error) {
            try {
                std::rethrow_exception(h.promise().error);
            } catch (const std::exception& e) {
                reportHookFailure(owner, "routine", e.what());
            }
        }
        h.destroy();
        return;
    }
    routines_.push_back(entry);
}

void Engine::stopRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r.handle && r.owner.get() == &owner) {
            // A routine cannot be destroyed while it runs: the routine pass does it after.
            if (r.handle == runningRoutine_)
                runningRoutineStopped_ = true;
            else
                r.handle.destroy();
            // The slot is emptied, not erased, because runRoutines() may be walking the list. It
            // works on a copy of the entry, so it can still destroy the running routine's handle.
            r.handle = {};
        }
}

std::size_t Engine::routineCount() const {
    std::size_t n = 0;
    for (auto& r : routines_) n += r.handle ? 1 : 0;
    return n;
}

bool Engine::resumeRoutine(RoutineEntry& r) {
    Behaviour* owner = r.owner.get();
    // Returning false tells runRoutines() to destroy the routine; true keeps it, whether it ran or
    // is still waiting.
    if (!owner || owner->destroying_ || !owner->object().activeInHierarchy()) return false;
    auto& p = r.handle.promise();
    bool ready = false;
    switch (p.wait) {
        case Routine::WaitKind::None: ready = true; break;
        // A wait recorded in frame 100 is over in frame 101 at the earliest.
        case Routine::WaitKind::Frame: ready = time_.frameCount > p.afterFrame; break;
        case Routine::WaitKind::Seconds: ready = time_.gameTime + kTimeEpsilon >= p.dueGameTime; break;
        case Routine::WaitKind::Until: {
            try {
                // A missing condition counts as not ready. One that throws ends the routine.
                ready = p.condition && p.condition();
            } catch (const std::exception& e) {
                reportHookFailure(*owner, "routine", e.what());
                return false;
            }
            break;
        }
    }
    if (!ready) return true;
    // Cleared before resuming, so that the old wait is not left in force and the routine's next
    // wait can set its own.
    p.wait = Routine::WaitKind::None;
    r.handle.resume();
    if (!r.handle.done()) return true;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            reportHookFailure(*owner, "routine", e.what());
        }
    }
    return false;
}

void Engine::runRoutines() {
    // Routines added during the pass have already run up to their first wait, and are next looked
    // at in the following frame.
    const std::size_t count = routines_.size();
    bool anyDead = false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!routines_[i].handle) {
            anyDead = true;
            continue;
        }
        RoutineEntry entry = routines_[i];  // the vector may grow while the routine runs
        runningRoutine_ = entry.handle;
        runningRoutineStopped_ = false;
        const bool keep = resumeRoutine(entry);
        runningRoutine_ = {};
        // The routine is suspended or finished again by now, so destroying it is allowed,
        // including when it stopped itself.
        if (!keep || runningRoutineStopped_) {
            entry.handle.destroy();
            routines_[i].handle = {};
            anyDead = true;
        }
    }
    if (anyDead) std::erase_if(routines_, [](const RoutineEntry& r) { return !r.handle; });
}

// ---- templates -------------------------------------------------------------------------------

SceneObject& Engine::instantiate(const Template& t) {
    return build([&]() -> SceneObject& {
        SceneObject& root = t.build(*this);
        // Kept as a plain pointer for instantiateCopy(), so the template must outlive the object.
        root.template_ = &t;
        return root;
    });
}

SceneObject& Engine::instantiate(const Template& t, Vec3 position, Quat rotation) {
    return build([&]() -> SceneObject& {
        SceneObject& root = t.build(*this);
        root.template_ = &t;
        // Placed inside the build, so onCreated, which waits for the build's end, already sees the
        // final position and rotation.
        root.setPosition(position);
        root.setRotation(rotation);
        return root;
    });
}

SceneObject* Engine::instantiateCopy(const SceneObject& original) {
    if (!original.template_) {
        logError("Cannot copy '", original.name(), "': it was not made from a template");
        return nullptr;
    }
    // Builds afresh from the template: only position and rotation come from the original, not
    // changes made to it since.
    return &instantiate(*original.template_, original.position(), original.rotation());
}

// ---- scenes ----------------------------------------------------------------------------------

bool Engine::loadScene(std::string_view name) {
    if (!scenes_.find(name)) {
        logError("Scene '", name, "' couldn't be loaded: it is not registered");
        return false;
    }
    // Only noted here and applied at the start of the next step, so the caller's objects live
    // through this frame. A later request replaces an earlier one.
    pendingScene_ = std::string(name);
    return true;
}

std::shared_ptr<const SceneLoad> Engine::loadSceneInBackground(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->name_ = std::string(name);
    if (!scenes_.find(name)) {
        logError("Scene '", name, "' couldn't be loaded: it is not registered");
        load->failed_ = true;
        // A failed load is also done, so code that waits for done does not wait for ever.
        load->done_ = true;
        return load;
    }
    // One background load is tracked at a time; a new one takes its place.
    backgroundLoad_ = load;
    backgroundStep_ = 0;
    backgroundReady_ = false;
    return load;
}

bool Engine::loadSceneNow(std::string_view name) {
    const SceneDefinition* d = scenes_.find(name);
    if (!d) {
        logError("Scene '", name, "' couldn't be loaded: it is not registered");
        return false;
    }
    Engine* saved = g_current;
    g_current = this;
    for (auto& step : d->prepare) step(*this);
    // The old scene is destroyed before this returns, including the caller's own object unless its
    // root survives scene loads.
    replaceScene(std::string(name), *d);
    g_current = saved ? saved : this;
    return true;
}

void Engine::applyPendingSceneLoad() {
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        // Cleared before the new scene is built, so a scene requested during the build stays
        // pending for the next step. A direct load also drops the background one.
        pendingScene_.clear();
        backgroundLoad_.reset();
        if (const SceneDefinition* d = scenes_.find(name)) {
            for (auto& step : d->prepare) step(*this);
            replaceScene(name, *d);
        }
        return;
    }
    if (!backgroundLoad_) return;
    const SceneDefinition* d = scenes_.find(backgroundLoad_->name_);
    if (!d) {
        backgroundLoad_.reset();
        return;
    }
    if (backgroundReady_) {
        // Moved out first, so that the new scene may start a background load of its own while it
        // is built.
        auto load = std::move(backgroundLoad_);
        backgroundLoad_.reset();
        replaceScene(load->name_, *d);
        return;
    }
    // With two prepare steps the total is 3: progress reads 1/3, 2/3, then 1, one frame each, and
    // the scene is replaced in the fourth frame. The handle thus reports done for a frame before
    // the change.
    const std::size_t total = std::max(d->prepare.size(), kMinimumLoadFrames);
    if (backgroundStep_ < d->prepare.size()) d->prepare[backgroundStep_](*this);
    ++backgroundStep_;
    backgroundLoad_->progress_ = float(backgroundStep_) / float(total);
    if (backgroundStep_ >= total) {
        backgroundLoad_->progress_ = 1;
        backgroundLoad_->done_ = true;
        backgroundReady_ = true;
    }
}

void Engine::replaceScene(const std::string& name, const SceneDefinition& definition) {
    for (auto& o : objects_)
        if (o && !o->parent_ && !o->survivesSceneLoad_) destroy(*o);
    // Frees the old scene, running its last hooks, before the modules are told and while
    // sceneName_ still holds the old name.
    flushDestroys();
    for (std::size_t i = 0; i < modules_.size(); ++i) modules_[i]->sceneReplaced(*this);
    sceneName_ = name;
    beginBuild();
    try {
        definition.build(*this);
    } catch (const std::exception& e) {
        logError("Scene '", name, "' failed to build: ", e.what());
    }
    // Reached after a reported failure too, so the build depth returns to balance and the objects
    // made so far get their hooks.
    endBuild();
}

}  // namespace vt
