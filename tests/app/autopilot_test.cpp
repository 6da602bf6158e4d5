// The autopilot's taps on the menus' 3D buttons, on a scene of its own: where a player would tap
// a button (and when nothing lets it), and when the taps come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/autopilot.h"
#include "content/process_state.h"
#include "platform/core/behaviour.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/render_world.h"
#include "ride/coinControl.h"
#include "ride/trafficCar.h"

namespace velotrax::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What a panel's input poll would see: the frames in which the pointer went down and up, and where.
struct PointerLog : vt::Behaviour {
    struct Event {
        long long frame;
        bool down;
        vt::Vec2 at;
    };
    std::vector<Event> events;
    long long frame = 0;
    void onFrame() override {
        ++frame;
        const vt::Input& in = engine().module<vt::Input>();
        if (in.pointerWentDown()) events.push_back({frame, true, in.pointerPosition()});
        if (in.pointerWentUp()) events.push_back({frame, false, in.pointerPosition()});
    }
};

class ButtonTaps : public ::testing::Test {
protected:
    ButtonTaps() {
        content::resetProcessState();
        engine.module<vt::RenderWorld>().setScreenSize(640, 1136);
        // The pilot taps only in the menu scene.
        engine.scenes().add("MainMenu", [this](vt::Engine&) {
            camera = cameraAt("MenuCamera", {0, 0, 0});
            log = &engine.createObject("Log").add<PointerLog>();
        });
        engine.loadSceneNow("MainMenu");
    }
    ~ButtonTaps() override { content::resetProcessState(); }
    vt::Camera* cameraAt(std::string name, vt::Vec3 at) {
        vt::SceneObject& eye = engine.createObject(std::move(name));
        eye.setPosition(at);
        auto* c = &eye.add<vt::Camera>();
        c->orthographic = true;
        c->orthographicSize = 5;
        return c;
    }
    // A 1 x 1 box collider on the menu plane, 10 units in front of the camera.
    vt::SceneObject& button(std::string name, vt::Vec3 at, vt::SceneObject* parent = nullptr) {
        vt::SceneObject* b = nullptr;
        engine.build([&] {
            b = &engine.createObject(std::move(name), parent);
            b->setPosition(at);
            b->add<vt::BoxCollider>();
        });
        return *b;
    }
    vt::Vec2 seen(const vt::Camera& c, vt::Vec3 world) const { return vt::Vec2(c.worldToScreenPoint(world)); }
    void frames(int n, Autopilot& pilot) {
        for (int i = 0; i < n; ++i) {
            pilot.playMenus(engine);
            engine.step(kFrame);
        }
    }

    vt::Engine engine;
    vt::Camera* camera = nullptr;
    PointerLog* log = nullptr;
};

TEST_F(ButtonTaps, TheTapPointIsTheCollidersCentreOnScreenWhenNothingCoversIt) {
    vt::SceneObject& play = button("Play", {1, 2, 10});
    // The collider's own centre, off the object's origin and scaled with it.
    play.setLocalScale({2, 2, 1});
    play.get<vt::BoxCollider>()->setCentre({0.5f, 0, 0});
    const auto point = buttonScreenPoint(engine, "Play");
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, seen(*camera, {2, 2, 10}).x, 0.01f);
    EXPECT_NEAR(point->y, seen(*camera, {2, 2, 10}).y, 0.01f);

    // A button not there, or with nothing a pick could hit, has no tap point.
    EXPECT_FALSE(buttonScreenPoint(engine, "Store"));
    play.get<vt::BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(buttonScreenPoint(engine, "Play"));
    play.get<vt::BoxCollider>()->setEnabled(true);
    play.setActive(false);
    EXPECT_FALSE(buttonScreenPoint(engine, "Play"));
    play.setActive(true);

    // Covered by a nearer collider: a player's tap would land on that one.
    vt::SceneObject& cover = button("Glass", {2, 2, 5});
    EXPECT_FALSE(buttonScreenPoint(engine, "Play"));
    cover.setActive(false);
    // Out of the camera's view: behind it, or beyond the picture's edge.
    play.setPosition({1, 2, -10});
    EXPECT_FALSE(buttonScreenPoint(engine, "Play"));
    play.setPosition({40, 2, 10});
    EXPECT_FALSE(buttonScreenPoint(engine, "Play"));
}

TEST_F(ButtonTaps, AnotherCameraThatShowsTheButtonUncoveredServes) {
    // The panel's own camera sees the button behind a cover; a second camera off to the side sees
    // it in the clear, through its own picture.
    vt::Camera* side = nullptr;
    engine.build([&] { side = cameraAt("SideCamera", {100, 0, 0}); });
    button("Play", {100, 0, 10});
    button("Cover", {100, 0, 5});
    camera->object().setPosition({100, 0, 0});
    side->object().setPosition({100.5f, 0, 6});  // in front of the cover
    const auto point = buttonScreenPoint(engine, "Play", camera);
    ASSERT_TRUE(point);
    EXPECT_NEAR(point->x, seen(*side, {100, 0, 10}).x, 0.01f);
    side->setEnabled(false);
    EXPECT_FALSE(buttonScreenPoint(engine, "Play", camera));
}

TEST_F(ButtonTaps, APanelIsTappedAfterAMomentAndTappedAgainWhenNothingChanged) {
    vt::SceneObject& play = button("Play", {0, 1, 10});
    Autopilot pilot;
    frames(29, pilot);
    EXPECT_TRUE(log->events.empty()) << "a player looks at a new panel first";
    frames(10, pilot);
    ASSERT_EQ(log->events.size(), 2u);
    EXPECT_TRUE(log->events[0].down);
    EXPECT_FALSE(log->events[1].down);
    EXPECT_GT(log->events[1].frame, log->events[0].frame) << "the finger rests a moment";
    EXPECT_NEAR(log->events[0].at.x, seen(*camera, play.position()).x, 0.01f);
    EXPECT_NEAR(log->events[1].at.y, seen(*camera, play.position()).y, 0.01f);
    EXPECT_EQ(pilot.taps(), std::vector<std::string>{"Play"});

    // The main menu is still up (the tap went nowhere): the same tap once more, a moment later.
    frames(40, pilot);
    ASSERT_EQ(log->events.size(), 4u);
    EXPECT_GE(log->events[2].frame - log->events[1].frame, 30);

    // A covered button is not tapped; the pilot waits for it.
    button("Glass", {0, 1, 5});
    const std::size_t before = log->events.size();
    frames(90, pilot);
    EXPECT_EQ(log->events.size(), before);
}

TEST_F(ButtonTaps, ANewPanelGetsItsOwnMomentBeforeItsTap) {
    vt::SceneObject* menu = nullptr;
    vt::SceneObject* popup = nullptr;
    engine.build([&] {
        menu = &engine.createObject("menu");
        popup = &engine.createObject("popup");
    });
    button("Play", {0, 1, 10}, menu);
    button("YES", {0, -1, 10}, popup);
    button("NO", {1, -1, 10}, popup);
    popup->setActive(false);
    Autopilot pilot;
    frames(40, pilot);
    ASSERT_EQ(pilot.taps(), std::vector<std::string>{"Play"});
    // The tap opened the popup over the menu (as "buyBIKE" would).
    menu->setActive(false);
    popup->setActive(true);
    const long long opened = log->frame;
    frames(60, pilot);
    ASSERT_EQ(pilot.taps(), (std::vector<std::string>{"Play", "YES"}));
    EXPECT_GE(log->events[2].frame - opened, 30);
    EXPECT_NEAR(log->events[2].at.y, seen(*camera, {0, -1, 10}).y, 0.01f);
}

// On the road: the pilot steers for the clear side of the traffic ahead and for coins, and keeps
// seeing what is on the road while vehicles and coin groups come and go (the newest object it saw
// gone, or still there with new ones after it).
class RoadPilot : public ::testing::Test {
protected:
    RoadPilot() { content::resetProcessState(); }  // the bike at the origin
    ~RoadPilot() override { content::resetProcessState(); }

    vt::Ref<vt::SceneObject> vehicle(float x, float z) {
        return engine.build([&]() -> vt::SceneObject& {
            vt::SceneObject& car = engine.createObject("car");
            car.setPosition({x, 0, z});
            car.add<vt::BoxCollider>().setSize({2, 2, 4});
            car.add<trafficCar>();
            engine.createObject("wheel", &car);
            return car;
        });
    }
    vt::Ref<vt::SceneObject> coins(float x, float z, int count) {
        return engine.build([&]() -> vt::SceneObject& {
            vt::SceneObject& group = engine.createObject("coins");
            group.setPosition({x, 1, z});
            for (int i = 0; i < count; ++i) {
                vt::SceneObject& coin = engine.createObject("Coin", &group);
                coin.setLocalPosition({0, 0, 3.0f * float(i)});
                coin.add<coinControl>();
            }
            engine.createObject("Shadow", &group);
            return group;
        });
    }
    void remove(std::initializer_list<vt::Ref<vt::SceneObject>> gone) {
        for (const auto& o : gone) engine.destroy(*o);
        engine.step(kFrame);
    }
    // Where the pilot steers after a few frames: -1 left, +1 right, 0 straight on.
    int steering() {
        for (int i = 0; i < 3; ++i) {
            pilot.drive(engine);
            engine.step(kFrame);
        }
        return pilot.lastTilt() > 0.05f ? 1 : pilot.lastTilt() < -0.05f ? -1 : 0;
    }

    vt::Engine engine;
    Autopilot pilot;
};

TEST_F(RoadPilot, SteersForTheClearSideAndTheCoinsAsTheyComeAndGo) {
    auto a = vehicle(0, 15), b = vehicle(-3, 15);
    EXPECT_EQ(steering(), 1);
    // Both gone, the newest object seen among them; the next pair blocks the other side.
    remove({a, b});
    auto c = vehicle(0, 15), d = vehicle(3, 15);
    EXPECT_EQ(steering(), -1);
    // Something unrelated made last stays; new vehicles come after it.
    engine.createObject("scenery");
    EXPECT_EQ(steering(), -1);
    remove({c, d});
    auto e = vehicle(0, 15), f = vehicle(-3, 15);
    EXPECT_EQ(steering(), 1);
    // No traffic: coins to the left pull it over, and a vehicle coming into their lane keeps it
    // where it is.
    remove({e, f});
    coins(-4, 5, 4);
    EXPECT_EQ(steering(), -1);
    vehicle(-4, 12);
    EXPECT_EQ(steering(), 0);
}

TEST_F(RoadPilot, CoinsOnTheirWayToTheBikeOrSwitchedOffAreNotSteeredFor) {
    auto left = coins(-4, 5, 3);
    for (vt::SceneObject* child : left->children())
        if (auto* coin = child->get<coinControl>()) coin->moveToPlayer = true;
    EXPECT_EQ(steering(), 0) << "coins already taken";
    auto right = coins(4, 5, 3);
    right->setActive(false);
    EXPECT_EQ(steering(), 0) << "a group switched off";
    right->setActive(true);
    EXPECT_EQ(steering(), 1);
}

}  // namespace
}  // namespace velotrax::app
