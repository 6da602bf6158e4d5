// "No longer visible to any camera": once per transition, only when no camera still sees the
// renderer, never for one never seen, and the rules for switching things off.
#include <gtest/gtest.h>

#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace vt {
namespace {

// Counts the events and can run a handler on each. The count goes up first, so a handler already
// sees the new total.
struct Watcher : Behaviour {
    int told = 0;
    std::function<void(Watcher&)> then;
    void onNoLongerVisible() override {
        ++told;
        // An empty std::function throws when called, hence the check. The handler may destroy this
        // watcher's object, so nothing here touches the watcher afterwards.
        if (then) then(*this);
    }
};

// Twenty units ahead of the front camera, which stays at the origin looking along +z. The side
// camera stands at x = 100 facing away, so only the front one sees this point.
constexpr Vec3 kInView{0, 0, 20};
constexpr Vec3 kOutOfView{0, 0, -50};  // behind both cameras below

class Visibility : public ::testing::Test {
protected:
    Visibility() {
        front = &engine.createObject("front camera").add<Camera>();
        SceneObject& sideObject = engine.createObject("side camera");
        sideObject.setPosition({100, 0, 20});
        sideObject.setEulerAngles({0, 90, 0});  // looks along +x, away from the road
        side = &sideObject.add<Camera>();
    }
    // Plain pointers into objects the engine owns. They must not be used once the object has been
    // destroyed.
    struct Thing {
        SceneObject* object;
        Renderer* renderer;
        Watcher* watcher;
    };
    // The new thing counts as unseen until a frame has run, so tests that expect a leaving event
    // call frame() first.
    Thing make(Vec3 at) {
        SceneObject& o = engine.createObject("thing");
        o.setPosition(at);
        Renderer& r = o.add<Renderer>(engine.module<RenderWorld>().meshes().find("box"), nullptr);
        Watcher& w = o.add<Watcher>();
        return {&o, &r, &w};
    }
    // One engine step judges visibility once and sends the events, so counts can be read as soon
    // as it returns.
    void frame() { engine.step(1.0f / 60); }

    Engine engine;
    Camera* front;
    Camera* side;
};

TEST_F(Visibility, ToldOncePerLeavingAndOnlyWhenNoCameraSees) {
    Thing t = make(kInView);
    struct Step {
        const char* what;
        Vec3 position;
        // A running total since the first step, because one thing goes through the whole table and
        // the order of the rows matters.
        int toldSoFar;
        bool visible;
    };
    // At x = 110 the thing is 10 ahead of the side camera, so it becomes visible without an event.
    // The last row moves it back before the front camera in the same frame that the side one loses
    // it, so the total stays at 2.
    const Step steps[] = {
        {"in view", kInView, 0, true},
        {"leaves the view", kOutOfView, 1, false},
        {"stays out", kOutOfView, 1, false},
        {"stays out, another frame", kOutOfView, 1, false},
        {"seen again", kInView, 1, true},
        {"leaves again", kOutOfView, 2, false},
        {"the side camera sees it", {110, 0, 20}, 2, true},
        {"from one camera's view to the other's", {0, 0, 20}, 2, true},
    };
    for (const Step& s : steps) {
        t.object->setPosition(s.position);
        frame();
        EXPECT_EQ(t.watcher->told, s.toldSoFar) << s.what;
        EXPECT_EQ(t.renderer->isVisible(), s.visible) << s.what;
    }
}

TEST_F(Visibility, AnotherCameraStillSeeingItHoldsTheEventBack) {
    // Seen by both cameras at once: in front of the front one, ahead of the side one.
    side->object().setPosition({-100, 0, 20});
    Thing t = make(kInView);
    frame();
    side->object().setPosition({100, 0, 20});  // the side camera now looks away
    frame();
    EXPECT_EQ(t.watcher->told, 0) << "the front camera still sees it";
    front->setEnabled(false);
    frame();
    EXPECT_EQ(t.watcher->told, 1) << "a disabled camera sees nothing";
    // It has to be seen again before it can leave a second time, so the camera comes back for one
    // frame before its object is switched off.
    front->setEnabled(true);
    frame();
    front->object().setActive(false);
    frame();
    EXPECT_EQ(t.watcher->told, 2) << "nor does a camera on an inactive object";
}

TEST_F(Visibility, NeverSeenNeverTold) {
    Thing t = make(kOutOfView);
    // Behind the camera, further behind, and far above: moving about out of view is not a
    // transition.
    for (Vec3 p : {kOutOfView, Vec3(0, 0, -80), Vec3(0, 500, 0)}) {
        t.object->setPosition(p);
        frame();
    }
    t.renderer->setEnabled(false);
    frame();
    Thing noMesh = make(kInView);
    // The mesh goes before the first frame, so standing in view never counts as being seen, and
    // moving away later is not leaving.
    noMesh.renderer->setMesh(nullptr);
    frame();
    noMesh.object->setPosition(kOutOfView);
    frame();
    EXPECT_EQ(t.watcher->told, 0);
    EXPECT_EQ(noMesh.watcher->told, 0) << "without a mesh there is nothing to see";
}

TEST_F(Visibility, SwitchingOffTheRendererLeavesTheView) {
    struct Case {
        const char* what;
        std::function<void(Thing&)> act;
        int told;
    };
    const Case cases[] = {
        {"renderer disabled: counts as leaving", [](Thing& t) { t.renderer->setEnabled(false); }, 1},
        {"disabled and enabled again within the frame: nothing", [](Thing& t) {
             t.renderer->setEnabled(false);
             t.renderer->setEnabled(true);
         }, 0},
        {"object deactivated: its behaviours are off, nothing sent", [](Thing& t) { t.object->setActive(false); }, 0},
        {"watcher disabled: it does not hear", [](Thing& t) {
             t.watcher->setEnabled(false);
             t.object->setPosition(kOutOfView);
         }, 0},
    };
    for (const Case& c : cases) {
        Thing t = make(kInView);
        // The thing must be seen once before the action, or no case could send an event and the
        // zeros would prove nothing.
        frame();
        c.act(t);
        frame();
        // The second frame catches an event that comes late or is sent twice.
        frame();
        EXPECT_EQ(t.watcher->told, c.told) << c.what;
        // Each case makes its own thing, so the old one is removed before the next begins.
        engine.destroy(*t.object);
        frame();
    }
}

TEST_F(Visibility, ReactivatedObjectMustBeSeenAgainFirst) {
    Thing t = make(kInView);
    frame();
    t.object->setActive(false);
    frame();
    // Moved while inactive, so it wakes up out of view. Switching off has cleared its having been
    // seen; otherwise this frame would report a leaving.
    t.object->setPosition(kOutOfView);
    t.object->setActive(true);
    frame();
    EXPECT_EQ(t.watcher->told, 0);
    t.object->setPosition(kInView);
    frame();
    t.object->setPosition(kOutOfView);
    frame();
    EXPECT_EQ(t.watcher->told, 1);
}

TEST_F(Visibility, DestroyedWhileSeenIsNotTold) {
    Thing t = make(kInView);
    Thing other = make(kInView);
    frame();
    engine.destroy(*t.object);
    // The other thing leaves in the very frame that follows the destruction, so a stale entry for
    // the first must not stop its event. The first watcher is gone and cannot be read.
    other.object->setPosition(kOutOfView);
    frame();
    EXPECT_EQ(other.watcher->told, 1) << "the other one still hears";
}

TEST_F(Visibility, HandlersMayDestroyAndCreate) {
    // The stray-ball pattern: on leaving, put a fresh copy back and remove yourself.
    Thing t = make(kInView);
    // Two leave in the same frame, so the second handler runs after the first has already added a
    // renderer and destroyed its own object.
    Thing second = make(kInView);
    int copies = 0;
    auto respawn = [&](Watcher& w) {
        ++copies;
        make(kOutOfView);  // a new renderer, never seen: it must stay quiet
        engine.destroy(w.object());
    };
    t.watcher->then = respawn;
    // Each watcher holds its own copy of the lambda, but both copies refer to the same counter.
    second.watcher->then = respawn;
    frame();
    t.object->setPosition(kOutOfView);
    second.object->setPosition(kOutOfView);
    frame();
    EXPECT_EQ(copies, 2);
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(copies, 2) << "the copies were never seen, so they never leave";
    // Two originals plus two copies minus the two destroyed leaves 2.
    EXPECT_EQ(engine.module<RenderWorld>().renderers().size(), 2u) << "the removed renderers left the list";
}

TEST_F(Visibility, OnlyActiveEnabledBehavioursOfTheObjectHear) {
    Thing t = make(kInView);
    Watcher& second = t.object->add<Watcher>();
    Watcher& off = t.object->add<Watcher>();
    off.setEnabled(false);
    // Has no renderer and belongs to another object, so an event sent to every watcher instead of
    // the object's own would show here.
    Watcher& elsewhere = engine.createObject("elsewhere").add<Watcher>();
    frame();
    t.object->setPosition(kOutOfView);
    frame();
    EXPECT_EQ(t.watcher->told, 1);
    EXPECT_EQ(second.told, 1);
    EXPECT_EQ(off.told, 0);
    EXPECT_EQ(elsewhere.told, 0);
}

// A backend that draws (and so needs every renderer judged), beside the null one.
struct DrawingBackend : RenderBackend {
    std::size_t renderersSeen = 0;
    void draw(Engine&, const FrameView& frame) override { renderersSeen = frame.renderers.size(); }
};

// Headless, renderers nobody listens to are left unjudged; the calls must not change for that.
TEST_F(Visibility, TheSameCallsWhetherOrNotTheBackendDraws) {
    for (const bool drawing : {false, true}) {
        const char* backend = drawing ? "drawing backend" : "null backend";
        // A separate engine for each pass, so the fixture's cameras and objects play no part and
        // both passes start alike.
        Engine e;
        e.createObject("camera").add<Camera>();
        DrawingBackend* drawer = nullptr;
        if (drawing) {
            auto owned = std::make_unique<DrawingBackend>();
            // Taken before the move, after which the world owns the backend. It stays null in the
            // headless pass, and the check on the count below is skipped.
            drawer = owned.get();
            e.module<RenderWorld>().setBackend(std::move(owned));
        }
        auto box = e.module<RenderWorld>().meshes().find("box");
        SceneObject& heard = e.createObject("heard");
        heard.setPosition(kInView);
        Renderer& heardRenderer = heard.add<Renderer>(box, nullptr);
        Watcher& watcher = heard.add<Watcher>();
        SceneObject& quiet = e.createObject("quiet");
        quiet.setPosition(kInView);
        Renderer& quietRenderer = quiet.add<Renderer>(box, nullptr);
        // A renderer on a child hears nothing of its parent's behaviours.
        SceneObject& part = e.createObject("part", &heard);
        part.add<Renderer>(box, nullptr);
        const auto step = [&e] { e.step(1.0f / 60); };

        step();
        EXPECT_TRUE(heardRenderer.isVisible()) << backend;
        // With the null backend and no listener the renderer is not judged, so it reads as not
        // visible although it stands in view.
        EXPECT_EQ(quietRenderer.isVisible(), drawing) << backend << ": judged only when something draws";
        if (drawer) {
            // The heard, quiet and child renderers are all in view, so all three reach the drawer.
            EXPECT_EQ(drawer->renderersSeen, 3u);
        }

        // Given its first listener while in view: it must be seen with it before it can send.
        Watcher& late = quiet.add<Watcher>();
        quiet.setPosition(kOutOfView);
        step();
        // The drawing backend had already judged it visible, but that was before the listener
        // came. Counting that sighting would give 1 here and 0 headless.
        EXPECT_EQ(late.told, 0) << backend;
        quiet.setPosition(kInView);
        step();
        EXPECT_TRUE(quietRenderer.isVisible()) << backend << ": judged once it has a listener";
        quiet.setPosition(kOutOfView);
        step();
        EXPECT_EQ(late.told, 1) << backend;

        heard.setPosition(kOutOfView);
        step();
        // The child moves along with its parent and leaves in the same frame, so passing its event
        // up would make this 2.
        EXPECT_EQ(watcher.told, 1) << backend << ": told for its own renderer, not its child's";
    }
}

}  // namespace
}  // namespace vt
