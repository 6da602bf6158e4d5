// The effects scene: a yard where a ball is thrown at the point tapped, a stack of crates to knock
// over (each push leaves a burst where it hit), a plank on a post that tilts forward and back on
// the up-arrow key, and a trophy whose glow grows into view and keeps turning.
#include <string>

#include "content/ride_assets.h"
#include "content/ride_kit_art.h"
#include "content/ride_kit_parts.h"
#include "content/ride_kit_scenes.h"
#include "content/ui_parts.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "ride/FxParticle.h"
#include "ride/moveTopoint.h"
#include "ride/test.h"

namespace velotrax::content {
namespace {

constexpr const char* kBallTemplate = "effects_ball";
constexpr const char* kImpactTemplate = "effects_impact";
constexpr vt::Vec3 kBallStart{0, 1, -1};

// The ball: a throw starts at "BallStart" and its pace comes from the distance to "BallEnd".
vt::SceneObject& ball(vt::Engine& e) {
    RideAssets& a = e.module<RideAssets>();
    vt::SceneObject& b = e.createObject("Ball");
    b.setPosition(kBallStart);
    b.add<vt::Renderer>(a.sphere(0.5f), a.colour("effects ball", {0.95f, 0.2f, 0.15f, 1}));
    addPart(e, b, "Stripe", a.cylinder(0.51f, 0.18f, 12), a.colour("effects stripe", {1, 1, 1, 1}), vt::Vec3(0),
            {0, 0, 90});
    b.add<vt::BoxCollider>().setSize(vt::Vec3(1));
    auto& throwing = b.add<moveTopoint>();
    if (vt::SceneObject* start = e.findActive("BallStart")) throwing.startMarker = *start;
    if (vt::SceneObject* end = e.findActive("BallEnd")) throwing.endMarker = *end;
    throwing.speed = 6;
    throwing.effect = e.templates().find(kImpactTemplate);
    return b;
}

// A burst of sparks round a flash, gone 0.3 s after it appears.
vt::SceneObject& impact(vt::Engine& e) {
    RideAssets& a = e.module<RideAssets>();
    RideKitArt& art = e.module<RideKitArt>();
    vt::SceneObject& burst = e.createObject("ImpactEffect");
    addPart(e, burst, "Flash", art.disc(1.1f),
            art.glowing("effects flash", {1, 1, 1, 0.999f},
                        art.picture("kit end glow",
                                    [] {
                                        return paintGlow({1, 0.72f, 0.25f, 1});
                                    })),
            vt::Vec3(0, 0, -0.6f));
    const auto spark = art.glowing("effects spark", {1, 0.85f, 0.3f, 1});
    for (int i = 0; i < 8; ++i) {
        const float turn = float(i) * 45;
        vt::SceneObject& s = addPart(e, burst, "Spark", a.box({0.08f, 0.7f, 0.08f}), spark, vt::Vec3(0), {0, 0, turn});
        s.translate({0, 0.8f, 0}, vt::Space::Self);
    }
    return burst;
}

}  // namespace

void buildEffectsScene(vt::Engine& e) {
    RideAssets& a = e.module<RideAssets>();
    RideKitArt& art = e.module<RideKitArt>();
    if (!e.templates().find(kImpactTemplate)) e.templates().add(kImpactTemplate, impact);
    if (!e.templates().find(kBallTemplate)) e.templates().add(kBallTemplate, ball);

    vt::Environment& env = e.module<vt::RenderWorld>().environment();
    env.ambient = {0.45f, 0.47f, 0.55f, 1};
    env.fog = true;
    env.fogColour = {0.62f, 0.74f, 0.9f, 1};
    env.fogStart = 40;
    env.fogEnd = 90;
    vt::SceneObject& sun = e.createObject("Sun");
    sun.setEulerAngles({50, -35, 0});
    sun.add<vt::Light>().intensity = 1.1f;

    kitMainCamera(e, {0, 7, -13}, {24, 0, 0}, 60, 120, {0.45f, 0.65f, 0.92f, 1});

    // The yard takes the taps; its edges lie past the view's sides.
    vt::SceneObject& yard = e.createObject("Yard");
    yard.setPosition({0, -0.5f, 20});
    yard.add<vt::Renderer>(a.box({60, 1, 70}), a.colour("effects yard", {0.34f, 0.5f, 0.3f, 1}));
    yard.add<vt::BoxCollider>().setSize({60, 1, 70});
    addPart(e, yard, "Lane", a.box({4, 1.02f, 24}), a.colour("effects lane", {0.36f, 0.36f, 0.4f, 1}), {0, 0, -9});

    // The markers: the throw starts at one; their distance sets its pace.
    const auto post = a.colour("effects post", {0.9f, 0.9f, 0.92f, 1});
    vt::SceneObject& start = e.createObject("BallStart");
    start.setPosition(kBallStart);
    addPart(e, start, "Post", a.cylinder(0.12f, 1, 8), post, {-1.2f, -0.5f, 0});
    vt::SceneObject& end = e.createObject("BallEnd");
    end.setPosition({0, 1, 17});
    addPart(e, end, "Post", a.cylinder(0.12f, 1, 8), post, {-1.2f, -0.5f, 0});
    addPart(e, end, "Flag", a.box({0.6f, 0.4f, 0.04f}), art.glowing("effects flag", {1, 0.55f, 0.12f, 1}),
            {-0.9f, 0.2f, 0});

    // Crates to knock, three, two and one high.
    const auto crate = a.colour("effects crate", {0.72f, 0.5f, 0.26f, 1});
    const auto band = a.colour("effects crate band", {0.45f, 0.3f, 0.15f, 1});
    int n = 0;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i <= 2 - row; ++i) {
            vt::SceneObject& c = e.createObject("Crate" + std::to_string(++n));
            c.setPosition({(float(i) - (2 - row) / 2.0f) * 1.3f, 0.6f + float(row) * 1.2f, 13});
            c.add<vt::Renderer>(a.box({1.2f, 1.2f, 1.2f}), crate);
            addPart(e, c, "Band", a.box({1.24f, 0.2f, 1.24f}), band, vt::Vec3(0));
            c.add<vt::BoxCollider>().setSize({1.2f, 1.2f, 1.2f});
            c.add<vt::RigidBody>().setMass(3);
        }

    // The plank that tilts on Up.
    vt::SceneObject& pivot = e.createObject("TiltRig");
    pivot.setPosition({-4, 1.6f, 6});
    addPart(e, pivot, "Post", a.cylinder(0.2f, 1.6f, 10), post, {0, -0.8f, 0});
    vt::SceneObject& plank = e.createObject("Plank", &pivot);
    addPart(e, plank, "Board", a.box({1.4f, 0.2f, 4}), a.colour("effects plank", {0.25f, 0.45f, 0.85f, 1}),
            vt::Vec3(0));
    pivot.add<test>().gb = plank;

    // The trophy: its cup pops up and its glow grows behind it and turns.
    vt::SceneObject& trophy = e.createObject("Trophy");
    trophy.setPosition({4.2f, 0, 7});
    addPart(e, trophy, "Pedestal", a.box({1.6f, 1.6f, 1.6f}), a.colour("effects pedestal", {0.2f, 0.22f, 0.3f, 1}),
            {0, 0.8f, 0});
    vt::SceneObject& glow = e.createObject("TrophyGlow", &trophy);
    glow.setLocalPosition({0, 3, 1.2f});
    glow.setEulerAngles({24, 0, 0});
    glow.add<vt::Renderer>(art.disc(2.6f),
                           art.glowing("effects glow", {1, 1, 1, 0.999f}, art.picture("kit end glow", [] {
                               return paintGlow({1, 0.72f, 0.25f, 1});
                           })));
    glow.setLocalScale(vt::Vec3(0));
    vt::SceneObject& cup = e.createObject("TrophyCup", &trophy);
    cup.setLocalPosition({0, 2.4f, 0});
    cup.setLocalScale(vt::Vec3(0.2f));
    const auto gold = a.colour("effects gold", {1, 0.78f, 0.2f, 1});
    addPart(e, cup, "Bowl", a.cylinder(0.6f, 0.9f, 14), gold, {0, 0.7f, 0});
    addPart(e, cup, "Stem", a.cylinder(0.15f, 0.6f, 8), gold, {0, 0, 0});
    addPart(e, cup, "Foot", a.box({0.8f, 0.2f, 0.8f}), gold, {0, -0.35f, 0});
    auto& fx = trophy.add<FxParticle>();
    fx.endPopup = cup;
    fx.fxEffect = glow;

    // The ball, from its template so that each replacement is a fresh copy of it.
    e.instantiate(*e.templates().find(kBallTemplate), kBallStart, vt::Quat(1, 0, 0, 0));

    label(widgetObject(e, "Label - Title", nullptr, {320, 1060}), "EFFECTS", 56, {600, 80}, 1);
    label(widgetObject(e, "Label - Tap", nullptr, {320, 160}), "TAP TO THROW THE BALL", 32, {600, 50}, 1);
    label(widgetObject(e, "Label - Up", nullptr, {320, 110}), "UP ARROW: TILT THE PLANK", 28, {600, 50}, 1).colour = {
        0.9f, 0.92f, 1, 1};
}

}  // namespace velotrax::content
