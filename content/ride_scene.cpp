#include "content/ride_scene.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "content/RideShellLink.h"
#include "content/ride_assets.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"
#include "ride/BIKECamera.h"
#include "ride/Destroyer.h"
#include "ride/GamePlayController.h"
#include "ride/RoadGenerator.h"
#include "ride/rockRotate.h"
#include "ride/scrollUv.h"
#include "ride/sideStaticObjects.h"
#include "ride/skyFollow.h"
#include "ride/uvscro.h"
#include "ride_ui/SoundController.h"

namespace velotrax::content {
namespace {

const vt::Template* templateNamed(vt::Engine& e, const std::string& name) {
    const vt::Template* t = e.templates().find(name);
    if (!t) vt::logError("Ride content: no template named '", name, "'");
    return t;
}

// A colour material's name for a colour the values choose: the same colour shares one.
std::string colourKey(const char* what, vt::Color c) {
    char text[96];
    std::snprintf(text, sizeof text, "%s %.3f %.3f %.3f", what, c.r, c.g, c.b);
    return text;
}

void environment(vt::Engine& e, const EnvironmentValues& v) {
    e.module<RideAssets>().setLightsGlow(v.lightsGlow);
    vt::Environment& env = e.module<vt::RenderWorld>().environment();
    env.ambient = v.ambient;
    env.fog = true;
    env.fogColour = v.fogColour;
    env.fogStart = v.fogStart;
    env.fogEnd = v.fogEnd;
    env.sky = v.sky;
    vt::SceneObject& sun = e.createObject("Sun");
    sun.setEulerAngles(v.sunEuler);
    auto& light = sun.add<vt::Light>();
    light.colour = v.sunColour;
    light.intensity = v.sunIntensity;
}

vt::SceneObject& mainCamera(vt::Engine& e, const CameraValues& v) {
    vt::SceneObject& cam = e.createObject("Main Camera");
    cam.setTag(vt::Camera::kMainTag);
    cam.setPosition(v.OffectTypes.front());
    cam.setEulerAngles(v.camRotations.front());
    auto& camera = cam.add<vt::Camera>();
    camera.fieldOfView = v.fieldOfView;
    camera.farClip = v.farClip;
    // The sky picture reaches below the horizon and the ground runs past the fog and past the
    // view's edges in every view, so nothing is filled in behind them (on the software
    // rasteriser that fill was a depth test over the whole screen landing on no pixel, about
    // 0.75 ms a frame).
    camera.backdropCoversView = true;
    auto& chase = cam.add<BIKECamera>();
    chase.thisTransform = cam;
    chase.OffectTypes = v.OffectTypes;
    chase.camRotations = v.camRotations;
    return cam;
}

// A big picture far ahead that keeps its distance from the camera, with hills in front of it.
void sky(vt::Engine& e, RideAssets& a, const SkyValues& v, vt::SceneObject& camera) {
    vt::SceneObject& skyObject = e.createObject("Sky");
    skyObject.setPosition(camera.position() + v.offset);
    skyObject.add<vt::Renderer>(a.quad(v.size), a.sky(v));
    auto& follow = skyObject.add<skyFollow>();
    follow.targetTrans = camera;
    follow.offset = v.offset;
    auto& drift = skyObject.add<uvscro>();
    drift.uvAnimationRate = v.cloudScroll;
    drift.uvAnimationRate2 = v.cloudScroll;  // both offsets name the one picture: it drifts once
    const auto hill = a.colour(colourKey("hills", v.hill), v.hill);
    const auto farHill = a.colour(colourKey("far hills", v.farHill), v.farHill);
    for (int i = 0; i < 9; ++i) {
        const float x = -600 + i * 150.0f + (i % 2) * 40;
        const float size = 90 + (i * 37 % 5) * 25.0f;
        // Only what stands above the ground: below it the hills would only cover pixels the
        // ground hides.
        addPart(e, skyObject, "Hill", a.hill(size), i % 2 ? hill : farHill, {x, -v.offset.y, -6 - (i % 2)});
    }
}

void tree(vt::Engine& e, RideAssets& a, vt::SceneObject& block, vt::Vec3 at, int kind) {
    vt::SceneObject& t = e.createObject("Tree", &block);
    t.setLocalPosition(at);
    t.add<sideStaticObjects>();
    addPart(e, t, "Trunk", a.cylinder(0.3f, 2.5f, 6), a.colour("bark", {0.4f, 0.26f, 0.13f, 1}), {0, 1.25f, 0});
    const auto leaves = a.colour(kind % 2 ? "leaves" : "dark leaves",
                                 kind % 2 ? vt::Color{0.2f, 0.55f, 0.2f, 1} : vt::Color{0.12f, 0.4f, 0.18f, 1});
    if (kind % 3 == 0)
        addPart(e, t, "Crown", a.sphere(1.8f), leaves, {0, 3.8f, 0});
    else
        addPart(e, t, "Crown", a.cylinder(1.5f, 4.5f, 6), leaves, {0, 4.5f, 0});
}

void lamp(vt::Engine& e, RideAssets& a, vt::SceneObject& block, vt::Vec3 at, float side) {
    vt::SceneObject& l = e.createObject("Lamp", &block);
    l.setLocalPosition(at);
    l.add<sideStaticObjects>();
    const auto metal = a.colour("lamp post", {0.55f, 0.57f, 0.6f, 1});
    addPart(e, l, "Post", a.box({0.2f, 7, 0.2f}), metal, {0, 3.5f, 0});
    addPart(e, l, "Arm", a.box({2.2f, 0.15f, 0.15f}), metal, {-side * 1.1f, 7, 0});
    addPart(e, l, "Bulb", a.box({0.6f, 0.15f, 0.35f}), a.colour("headlight", {1, 0.95f, 0.7f, 1}), {-side * 2.1f, 6.9f, 0});
}

void rock(vt::Engine& e, RideAssets& a, vt::SceneObject& block, vt::Vec3 at, float size) {
    vt::SceneObject& r = addPart(e, block, "Rock", a.box({size * 1.4f, size, size}),
                                 a.colour("rock", {0.48f, 0.46f, 0.44f, 1}), at + vt::Vec3(0, size * 0.4f, 0));
    r.add<rockRotate>();
}

// A building beside the road, its long side along it: a box on the ground with a band of windows
// a floor on the face towards the road (lit ones give their own light), and a pitched roof on a
// low one. `side` is -1 left of the road, 1 right; `k` varies its height and colour.
void building(vt::Engine& e, RideAssets& a, vt::SceneObject& block, const SceneryValues& s, vt::Vec3 at, float side,
              int k) {
    const float length = s.buildingSpacing - 4, depth = s.style == SceneryStyle::Urban ? 8 : 12;
    const int floors = std::max(1, int((s.lowestBuilding + float(k * 7 % 11) / 10 * (s.tallestBuilding - s.lowestBuilding)) /
                                       s.floorHeight));
    const float height = float(floors) * s.floorHeight;
    vt::SceneObject& b = e.createObject("Building", &block);
    b.setLocalPosition(at);
    // Mirrored on the left, so the one facade mesh faces the road from both sides.
    b.setLocalScale({side, 1, 1});
    b.add<sideStaticObjects>();
    const vt::Color wall = s.walls.empty() ? vt::Color{0.6f, 0.6f, 0.6f, 1} : s.walls[std::size_t(k) % s.walls.size()];
    addPart(e, b, "Walls", a.shiftedBox({depth, height, length}, {0, height / 2, 0}),
            a.colour(colourKey("wall", wall), wall), vt::Vec3(0));
    std::vector<int> lit, dark;
    for (int f = 0; f < floors; ++f) {
        const float pick = float((k * 31 + f * 17) % 100) / 100;
        (pick < s.litShare ? lit : dark).push_back(f);
    }
    const float face = depth / 2 + 0.05f;
    if (!dark.empty())
        addPart(e, b, "Windows", a.facade(length - 3, s.floorHeight, dark), a.colour(colourKey("window", s.window), s.window),
                {-face, 0, 0});
    if (!lit.empty()) {
        auto glow = a.colour(colourKey("lit window", s.litWindow), s.litWindow);
        glow->lit = false;
        addPart(e, b, "LitWindows", a.facade(length - 3, s.floorHeight, lit), glow, {-face, 0, 0});
    }
    if (s.style == SceneryStyle::Urban) {
        // Slopes at 45 degrees; only what stands above the walls is built, so no hidden part of it
        // is drawn, and the gables overhang the end walls a little.
        const float rise = depth / 2;
        addPart(e, b, "Roof", a.roof({depth, rise, length + 0.6f}), a.colour("roof", {0.55f, 0.22f, 0.16f, 1}),
                {0, height + rise / 2, 0});
    }
}

// One block of road, centred on its object, with the trigger the bike enters and its scenery.
vt::SceneObject& roadBlock(vt::Engine& e, RideAssets& a, const RideValues& v, int index) {
    const RoadValues& road = v.road;
    const float L = road.blockLength;
    vt::SceneObject& block = e.createObject(std::string("Road ") + char('A' + index));
    block.setPosition({0, 0, index * L});
    block.add<vt::Renderer>(a.plane({road.width, L}), a.road());
    auto& scroll = block.add<scrollUv>();
    scroll.uvAnimationRate = road.markingScroll;
    auto& trigger = block.add<vt::BoxCollider>();
    trigger.setTrigger(true);
    trigger.setCentre({0, 2, -L / 2 + road.triggerInset + road.triggerDepth / 2});
    trigger.setSize({road.width, 4, road.triggerDepth});
    block.add<RoadGenerator>().BlockDistance = road.blocks * L;

    const auto kerb = a.colour("kerb", {0.75f, 0.75f, 0.72f, 1});
    for (float side : {-1.0f, 1.0f}) {
        addPart(e, block, "Grass", a.plane({road.shoulder, L}), a.colour(colourKey("ground", v.scenery.ground), v.scenery.ground),
                {side * (road.width + road.shoulder) / 2, -0.02f, 0});
        addPart(e, block, "Kerb", a.box({0.4f, 0.25f, L}), kerb, {side * (road.width / 2 + 0.2f), 0.12f, 0});
        addPart(e, block, "Rail", a.box({0.12f, 0.5f, L}), a.colour("rail", {0.7f, 0.72f, 0.75f, 1}),
                {side * (road.width / 2 + 1.2f), 0.7f, 0});
    }
    const SceneryValues& s = v.scenery;
    int k = index * 7;
    if (s.style != SceneryStyle::Countryside)
        for (float z = -L / 2 + s.buildingSpacing / 2; z < L / 2; z += s.buildingSpacing, ++k)
            for (float side : {-1.0f, 1.0f}) building(e, a, block, s, {side * s.buildingSetBack, 0, z}, side, k * 2 + int(side > 0));
    if (s.style != SceneryStyle::City)
        for (float z = -L / 2 + 5; z < L / 2; z += s.treeSpacing, ++k)
            for (float side : {-1.0f, 1.0f}) {
                // Among the houses the trees stand in front of them.
                const float x = s.style == SceneryStyle::Urban ? s.buildingSetBack - 6 : s.propDistance + (k % 3) * 4.0f;
                tree(e, a, block, {side * x, 0, z}, k + int(side));
            }
    for (float z = -L / 2 + 12; z < L / 2; z += s.lampSpacing)
        for (float side : {-1.0f, 1.0f}) lamp(e, a, block, {side * (road.width / 2 + 2.2f), 0, z}, side);
    const int rocks = s.style == SceneryStyle::Countryside ? s.rocksPerBlock : 0;
    for (int i = 0; i < rocks; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        rock(e, a, block, {side * (18 + (i * 5 + index * 3) % 14), 0, -L / 2 + (i + 0.5f) * L / s.rocksPerBlock},
             1 + (i + index) % 3 * 0.6f);
    }
    return block;
}

void roads(vt::Engine& e, RideAssets& a, const RideValues& v) {
    std::vector<vt::SceneObject*> blocks;
    for (int i = 0; i < v.road.blocks; ++i) blocks.push_back(&roadBlock(e, a, v, i));
    // Entering a block moves the one behind it.
    for (int i = 0; i < v.road.blocks; ++i)
        blocks[i]->get<RoadGenerator>()->otherRoadBlock = *blocks[(i + v.road.blocks - 1) % v.road.blocks];
}

// The start line's props: they stay behind once the ride sets off and go when out of view.
void startProps(vt::Engine& e, RideAssets& a, const RoadValues& road) {
    // The beam clears the bike by a metre and stays 5 or more below every camera view, so it
    // passes well under the camera instead of sweeping the screen as it goes by.
    vt::SceneObject& gantry = e.createObject("Start Gantry");
    gantry.setPosition({0, 0, 25});
    gantry.add<vt::Renderer>(a.shiftedBox({road.width + 4, 0.8f, 0.6f}, {0, 5.6f, 0}),
                             a.colour("gantry", {0.1f, 0.1f, 0.12f, 1}));
    gantry.add<Destroyer>();
    for (float side : {-1.0f, 1.0f})
        addPart(e, gantry, "Leg", a.box({0.5f, 5.2f, 0.5f}), a.colour("gantry", {}), {side * (road.width / 2 + 1.5f), 2.6f, 0});
    for (int i = 0; i < 6; ++i) {
        vt::SceneObject& cone = e.createObject("Cone");
        cone.setPosition({(i % 2 ? 1 : -1) * (road.width / 2 - 0.6f), 0, 4 + i * 9.0f});
        cone.add<vt::Renderer>(a.shiftedBox({0.5f, 0.8f, 0.5f}, {0, 0.4f, 0}), a.colour("cone", {1, 0.45f, 0.05f, 1}));
        cone.add<Destroyer>();
    }
}

}  // namespace

SoundController& buildSoundController(vt::Engine& e, bool backgroundSounds) {
    const RideSounds& clips = e.module<RideAssets>().sounds();
    vt::SceneObject& holder = e.createObject("SoundController");
    holder.add<vt::AudioSource>();  // the coin hits' own source
    auto& sounds = holder.add<SoundController>();
    sounds.BIKECrashSound = clips.crash;
    sounds.clickSound = clips.click;
    sounds.pickUpSound = clips.pickUp;
    sounds.coinHitSound = clips.coinHit;
    sounds.Slider = clips.slider;
    sounds.audioSources = {&e.createObject("FxSource0", &holder).add<vt::AudioSource>(),
                           &e.createObject("FxSource1", &holder).add<vt::AudioSource>()};
    if (backgroundSounds) {
        vt::SceneObject& bg = e.createObject("BgSounds", &holder);
        auto& bed = bg.add<vt::AudioSource>();
        bed.setClip(clips.background);
        bed.setLoop(true);
        bed.setVolume(0.4f);
        bed.setPlayOnEnable(true);
        sounds.BgSoundsObj = bg;
    }
    return sounds;
}

RideWorld buildRideWorld(vt::Engine& e, const RideValues& v) {
    RideAssets& a = e.module<RideAssets>();
    RideWorld world;
    environment(e, v.environment);
    vt::SceneObject& camera = mainCamera(e, v.camera);
    sky(e, a, v.sky, camera);
    roads(e, a, v);
    startProps(e, a, v.road);

    auto& controller = e.createObject("GameController").add<GamePlayController>();
    for (const BikeValues& b : v.bikes) controller.playerBIKEs.push_back(templateNamed(e, b.templateName));
    for (const TrafficValues& t : v.traffic) controller.trafficCars.push_back(templateNamed(e, t.templateName));
    for (const CoinGroupValues& c : v.coinGroups) controller.coinsParent.push_back(templateNamed(e, c.templateName));
    controller.trafficPositions = v.road.trafficPositions;
    world.controller = &controller;

    world.sounds = &buildSoundController(e, true);
    vt::SceneObject& music = e.createObject("MusicSource");
    auto& musicSource = music.add<vt::AudioSource>();
    musicSource.setClip(a.sounds().music);
    musicSource.setLoop(true);
    musicSource.setChannel(vt::AudioChannel::Music);
    world.musicObject = &music;
    return world;
}

void buildRideScene(vt::Engine& e, const RideValues& v) {
    HudParts parts;
    parts.link = &e.createObject("RideShellLink").add<RideShellLink>();
    const RideWorld world = buildRideWorld(e, v);
    parts.controller = world.controller;
    parts.sounds = world.sounds;
    parts.musicObject = world.musicObject;
    buildRideHud(e, v, parts);
}

}  // namespace velotrax::content
