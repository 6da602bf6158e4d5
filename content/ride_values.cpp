/*
 * Builds the tuning values of the four rides and hands them out as shared read-only objects. Small
 * helpers turn positional arguments into bike, traffic and coin entries, and makeHighway gathers
 * these into the base set. The city and urban sets start from a fresh base and the night set from
 * the city's, overwriting only scenery, sky and environment fields, so bikes, traffic, coins,
 * road, camera and HUD values are the same in all four. The results sit in function-local statics,
 * built on first use, because the environment list refers to them instead of copying them.
 */
#include "content/ride_values.h"

#include <algorithm>

namespace velotrax::content {
namespace {

// Seven floats stand in a row here, so two swapped arguments still compile; check the order
// against this signature when editing the table. Magnet time and drawn size are not parameters and
// keep the struct's defaults, 3 and 2.2.
BikeValues bike(std::string name, BikeShape shape, float turnSpeed, float carSpeed, float tilt, float limit,
                float wheelSpeed, float wheelRadius, float wheelBase, vt::Color body, vt::Color trim,
                vt::Color rider) {
    BikeValues b;
    b.templateName = std::move(name);
    b.shape = shape;
    b.turnSpeed = turnSpeed;
    b.carSpeed = carSpeed;
    b.tilt = tilt;
    // One positive number gives a symmetric pair, lower bound first: 7.0 becomes {-7, 7}. A
    // negative argument would reverse the pair.
    b.limits = {-limit, limit};
    b.wheelSpeed = wheelSpeed;
    b.wheelRadius = wheelRadius;
    b.wheelBase = wheelBase;
    b.body = body;
    b.trim = trim;
    b.rider = rider;
    return b;
}

// The wheel spin is derived from speed and wheelRadius, so changing either in the table keeps them
// in step. The radius is a divisor and must not be zero. For the sedan, 8 / (2 * pi * 0.38) is
// about 3.35 turns per second, and times 180 that stores about 603.
TrafficValues vehicle(std::string name, TrafficShape shape, float speed, vt::Vec3 size, float wheelRadius, int axles,
                      bool heavy, vt::Color body) {
    TrafficValues t;
    t.templateName = std::move(name);
    t.shape = shape;
    t.speed = speed;
    t.size = size;
    t.wheelRadius = wheelRadius;
    t.axles = axles;
    t.heavy = heavy;
    t.body = body;
    // Wheels roll without slipping: degrees per second = speed / circumference * 360, halved.
    t.wheelTurnSpeed = speed / (2 * 3.14159265f * wheelRadius) * 180;
    return t;
}

// What amplitude means depends on the layout: sideways reach for zig-zags and arcs, the gap
// between lanes for two lanes, and 0 for the straight lines. Coin height and trigger box are left
// at the struct's defaults.
CoinGroupValues coins(std::string name, CoinLayout layout, int count, float spacing, float amplitude,
                      Pickup pickup = Pickup::None) {
    CoinGroupValues c;
    c.templateName = std::move(name);
    c.layout = layout;
    c.coins = count;
    c.spacing = spacing;
    c.amplitude = amplitude;
    c.pickup = pickup;
    return c;
}

RideValues makeHighway() {
    RideValues v;
    // The shell's six vehicles, in the order of its items panel. Lane limits reach past the outer
    // lanes (x -6, 6) to the coins spawned at -8, yet keep the bike, leaned, inside the view; the
    // lean (degrees per unit of sideways speed) is held to about 9 degrees at full tilt, and
    // quicker bikes steer more steadily (less tilt).
    v.bikes = {
        bike("bike_street", BikeShape::Street, 2.8f, 6, 0.8f, 7.0f, 900, 0.36f, 1.45f, {0.82f, 0.1f, 0.1f, 1},
             {0.15f, 0.15f, 0.15f, 1}, {0.1f, 0.2f, 0.6f, 1}),
        bike("bike_sport", BikeShape::Sport, 3.2f, 6.5f, 0.7f, 7.1f, 1100, 0.34f, 1.4f, {0.1f, 0.35f, 0.9f, 1},
             {0.95f, 0.95f, 0.95f, 1}, {0.9f, 0.8f, 0.1f, 1}),
        bike("bike_chopper", BikeShape::Chopper, 2.6f, 5.5f, 0.9f, 6.8f, 760, 0.42f, 1.9f, {0.08f, 0.08f, 0.1f, 1},
             {0.75f, 0.75f, 0.8f, 1}, {0.45f, 0.25f, 0.1f, 1}),
        bike("bike_dirt", BikeShape::Dirt, 3.0f, 6, 0.75f, 7.0f, 980, 0.4f, 1.5f, {0.95f, 0.5f, 0.05f, 1},
             {0.2f, 0.2f, 0.2f, 1}, {0.1f, 0.5f, 0.2f, 1}),
        bike("bike_cruiser", BikeShape::Cruiser, 3.4f, 6.8f, 0.65f, 6.9f, 1040, 0.39f, 1.75f, {0.1f, 0.5f, 0.25f, 1},
             {0.85f, 0.7f, 0.3f, 1}, {0.3f, 0.1f, 0.1f, 1}),
        bike("bike_scooter", BikeShape::Scooter, 2.5f, 5, 0.9f, 7.1f, 1300, 0.26f, 1.2f, {0.95f, 0.95f, 0.9f, 1},
             {0.4f, 0.7f, 0.9f, 1}, {0.8f, 0.2f, 0.5f, 1}),
    };

    // Traffic is slower than any bike, so the bike catches up and weaves through it.
    v.traffic = {
        vehicle("traffic_sedan", TrafficShape::Sedan, 8, {2.0f, 1.4f, 4.4f}, 0.38f, 2, false, {0.2f, 0.4f, 0.85f, 1}),
        vehicle("traffic_hatchback", TrafficShape::Hatchback, 9, {1.9f, 1.5f, 3.6f}, 0.36f, 2, false,
                {0.9f, 0.85f, 0.2f, 1}),
        vehicle("traffic_van", TrafficShape::Van, 7, {2.1f, 2.3f, 5.0f}, 0.4f, 2, false, {0.92f, 0.92f, 0.92f, 1}),
        vehicle("traffic_pickup", TrafficShape::Pickup, 7.5f, {2.1f, 1.6f, 5.2f}, 0.42f, 2, false,
                {0.6f, 0.15f, 0.12f, 1}),
        vehicle("traffic_bus", TrafficShape::Bus, 5.5f, {2.5f, 3.2f, 11.0f}, 0.5f, 2, true, {0.95f, 0.65f, 0.1f, 1}),
        vehicle("traffic_truck", TrafficShape::Truck, 6, {2.5f, 3.4f, 12.0f}, 0.52f, 3, true, {0.3f, 0.3f, 0.35f, 1}),
    };

    // The two-lane group's gap of 3 equals the step between the road's default lane positions. The
    // last two entries are shorter versions of the line and zig-zag that carry a pickup, under
    // template names of their own.
    v.coinGroups = {
        coins("coins_line", CoinLayout::Line, 8, 4, 0),
        coins("coins_zigzag", CoinLayout::ZigZag, 10, 4, 2),
        coins("coins_arc", CoinLayout::Arc, 9, 4, 2.5f),
        coins("coins_two_lanes", CoinLayout::TwoLanes, 12, 4, 3),
        coins("coins_line_magnet", CoinLayout::Line, 6, 4, 0, Pickup::Magnet),
        coins("coins_zigzag_nitrous", CoinLayout::ZigZag, 8, 4, 2, Pickup::InstantNitrous),
    };
    return v;
}

}  // namespace

const RideValues& highwayValues() {
    // Built once, on the first call, and never changed afterwards, so callers may keep the
    // reference for as long as the program runs.
    static const RideValues values = makeHighway();
    return values;
}

namespace {

// Towers on pavement under a hazy grey-blue sky.
RideValues makeCity() {
    // Takes a new copy from makeHighway, so the edits below cannot reach the shared highway set.
    // Fields not assigned here keep the highway's values, such as building heights of 14 to 42 and
    // a fog end of 520.
    RideValues v = makeHighway();
    v.scenery.style = SceneryStyle::City;
    v.scenery.ground = {0.52f, 0.52f, 0.5f, 1};
    v.sky.picture = "city sky";
    v.sky.top = {0.45f, 0.58f, 0.78f, 1};
    v.sky.horizon = {0.8f, 0.82f, 0.84f, 1};
    v.sky.clouds = 0.2f;
    v.sky.hill = {0.5f, 0.54f, 0.6f, 1};
    v.sky.farHill = {0.62f, 0.66f, 0.72f, 1};
    v.environment.fogColour = {0.78f, 0.8f, 0.83f, 1};
    v.environment.sky = {0.62f, 0.7f, 0.8f, 1};
    v.environment.fogStart = 100;
    return v;
}

// The city after dark: a deep blue sky with stars, lit windows, and every lamp and headlight on.
RideValues makeNight() {
    // Starting from the city keeps its building style and dimensions. The overrides must follow
    // this line, since the assignment fills the whole struct, and a later change to makeCity shows
    // up at night too unless it is overridden below.
    RideValues v = makeCity();
    v.sky.picture = "night sky";
    v.sky.top = {0.02f, 0.03f, 0.1f, 1};
    v.sky.horizon = {0.12f, 0.14f, 0.3f, 1};
    v.sky.clouds = 0.05f;
    v.sky.stars = true;
    v.sky.hill = {0.06f, 0.07f, 0.12f, 1};
    v.sky.farHill = {0.09f, 0.1f, 0.18f, 1};
    v.scenery.ground = {0.3f, 0.3f, 0.32f, 1};
    // Just over half of the window bands are lit. The default share is 0, so the other three rides
    // have none.
    v.scenery.litShare = 0.55f;
    v.scenery.window = {0.08f, 0.1f, 0.16f, 1};
    v.environment.ambient = {0.22f, 0.24f, 0.34f, 1};
    v.environment.fogColour = {0.08f, 0.09f, 0.17f, 1};
    v.environment.sky = {0.05f, 0.06f, 0.14f, 1};
    // The fog starts nearer than the city's 100 and ends at 480 instead of 520, so distant things
    // fade into the dark sooner.
    v.environment.fogStart = 60;
    v.environment.fogEnd = 480;
    v.environment.sunColour = {0.6f, 0.68f, 1, 1};
    v.environment.sunIntensity = 0.45f;
    v.environment.lightsGlow = true;
    return v;
}

// A town's edge: low houses with pitched roofs among the grass, under a warm late sun.
RideValues makeUrban() {
    // Based on the highway and not on the city, so the ground stays the default green without
    // being set here.
    RideValues v = makeHighway();
    v.scenery.style = SceneryStyle::Urban;
    // Houses stand closer together and nearer to the road than the defaults of 24 and 22, and
    // their heights of 5 to 9 replace the towers' range.
    v.scenery.buildingSpacing = 20;
    v.scenery.buildingSetBack = 19;
    v.scenery.lowestBuilding = 5;
    v.scenery.tallestBuilding = 9;
    v.scenery.walls = {{0.86f, 0.78f, 0.64f, 1}, {0.78f, 0.5f, 0.4f, 1}, {0.9f, 0.88f, 0.82f, 1}, {0.6f, 0.7f, 0.78f, 1}};
    v.sky.picture = "evening sky";
    v.sky.top = {0.3f, 0.45f, 0.8f, 1};
    v.sky.horizon = {0.98f, 0.8f, 0.6f, 1};
    v.sky.hill = {0.36f, 0.42f, 0.3f, 1};
    v.sky.farHill = {0.55f, 0.5f, 0.55f, 1};
    v.environment.fogColour = {0.92f, 0.8f, 0.68f, 1};
    v.environment.sky = {0.85f, 0.72f, 0.62f, 1};
    v.environment.sunEuler = {25, -50, 0};
    v.environment.sunColour = {1, 0.85f, 0.65f, 1};
    return v;
}

}  // namespace

const std::vector<RideEnvironment>& rideEnvironments() {
    // These must be static: RideEnvironment holds a reference to its values, so locals would leave
    // the list dangling after the return. Night builds its own city copy inside makeNight and
    // shares nothing with `city`.
    static const RideValues city = makeCity(), night = makeNight(), urban = makeUrban();
    static const std::vector<RideEnvironment> all{
        {kHighwayScene, highwayValues()}, {"cityGameplay", city}, {"NightGameplay", night}, {"UrbanGameplay", urban}};
    return all;
}

// The match is exact and case matters: "cityGameplay" is found, "CityGameplay" is not, and an
// empty name gives false. The first call also builds all four value sets.
bool isRideScene(std::string_view scene) {
    const auto& all = rideEnvironments();
    return std::any_of(all.begin(), all.end(), [&](const RideEnvironment& e) { return e.scene == scene; });
}

}  // namespace velotrax::content
