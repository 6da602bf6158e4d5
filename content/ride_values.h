#pragma once
// The designers' values of the ride, as plain structs with member defaults: one struct per
// template or scene family. ride_values.cpp fills them for the highway ride in one place; the
// builders only read them.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace velotrax::content {

// How a bike is drawn; the behaviour only sees the designer values.
enum class BikeShape { Street, Sport, Chopper, Dirt, Cruiser, Scooter };

struct BikeValues {
    std::string templateName;
    BikeShape shape = BikeShape::Street;
    float turnSpeed = 3;
    float carSpeed = 6;
    float tilt = 1;
    std::vector<float> limits{-7, 7};
    float wheelSpeed = 900;
    float magnetPowerTime = 3;
    float wheelRadius = 0.38f;
    float wheelBase = 1.5f;  // front to rear axle
    // The ridden bike is drawn (and collides) this many times its modelled size: the camera never
    // follows it sideways, so the view spans both lane limits, and at life size the bike would be
    // a speck a twenty-fifth of the screen across.
    float size = 2.2f;
    vt::Color body{0.8f, 0.1f, 0.1f, 1};
    vt::Color trim{0.15f, 0.15f, 0.15f, 1};
    vt::Color rider{0.1f, 0.2f, 0.6f, 1};
};

enum class TrafficShape { Sedan, Hatchback, Van, Pickup, Bus, Truck };

struct TrafficValues {
    std::string templateName;
    TrafficShape shape = TrafficShape::Sedan;
    float speed = 8;            // forward, units per second
    float wheelTurnSpeed = 240; // half the wheel spin, degrees per second
    vt::Vec3 size{2, 1.4f, 4.4f};
    float wheelRadius = 0.4f;
    int axles = 2;
    bool heavy = false;         // carries the one-heavy-vehicle limit
    vt::Color body{0.2f, 0.4f, 0.8f, 1};
    // Close-call zones beside the vehicle: width across, extra length past each end.
    float closeCallWidth = 2.0f;
    float closeCallGap = 0.2f;
    float closeCallOverhang = 3.0f;
};

enum class CoinLayout { Line, ZigZag, Arc, TwoLanes };
enum class Pickup { None, Magnet, InstantNitrous };

struct CoinGroupValues {
    std::string templateName;
    CoinLayout layout = CoinLayout::Line;
    int coins = 8;
    float spacing = 4;          // along the road between coins
    float amplitude = 2;        // sideways reach of zig-zags and arcs, lane gap of two lanes
    float coinHeight = -2;      // local y: the group sits at 3, the coins ride at 1
    vt::Vec3 coinBox{1.2f, 1.2f, 1.2f};
    Pickup pickup = Pickup::None;
};

struct RoadValues {
    int blocks = 3;
    float blockLength = 150;
    float width = 18;                    // asphalt, centred on x = 0
    float shoulder = 200;                // grass each side, out past the view's edges at the horizon
    // The trigger the bike enters sits this far into each block, this deep: past the camera's
    // reach behind the bike, so the block left behind jumps while out of view.
    float triggerInset = 25;
    float triggerDepth = 8;
    float markingTileLength = 12;        // one dash period along the road
    vt::Vec2 markingScroll{0, -0.4f};    // texture offsets per second
    // Lane x positions; the spawner never uses the last entry, so it is a spare.
    std::vector<float> trafficPositions{-6, -3, 0, 3, 6, 9};
};

// What lines the road: trees, rocks and grass; tall buildings on pavement; or low houses with
// pitched roofs among the grass.
enum class SceneryStyle { Countryside, City, Urban };

struct SceneryValues {
    SceneryStyle style = SceneryStyle::Countryside;
    float treeSpacing = 25;   // per block side
    float lampSpacing = 50;
    int rocksPerBlock = 4;
    float propDistance = 13;  // from the road's centre line to roadside props
    // Buildings (City and Urban): one every `buildingSpacing` along each side, set back from the
    // road's centre line by `buildingSetBack`, between the two heights; one window band a floor.
    float buildingSpacing = 24;
    float buildingSetBack = 22;
    float lowestBuilding = 14, tallestBuilding = 42;
    float floorHeight = 3.5f;
    // Beside the road: grass, or pavement in a city. A plain colour: a grain over the grass was
    // barely seen, and reading a picture for every grass pixel cost the software rasteriser 0.2
    // to 0.4 ms a frame.
    vt::Color ground{0.27f, 0.54f, 0.18f, 1};
    std::vector<vt::Color> walls{{0.62f, 0.6f, 0.56f, 1}, {0.5f, 0.55f, 0.6f, 1}, {0.7f, 0.66f, 0.58f, 1}};
    vt::Color window{0.25f, 0.32f, 0.42f, 1};
    vt::Color litWindow{1, 0.85f, 0.45f, 1};
    float litShare = 0;  // of the window bands, lit from inside (night)
};

struct CameraValues {
    // Views: chase, low, high.
    // The camera never follows the bike sideways, so every view must see the bike at either lane
    // limit, leaned and yawed, on a portrait screen: about 18 across at the bike's depth, no more,
    // or the bike shrinks. All stand 5 or more above anything the road passes under (the start
    // gantry), which would otherwise sweep the screen as a dark band.
    std::vector<vt::Vec3> OffectTypes{{0, 13, -20}, {0, 11, -22}, {0, 18, -17}};
    std::vector<vt::Vec3> camRotations{{22, 0, 0}, {16, 0, 0}, {30, 0, 0}};
    float fieldOfView = 70;
    float farClip = 700;
};

struct SkyValues {
    // The picture's lower edge sits 20 below the ground, so its haze meets the horizon; the
    // ground hides anything lower.
    vt::Vec3 offset{0, 130, 520};
    vt::Vec2 size{1400, 300};
    vt::Vec2 cloudScroll{0.004f, 0};
    // The picture: `top` at its upper edge fading to `horizon`, with cloud bands of `clouds`
    // strength and, where `stars` is set, a scatter of them in the upper half.
    std::string picture = "sky";
    vt::Color top{0.35f, 0.55f, 0.9f, 1}, horizon{0.75f, 0.85f, 0.95f, 1};
    float clouds = 0.35f;
    bool stars = false;
    vt::Color hill{0.32f, 0.45f, 0.38f, 1}, farHill{0.45f, 0.55f, 0.6f, 1};
};

struct EnvironmentValues {
    vt::Color ambient{0.45f, 0.47f, 0.52f, 1};
    vt::Color fogColour{0.72f, 0.8f, 0.88f, 1};
    float fogStart = 120;
    float fogEnd = 520;
    vt::Color sky{0.5f, 0.7f, 0.92f, 1};
    vt::Vec3 sunEuler{45, -30, 0};
    vt::Color sunColour{1, 0.96f, 0.88f, 1};
    float sunIntensity = 1.1f;
    bool lightsGlow = false;  // headlights, tail lights and lamps give their own light (night)
};

struct HudValues {
    float nitrousDecrementSpeed = 10;
    // The needle stands on a pivot near the dial's foot: from pointing left at rest, over the top,
    // to pointing right at top speed, so it stays within the dial (past 90 it would dip below).
    std::vector<float> needleRotations{90, -90};
    float speedoTopSpeed = 60;
};

struct RideValues {
    std::vector<BikeValues> bikes;
    std::vector<TrafficValues> traffic;
    std::vector<CoinGroupValues> coinGroups;
    RoadValues road;
    SceneryValues scenery;
    CameraValues camera;
    SkyValues sky;
    EnvironmentValues environment;
    HudValues hud;
};

// The highway ride's values.
const RideValues& highwayValues();

inline constexpr std::string_view kHighwayScene = "highWayGameplay";

// The four riding environments the environment selection loads by scene name, highway first:
// the same ride, bikes, traffic and coins in another setting.
struct RideEnvironment {
    std::string_view scene;
    const RideValues& values;
};
const std::vector<RideEnvironment>& rideEnvironments();
// Whether a scene name is one of them (ridden straight away, without the shell's title).
bool isRideScene(std::string_view scene);

}  // namespace velotrax::content
