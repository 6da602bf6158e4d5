/*
 * Assembles the bikes, traffic vehicles and coin groups of a ride out of simple meshes, sized and
 * coloured by the ride's values. Registration stores one builder per template name, and each
 * builder makes a fresh object tree when its template is run; the ride scene finds the templates
 * by those names, so registration has to come before the scene is built. Meshes and named
 * materials come from the RideAssets module, which must therefore exist before a builder runs.
 * Every root's origin lies at road level with +z as forward, and the drawn parts, colliders and
 * behaviours are laid out from there.
 */
#include "content/ride_templates.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/ride_assets.h"
#include "platform/core/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/renderer.h"
#include "ride/CloseCall.h"
#include "ride/Destroyer.h"
#include "ride/JustOneHeavyVechileOnScene.h"
#include "ride/coinControl.h"
#include "ride/playerBIKEControl.h"
#include "ride/trafficCar.h"

namespace velotrax::content {
namespace {

// These go with fixed material names ("tyre", "chrome", "glass" and so on) that all vehicles
// share. The street lamps' bulbs in the ride scene also use "headlight" with the same numbers, so
// change both together.
constexpr vt::Color kTyre{0.06f, 0.06f, 0.07f, 1};
constexpr vt::Color kChrome{0.78f, 0.8f, 0.84f, 1};
constexpr vt::Color kGlass{0.25f, 0.35f, 0.45f, 1};
constexpr vt::Color kHeadlight{1, 0.95f, 0.7f, 1};
constexpr vt::Color kTailLight{0.85f, 0.05f, 0.05f, 1};
constexpr vt::Color kGold{1, 0.8f, 0.15f, 1};
// Metres from the camera beyond which round parts draw with fewer sides; a coin there is under
// twenty pixels across in the chase view, a tyre under ten.
constexpr float kCoinDetailDistance = 45, kTyreDetailDistance = 30;
// How far below a floating coin or pickup the road lies.
constexpr float kShadowDrop = 0.97f;

// Puts the template's name in front, so two vehicles' paints stay separate materials: owner "Bus"
// and part "paint" give "Bus paint".
std::string colourName(const std::string& owner, const char* part) { return owner + " " + part; }

// A wheel that spins about its own x axis; its tyre is a cylinder laid on its side.
vt::SceneObject& wheel(vt::Engine& e, RideAssets& a, vt::SceneObject& parent, std::string name, vt::Vec3 at,
                       float radius, float width) {
    // The wheel object itself is left unrotated and draws nothing. The quarter turn that lays the
    // cylinders down sits on the tyre and hub below it, so turning this object about x rolls both
    // without upsetting that.
    vt::SceneObject& w = e.createObject(std::move(name), &parent);
    w.setLocalPosition(at);
    vt::SceneObject& tyre =
        addPart(e, w, "Tyre", a.cylinder(radius, width, 14), a.colour("tyre", kTyre), vt::Vec3(0), {0, 0, 90});
    // A few pixels across out there: fewer sides look the same and cost the drawer less.
    tyre.get<vt::Renderer>()->setDistantMesh(a.cylinder(radius, width, 8), kTyreDetailDistance);
    // A tenth wider than the tyre, so its ends stand proud of the tyre's sides: a 0.2 wide tyre
    // gets a 0.22 hub, 0.01 out on each side.
    addPart(e, w, "Hub", a.cylinder(radius * 0.45f, width * 1.1f, 8), a.colour("chrome", kChrome), vt::Vec3(0),
            {0, 0, 90});
    return w;
}

// Heights are measured up from the axles at `r` and lengths from the midpoint between them, with
// the front axle at +half. A new shape should keep to this so that it follows the wheel size and
// wheel base.
void bikeBody(vt::Engine& e, RideAssets& a, vt::SceneObject& body, const BikeValues& v, bool rider) {
    // Keyed by template name and not by object, so the ridden bike and its display model ask for
    // the same materials.
    const auto paint = a.colour(colourName(v.templateName, "paint"), v.body);
    const auto trim = a.colour(colourName(v.templateName, "trim"), v.trim);
    const auto riderColour = a.colour(colourName(v.templateName, "rider"), v.rider);
    const float r = v.wheelRadius;
    const float half = v.wheelBase / 2;
    // The frame between the axles, then what makes each bike its own.
    addPart(e, body, "Frame", a.box({0.22f, 0.22f, v.wheelBase}), trim, {0, r + 0.1f, 0});
    switch (v.shape) {
        case BikeShape::Street:
            addPart(e, body, "Tank", a.box({0.45f, 0.3f, 0.6f}), paint, {0, r + 0.45f, 0.2f});
            addPart(e, body, "Seat", a.box({0.38f, 0.12f, 0.6f}), trim, {0, r + 0.42f, -0.35f});
            break;
        case BikeShape::Sport:
            // Turned half round about y, so the fairing slopes the opposite way to the tail, which
            // uses the same kind of wedge unturned.
            addPart(e, body, "Fairing", a.wedge({0.6f, 0.55f, 0.9f}), paint, {0, r + 0.45f, 0.45f}, {0, 180, 0});
            addPart(e, body, "Tail", a.wedge({0.4f, 0.3f, 0.6f}), paint, {0, r + 0.5f, -0.5f});
            break;
        case BikeShape::Chopper:
            addPart(e, body, "Tank", a.sphere(0.28f), paint, {0, r + 0.5f, 0.25f});
            addPart(e, body, "Fork", a.box({0.08f, 0.08f, 1.0f}), a.colour("chrome", kChrome), {0, r + 0.4f, half - 0.1f},
                    {-40, 0, 0});
            addPart(e, body, "Seat", a.box({0.4f, 0.1f, 0.5f}), trim, {0, r + 0.3f, -0.4f});
            break;
        case BikeShape::Dirt:
            addPart(e, body, "Tank", a.box({0.35f, 0.35f, 0.5f}), paint, {0, r + 0.6f, 0.15f});
            // The tyre's top is at 2 * r, so this thin plate clears it by just under 0.1 and sits
            // centred over the front axle.
            addPart(e, body, "Mudguard", a.box({0.3f, 0.05f, 0.6f}), paint, {0, 2 * r + 0.12f, half});
            addPart(e, body, "Seat", a.box({0.3f, 0.12f, 0.8f}), trim, {0, r + 0.62f, -0.35f});
            break;
        case BikeShape::Cruiser:
            addPart(e, body, "Tank", a.box({0.5f, 0.32f, 0.7f}), paint, {0, r + 0.42f, 0.2f});
            addPart(e, body, "Bags", a.box({0.9f, 0.35f, 0.5f}), paint, {0, r + 0.2f, -0.55f});
            addPart(e, body, "Screen", a.box({0.5f, 0.4f, 0.04f}), a.colour("glass", kGlass), {0, r + 0.85f, 0.6f},
                    {-20, 0, 0});
            break;
        case BikeShape::Scooter:
            addPart(e, body, "Apron", a.box({0.5f, 0.8f, 0.12f}), paint, {0, r + 0.35f, half - 0.2f});
            addPart(e, body, "Deck", a.box({0.45f, 0.08f, 0.8f}), trim, {0, r, 0});
            addPart(e, body, "Seat", a.box({0.45f, 0.35f, 0.6f}), paint, {0, r + 0.3f, -0.4f});
            break;
    }
    // Bar ends out wide: seen from behind, the bars are what gives the bike its width.
    addPart(e, body, "Handlebar", a.box({0.9f, 0.05f, 0.05f}), a.colour("chrome", kChrome), {0, r + 0.8f, half - 0.3f});
    addPart(e, body, "Headlight", a.sphere(0.1f), a.colour("headlight", kHeadlight), {0, r + 0.65f, half - 0.05f});
    addPart(e, body, "TailLight", a.box({0.18f, 0.06f, 0.04f}), a.colour("tail light", kTailLight),
            {0, r + 0.45f, -half - 0.1f});
    // The parts above belong to the machine and are wanted on a riderless model too; only what
    // follows is the person.
    if (!rider) return;
    addPart(e, body, "Rider", a.box({0.45f, 0.6f, 0.3f}), riderColour, {0, r + 0.85f, -0.15f}, {15, 0, 0});
    addPart(e, body, "Helmet", a.sphere(0.2f), paint, {0, r + 1.35f, -0.05f});
}

// The body and both wheels, front then rear.
std::pair<vt::SceneObject*, vt::SceneObject*> bikeParts(vt::Engine& e, RideAssets& a, vt::SceneObject& body,
                                                         const BikeValues& v, bool rider) {
    bikeBody(e, a, body, v, rider);
    const float half = v.wheelBase / 2;
    // Centred one radius up, so the tyres just touch y = 0. The wheels are children of the body,
    // so whatever moves or leans the body carries them along.
    vt::SceneObject& front = wheel(e, a, body, "FrontWheel", {0, v.wheelRadius, half}, v.wheelRadius, 0.16f);
    vt::SceneObject& rear = wheel(e, a, body, "RearWheel", {0, v.wheelRadius, -half}, v.wheelRadius, 0.2f);
    return {&front, &rear};
}

}  // namespace

// The tree is root, then BackAnchor, then Body, then the parts. The root holds the tag, rigid
// body, collider and controller; the anchor holds the scale; the controller is handed the body,
// wheels and anchor by reference.
vt::SceneObject& buildBike(vt::Engine& e, const BikeValues& v) {
    RideAssets& a = e.module<RideAssets>();
    vt::SceneObject& root = e.createObject(v.templateName);
    root.setTag("Player");
    root.add<vt::RigidBody>();
    auto& box = root.add<vt::BoxCollider>();
    // The root is not scaled, so the box has to be multiplied by the size here to match the drawn
    // bike. At size 1.5 the centre is 1.2 up and the height 2.4, so the box still starts at the
    // road.
    box.setCentre(vt::Vec3(0, 0.8f, 0) * v.size);
    box.setSize(vt::Vec3(0.8f, 1.6f, v.wheelBase + 2 * v.wheelRadius) * v.size);

    // The drawn bike takes its size from the anchor; the bike's own object keeps scale 1, as its
    // controller and the physics see it.
    vt::SceneObject& anchor = e.createObject("BackAnchor", &root);
    anchor.setLocalScale(vt::Vec3(v.size));
    vt::SceneObject& body = e.createObject("Body", &anchor);
    // Front comes first in the pair, and the controller's wheel list below keeps that order.
    const auto [front, rear] = bikeParts(e, a, body, v, true);

    auto& bike = root.add<playerBIKEControl>();
    bike.turnSpeed = v.turnSpeed;
    bike.carSpeed = v.carSpeed;
    bike.tilt = v.tilt;
    bike.limits = v.limits;
    bike.carBody = body;
    bike.wheelObjs = {*front, *rear};
    bike.wheelSpeed = v.wheelSpeed;
    bike.magnetPowerTime = v.magnetPowerTime;
    bike.backAnchor = anchor;
    return root;
}

// A bike to look at: no rider, tag, collider or controller. There is no anchor and `v.size` is not
// applied, so the model comes out at scale 1 and a caller wanting another size must scale the
// returned root.
vt::SceneObject& buildBikeModel(vt::Engine& e, const BikeValues& v, std::string name) {
    vt::SceneObject& root = e.createObject(std::move(name));
    bikeParts(e, e.module<RideAssets>(), root, v, false);
    return root;
}

namespace {

// Adds what tells the shapes apart on top of the hull that buildTrafficVehicle has made. Most
// heights are fractions of the full height counted from the road, so they stay in proportion when
// the size changes.
void trafficBody(vt::Engine& e, RideAssets& a, vt::SceneObject& root, const TrafficValues& v) {
    const auto paint = a.colour(colourName(v.templateName, "paint"), v.body);
    const auto glass = a.colour("glass", kGlass);
    const vt::Vec3 s = v.size;
    const float r = v.wheelRadius;
    switch (v.shape) {
        case TrafficShape::Sedan:
        case TrafficShape::Hatchback: {
            // A hatchback's cabin is longer and set further back. At 4 long it measures 2.4 and is
            // centred 0.6 behind the middle, reaching from -1.8 to 0.6; a sedan of that length
            // gets 2.0, centred 0.1 behind.
            const float cabinLength = v.shape == TrafficShape::Sedan ? s.z * 0.5f : s.z * 0.6f;
            const float cabinZ = v.shape == TrafficShape::Sedan ? -0.1f : -s.z * 0.15f;
            // Spans 0.6 to 1.0 of the height. The hull's top is a little above 0.6, by 0.4 of the
            // wheel radius, so the cabin sinks into it and leaves no gap.
            addPart(e, root, "Cabin", a.box({s.x * 0.9f, s.y * 0.4f, cabinLength}), glass, {0, s.y * 0.8f, cabinZ});
            addPart(e, root, "Roof", a.box({s.x * 0.85f, 0.06f, cabinLength * 0.9f}), paint, {0, s.y, cabinZ});
            break;
        }
        case TrafficShape::Van:
            addPart(e, root, "Windscreen", a.box({s.x * 0.9f, s.y * 0.3f, 0.05f}), glass, {0, s.y * 0.7f, s.z / 2});
            break;
        case TrafficShape::Pickup:
            addPart(e, root, "Cabin", a.box({s.x * 0.95f, s.y * 0.45f, s.z * 0.35f}), paint,
                    {0, s.y * 0.78f, s.z * 0.12f});
            // The cabin's front face is at 0.295 of the length, so the pane lies just on it: for a
            // length of 5, the face is at 1.475 and the pane runs from 1.475 to 1.525.
            addPart(e, root, "Window", a.box({s.x * 0.9f, s.y * 0.25f, 0.05f}), glass, {0, s.y * 0.82f, s.z * 0.3f});
            addPart(e, root, "Bed", a.box({s.x * 0.9f, 0.1f, s.z * 0.4f}), a.colour("tyre", kTyre),
                    {0, s.y * 0.56f, -s.z * 0.28f});
            break;
        case TrafficShape::Bus:
            // One box right through the bus makes the windows of both sides; the extra hundredth
            // of width brings the glass outside the paint.
            addPart(e, root, "Windows", a.box({s.x * 1.01f, s.y * 0.25f, s.z * 0.9f}), glass, {0, s.y * 0.7f, 0});
            break;
        case TrafficShape::Truck:
            // The cab takes the front 2.4 of the length and the cargo box stops 2.6 from the
            // front, leaving a 0.2 gap. On a truck 8 long the box runs from -4 to 1.4 and the cab
            // from 1.6 to 4.
            addPart(e, root, "Cab", a.box({s.x, s.y * 0.8f, 2.4f}), a.colour(colourName(v.templateName, "cab"),
                                                                               {0.85f, 0.2f, 0.15f, 1}),
                    {0, s.y * 0.4f + r, s.z / 2 - 1.2f});
            addPart(e, root, "Windscreen", a.box({s.x * 0.9f, s.y * 0.25f, 0.05f}), glass, {0, s.y * 0.65f + r, s.z / 2});
            break;
    }
    const float front = s.z / 2, back = -s.z / 2;
    // Centred on the end faces, so half of each lamp's 0.05 depth shows.
    for (float x : {-s.x * 0.35f, s.x * 0.35f}) {
        addPart(e, root, "Headlight", a.box({0.3f, 0.15f, 0.05f}), a.colour("headlight", kHeadlight),
                {x, r + 0.25f, front});
        addPart(e, root, "TailLight", a.box({0.3f, 0.15f, 0.05f}), a.colour("tail light", kTailLight),
                {x, r + 0.25f, back});
    }
}

}  // namespace

vt::SceneObject& buildTrafficVehicle(vt::Engine& e, const TrafficValues& v) {
    RideAssets& a = e.module<RideAssets>();
    const vt::Vec3 s = v.size;
    const float r = v.wheelRadius;
    vt::SceneObject& root = e.createObject(v.templateName);
    root.setTag("trafficCar");
    // The hull stands on the road from just above the wheels' axles; a truck's box starts behind its cab.
    const bool truck = v.shape == TrafficShape::Truck;
    // Other shapes give the hull 60% of the height above the axles and leave the rest to the cabin
    // or upper body. With height 1.5 and radius 0.3 the hull is 0.72 tall and ends at 1.02.
    const vt::Vec3 hullSize = truck ? vt::Vec3(s.x, s.y - r, s.z - 2.6f) : vt::Vec3(s.x, (s.y - r) * 0.6f, s.z);
    const vt::Vec3 hullCentre = truck ? vt::Vec3(0, r + hullSize.y / 2, -1.3f) : vt::Vec3(0, r + hullSize.y / 2, 0);
    // The mesh is shifted rather than the object, because the root's origin must stay on the road
    // for the collider, wheels and zones placed from it.
    root.add<vt::Renderer>(a.shiftedBox(hullSize, hullCentre), a.colour(colourName(v.templateName, "paint"), v.body));
    auto& box = root.add<vt::BoxCollider>();
    // The full size, from the road up, whatever the shape: the space over a pickup's bed counts as
    // solid too.
    box.setCentre({0, s.y / 2, 0});
    box.setSize(s);
    // Fills exactly what the hull leaves up to the full height: with height 3 and radius 0.5 the
    // hull ends at 2.0 and this part covers 2.0 to 3.0.
    if (v.shape == TrafficShape::Van || v.shape == TrafficShape::Bus) {
        // Tall bodies: the upper half of the box in the same paint.
        addPart(e, root, "Upper", a.box({s.x, s.y - r - hullSize.y, s.z}),
                a.colour(colourName(v.templateName, "paint"), v.body), {0, r + hullSize.y + (s.y - r - hullSize.y) / 2, 0});
    }
    trafficBody(e, a, root, v);

    std::vector<vt::Ref<vt::SceneObject>> wheels;
    // Keeps the outer tyres 0.35 inside the bumpers. A vehicle 10 long with radius 0.5 has a reach
    // of 4.15.
    const float reach = s.z / 2 - r - 0.35f;
    for (int axle = 0; axle < v.axles; ++axle) {
        // Spreads the axles evenly from front to rear: three with a reach of 4.15 stand at 4.15, 0
        // and -4.15. A single axle goes in the middle, which also avoids dividing by zero.
        const float z = v.axles == 1 ? 0 : reach - (2 * reach) * float(axle) / float(v.axles - 1);
        for (float side : {-1.0f, 1.0f}) {
            const std::string name = std::string(side < 0 ? "WheelLeft" : "WheelRight") + std::to_string(axle);
            wheels.push_back(wheel(e, a, root, name, {side * (s.x / 2 - 0.12f), r, z}, r, 0.25f));
        }
    }
    auto& car = root.add<trafficCar>();
    car.speed = v.speed;
    car.wheelObjs = wheels;
    car.wheelTurnSpeed = v.wheelTurnSpeed;

    // A close-call zone along each side, longer than the vehicle at both ends.
    for (float side : {-1.0f, 1.0f}) {
        vt::SceneObject& zone = e.createObject(side < 0 ? "CloseCallLeft" : "CloseCallRight", &root);
        // The zone's inner edge is the gap away from the vehicle's side. With width 2, gap 0.2 and
        // zone width 1, the centre is at 1.7 and the zone covers 1.2 to 2.2.
        zone.setLocalPosition({side * (s.x / 2 + v.closeCallGap + v.closeCallWidth / 2), 0, 0});
        auto& trigger = zone.add<vt::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setCentre({0, 1, 0});
        // The overhang counts once for each end, hence twice. Being 2 high with its centre at 1,
        // the zone starts at the road.
        trigger.setSize({v.closeCallWidth, 2, s.z + 2 * v.closeCallOverhang});
        zone.add<CloseCall>();
    }
    if (v.heavy) root.add<JustOneHeavyVechileOnScene>();
    return root;
}

namespace {

// Where coin `i` stands relative to the group's root. The row starts at z = 0 and runs forward,
// and x runs from 0 to the amplitude instead of around a centre, which is what buildCoinGroup's
// width relies on.
vt::Vec3 coinSpot(const CoinGroupValues& v, int i) {
    // At least 1, so that the two-lane split below cannot take a remainder by zero.
    const int n = std::max(1, v.coins);
    switch (v.layout) {
        case CoinLayout::Line:
            return {0, v.coinHeight, i * v.spacing};
        case CoinLayout::ZigZag: {
            // Four coins make one swing: an amplitude of 2 gives x = 0, 1, 2, 1 and then 0 again.
            static constexpr float kSteps[] = {0, 0.5f, 1, 0.5f};
            return {v.amplitude * kSteps[i % 4], v.coinHeight, i * v.spacing};
        }
        case CoinLayout::Arc: {
            // Runs from 0 to 1 over the row, so the sine leaves the line and returns to it: five
            // coins with amplitude 2 stand at about 0, 1.41, 2, 1.41 and 0. A lone coin gets 0, as
            // there is no span to divide by.
            const float t = n > 1 ? float(i) / float(n - 1) : 0;
            return {v.amplitude * std::sin(3.14159265f * t), v.coinHeight, i * v.spacing};
        }
        case CoinLayout::TwoLanes: {
            // Rounded up, so the first lane takes the odd coin. Of five coins, 0 to 2 fill the
            // first lane and 3 and 4 start again at z = 0 in the second.
            const int perLane = (n + 1) / 2;
            return {i < perLane ? 0 : v.amplitude, v.coinHeight, (i % perLane) * v.spacing};
        }
    }
    return {0, v.coinHeight, 0};
}

// A floating coin's or pickup's shadow: a spot on the road under it that goes where it goes.
void castShadow(vt::Engine& e, RideAssets& a, vt::SceneObject& above) {
    // The drop is built into the mesh and the part stays at the coin's own position. A coin at
    // height 1 puts the spot 0.03 above the road, enough to keep the two surfaces apart; a coin
    // height below the drop would bury it.
    addPart(e, above, "Shadow", a.groundSpot({0, -kShadowDrop, 0}, {0.45f, 0.3f}),
            a.colour("coin shadow", {0, 0, 0, 0.22f}), vt::Vec3(0));
}

void pickup(vt::Engine& e, RideAssets& a, vt::SceneObject& group, Pickup kind, vt::Vec3 at) {
    if (kind == Pickup::None) return;
    const bool magnet = kind == Pickup::Magnet;
    // The bike tells pickups apart by these names.
    vt::SceneObject& p = e.createObject(magnet ? "Magnet" : "InstantNitrous", &group);
    p.setLocalPosition(at);
    auto& trigger = p.add<vt::BoxCollider>();
    trigger.setTrigger(true);
    // Wider than anything drawn inside it, so the rider need not hit the shape exactly.
    trigger.setSize({1.6f, 1.6f, 1.6f});
    if (magnet) {
        const auto red = a.colour("magnet", {0.85f, 0.1f, 0.1f, 1});
        const auto tips = a.colour("magnet tips", {0.85f, 0.85f, 0.9f, 1});
        addPart(e, p, "Bow", a.box({1.0f, 0.25f, 0.25f}), red, {0, 0.35f, 0});
        for (float x : {-0.4f, 0.4f}) {
            addPart(e, p, "Arm", a.box({0.25f, 0.6f, 0.25f}), red, {x, 0, 0});
            // Slightly thicker than the arm and overlapping its lower end, so the tip's colour
            // wraps around it.
            addPart(e, p, "Tip", a.box({0.26f, 0.2f, 0.26f}), tips, {x, -0.35f, 0});
        }
    } else {
        addPart(e, p, "Bottle", a.cylinder(0.3f, 0.9f, 10), a.colour("nitrous", {0.15f, 0.45f, 0.95f, 1}), vt::Vec3(0));
        addPart(e, p, "Valve", a.cylinder(0.12f, 0.25f, 8), a.colour("chrome", kChrome), {0, 0.55f, 0});
    }
    castShadow(e, a, p);
}

}  // namespace

vt::SceneObject& buildCoinGroup(vt::Engine& e, const CoinGroupValues& v) {
    RideAssets& a = e.module<RideAssets>();
    vt::SceneObject& root = e.createObject(v.templateName);
    const auto gold = a.colour("coin", kGold);
    // Fetched once for the whole group, since every coin uses the same pair.
    const auto coinMesh = a.cylinder(0.5f, 0.12f, 14), distantCoinMesh = a.cylinder(0.5f, 0.12f, 8);
    // Starting from zero keeps the pickup's place and the area below defined for a group with no
    // coins.
    float farthest = 0, widest = 0;
    for (int i = 0; i < v.coins; ++i) {
        const vt::Vec3 at = coinSpot(v, i);
        farthest = std::max(farthest, at.z);
        widest = std::max(widest, at.x);
        vt::SceneObject& coin = e.createObject("Coin" + std::to_string(i), &root);
        coin.setTag("coin");
        coin.setLocalPosition(at);
        auto& trigger = coin.add<vt::BoxCollider>();
        trigger.setTrigger(true);
        trigger.setSize(v.coinBox);
        // Face on to the rider: the disc's axis along the road.
        addPart(e, coin, "Disc", coinMesh, gold, vt::Vec3(0), {90, 0, 0})
            .get<vt::Renderer>()
            ->setDistantMesh(distantCoinMesh, kCoinDetailDistance);
        coin.add<coinControl>();
        castShadow(e, a, coin);
    }
    // Halfway across the coins' width and two spacings beyond the last one, so it is reached after
    // the row.
    pickup(e, a, root, v.pickup, {widest / 2, v.coinHeight, farthest + v.spacing * 2});

    // The road under the group, from before its first coin to past its pickup: when that has
    // left every camera's view, the whole group goes.
    const float road = v.coinHeight - kShadowDrop, length = farthest + v.spacing * 3;
    // Takes in the pickup as well: with the last coin at 18 and a spacing of 2, the pickup is at
    // 22 and the area runs from -1 to 23. It has no material because it marks an extent and is not
    // meant to be seen.
    root.add<vt::Renderer>(a.seenArea({{-0.8f, road, -1}, {widest + 0.8f, road, length - 1}}), nullptr);
    root.add<Destroyer>();
    return root;
}

// Only stores the recipes; no object is made here. Each one captures its own copy of the values,
// so `values` may change or go away afterwards without affecting what is built later.
void registerRideTemplates(vt::Engine& engine, const RideValues& values) {
    for (const BikeValues& b : values.bikes)
        engine.templates().add(b.templateName, [b](vt::Engine& e) -> vt::SceneObject& { return buildBike(e, b); });
    for (const TrafficValues& t : values.traffic)
        engine.templates().add(t.templateName,
                               [t](vt::Engine& e) -> vt::SceneObject& { return buildTrafficVehicle(e, t); });
    for (const CoinGroupValues& c : values.coinGroups)
        engine.templates().add(c.templateName, [c](vt::Engine& e) -> vt::SceneObject& { return buildCoinGroup(e, c); });
}

}  // namespace velotrax::content
