#pragma once
// The engine: owns the scene objects, the clock, the random source, scheduled calls, routines,
// templates, scenes and the modules (physics, tweens, audio, input, interface, drawing) that
// plug into the frame.
//
// One frame (step), in this order:
//   1. pending scene load (an immediate load, or one step of a background load)
//   2. clock: the frame's real and scaled time
//   3. input (modules' beginFrame)
//   4. onStarted for behaviours enabled since the last frame
//   5. physics (modules' physicsStep): move rigid bodies, find contacts, send enter/exit
//   6. onFrame of every active and enabled behaviour
//   7. due scheduled calls, then routines
//   8. tweens (modules' tweenStep)
//   9. onAfterFrame
//  10. visibility (modules' visibilityStep)
//  11. deferred destroys
//  12. draw (modules' draw), then modules' endFrame
// Lists are never changed while walked: whatever a pass creates, schedules or subscribes takes
// part from the next pass. Everything runs on the thread that calls step().
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/core/time.h"

namespace vt {

class Engine;

// A piece of the engine that takes part in the frame. Each stage hook runs once per frame in the
// order above; within a stage, modules run in the order they were created.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void beginFrame(Engine&) {}
    virtual void physicsStep(Engine&) {}
    virtual void tweenStep(Engine&) {}
    virtual void visibilityStep(Engine&) {}
    virtual void draw(Engine&) {}
    virtual void endFrame(Engine&) {}
    // The scene was replaced (after the old objects are gone, before the new scene is built).
    virtual void sceneReplaced(Engine&) {}
};

namespace detail {
int nextModuleTypeId();
template <class M>
int moduleTypeId() {
    static const int id = nextModuleTypeId();
    return id;
}
}  // namespace detail

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine running the current frame (or the most recently created one).
    static Engine& current();
    static Engine* currentOrNull();

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }

    // Advances one frame by realDeltaSeconds of real time (see the order above).
    void step(float realDeltaSeconds);

    // Objects. Created active at the origin; lifecycle hooks of behaviours added later run at once
    // (or at the end of the enclosing build).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Deferred to the end of the frame; children go with their parent; disable runs first.
    void destroy(SceneObject& object);
    void destroy(SceneObject& object, float delaySeconds);
    void destroy(Component& component);
    // The first object active in the hierarchy with exactly this name, or null.
    SceneObject* findActive(std::string_view name) const;
    // The first behaviour of type T on an active object in the loaded scenes, or null.
    template <class T>
    T* findBehaviour() const {
        for (Behaviour* b : behaviours_)
            if (b && !b->isBeingDestroyed() && b->object().activeInHierarchy())
                if (auto* t = detail::castComponent<T>(b)) return t;
        return nullptr;
    }
    std::size_t objectCount() const { return liveObjects_; }
    // Objects created and destroyed since the engine began (benchmarks tell quiet frames by them).
    uint64_t objectsCreated() const { return objectsCreated_; }
    uint64_t objectsDestroyed() const { return objectsDestroyed_; }
    // All live objects, in creation order. Entries may be null: holes left by destroyed objects
    // are closed up at the end of a frame once they are a quarter of the list.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // Builds: lifecycle hooks of everything created inside run after the outermost build ends,
    // all onCreated first, then all onEnabled, so builders can set designer values freely.
    void beginBuild();
    void endBuild();
    template <class F>
    decltype(auto) build(F&& f) {
        beginBuild();
        struct End { Engine* e; ~End() { e->endBuild(); } } end{this};
        return f();
    }

    // Templates.
    TemplateLibrary& templates() { return templates_; }
    SceneObject& instantiate(const Template& t);
    SceneObject& instantiate(const Template& t, Vec3 position, Quat rotation);
    // A copy of an object, rebuilt from the template it came from. Null (and a log line) for an
    // object that came from no template.
    SceneObject* instantiateCopy(const SceneObject& original);

    // Scenes.
    SceneRegistry& scenes() { return scenes_; }
    bool loadScene(std::string_view name);
    std::shared_ptr<const SceneLoad> loadSceneInBackground(std::string_view name);
    const std::string& sceneName() const { return sceneName_; }
    // Builds a scene now, outside the frame (hosts and tests start this way).
    bool loadSceneNow(std::string_view name);

    // Modules, created on first use.
    template <class M>
    M& module() {
        const int id = detail::moduleTypeId<M>();
        if (id >= int(moduleSlots_.size())) moduleSlots_.resize(id + 1, nullptr);
        if (!moduleSlots_[id]) {
            auto owned = std::make_unique<M>(*this);
            moduleSlots_[id] = owned.get();
            modules_.push_back(std::move(owned));
        }
        return static_cast<M&>(*moduleSlots_[id]);
    }
    template <class M>
    M* findModule() const {
        const int id = detail::moduleTypeId<M>();
        return id < int(moduleSlots_.size()) ? static_cast<M*>(moduleSlots_[id]) : nullptr;
    }

    // Runs a hook and turns a missing reference (or any other exception) into a log line naming
    // the object and the hook; the frame goes on.
    template <class F>
    void guarded(const Behaviour& b, const char* hook, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportHookFailure(b, hook, e.what());
        }
    }

    // For Behaviour's own API.
    void scheduleCall(Behaviour& owner, std::string_view method, float delay, float interval, bool repeating);
    void cancelCalls(const Behaviour& owner, std::string_view method, bool all);
    bool hasCall(const Behaviour& owner, std::string_view method) const;
    void startRoutine(Behaviour& owner, Routine routine);
    void stopRoutines(const Behaviour& owner);
    std::size_t scheduledCallCount() const;
    std::size_t routineCount() const;

private:
    friend class SceneObject;
    friend class Component;
    friend class Behaviour;

    struct ScheduledCall {
        Ref<Behaviour> owner;
        int method;
        double due;
        double interval;
        bool repeating;
        bool live;
    };
    struct RoutineEntry {
        Ref<Behaviour> owner;
        Routine::Handle handle;
    };
    struct DelayedDestroy {
        Ref<SceneObject> target;
        double due;
    };

    void registerObject(SceneObject& object);
    void renameObject(SceneObject& object, std::string name);
    void unindexName(SceneObject& object);
    void behaviourAttached(Behaviour& b, unsigned char frameHooks);
    void unlistBehaviour(Behaviour& b);
    void refreshBehaviour(Behaviour& b);
    void enqueueStart(Behaviour& b);
    void runStarts();
    void runScheduledCalls();
    void runRoutines();
    bool resumeRoutine(RoutineEntry& r);
    void flushDestroys();
    void destroyNow(SceneObject& object);
    void drainComponentDestroys();
    void destroyComponentNow(Component& component);
    void compactLists();
    void applyPendingSceneLoad();
    void replaceScene(const std::string& name, const SceneDefinition& definition);
    void reportHookFailure(const Behaviour& b, const char* hook, const char* what);

    Time time_;
    Random random_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::size_t liveObjects_ = 0;
    // Live objects by name, each list in creation order, so findActive reads only the objects
    // that carry the name instead of walking every object. An object that goes leaves a hole
    // (found by its creation number), and a list is closed up once it is half holes, so a scene
    // of many same-named objects is torn down in linear time.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Named {
        uint64_t creation;
        SceneObject* object;  // null: a hole
    };
    struct NameList {
        std::vector<Named> entries;
        std::size_t holes = 0;
    };
    std::unordered_map<std::string, NameList, NameHash, std::equal_to<>> byName_;
    uint64_t objectsCreated_ = 0;
    uint64_t objectsDestroyed_ = 0;
    std::vector<Behaviour*> behaviours_;
    // The behaviours whose type has onFrame / onAfterFrame of its own, in creation order.
    std::vector<Behaviour*> frameList_;
    std::vector<Behaviour*> afterFrameList_;
    std::vector<Ref<Behaviour>> startQueue_;
    std::vector<Ref<Behaviour>> startPass_;
    std::vector<ScheduledCall> calls_;
    std::vector<RoutineEntry> routines_;
    Routine::Handle runningRoutine_;
    bool runningRoutineStopped_ = false;
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<SceneObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    bool listsDirty_ = false;
    // Nulls in objects_ and behaviours_ since they were last closed up.
    std::size_t objectHoles_ = 0;
    std::size_t behaviourHoles_ = 0;

    int buildDepth_ = 0;
    std::vector<Ref<Behaviour>> buildPending_;

    TemplateLibrary templates_;
    SceneRegistry scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> backgroundLoad_;
    std::size_t backgroundStep_ = 0;
    bool backgroundReady_ = false;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleSlots_;
    Engine* previous_ = nullptr;
};

// Shorthand for the running engine.
inline Engine& engine() { return Engine::current(); }

}  // namespace vt
