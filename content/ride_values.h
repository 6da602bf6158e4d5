#pragma once
// The designers' values of the ride, as plain structs with member defaults: one struct per
// template or scene family. ride_values.cpp fills them for the highway ride in one place; the
// builders only read them.
#include <string>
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
    float tilt = 1.5f;
    std::vector<float> limits{-8, 8};
    float wheelSpeed = 900;
    float magnetPowerTime = 3;
    float wheelRadius = 0.38f;
    float wheelBase = 1.5f;  // front to rear axle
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
    float shoulder = 60;                 // grass each side
    // The trigger the bike enters sits this far into each block, this deep: past the camera's
    // reach behind the bike, so the block left behind jumps while out of view.
    float triggerInset = 25;
    float triggerDepth = 8;
    float markingTileLength = 12;        // one dash period along the road
    vt::Vec2 markingScroll{0, -0.4f};    // texture offsets per second
    // Lane x positions; the spawner never uses the last entry, so it is a spare.
    std::vector<float> trafficPositions{-6, -3, 0, 3, 6, 9};
};

struct SceneryValues {
    float treeSpacing = 25;   // per block side
    float lampSpacing = 50;
    int rocksPerBlock = 4;
    float propDistance = 13;  // from the road's centre line to roadside props
};

struct CameraValues {
    // Views: chase, low, high.
    // The camera never follows the bike sideways, so every view must see the whole road (x -9..9)
    // at the bike's depth on a portrait screen: high, looking down, with a wide field of view.
    std::vector<vt::Vec3> OffectTypes{{0, 10, -13}, {0, 7, -16}, {0, 19, -11}};
    std::vector<vt::Vec3> camRotations{{24, 0, 0}, {16, 0, 0}, {48, 0, 0}};
    float fieldOfView = 78;
    float farClip = 700;
};

struct SkyValues {
    // The picture's lower edge sits 20 below the ground, so its haze meets the horizon; the
    // ground hides anything lower.
    vt::Vec3 offset{0, 130, 520};
    vt::Vec2 size{1400, 300};
    vt::Vec2 cloudScroll{0.004f, 0};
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
};

struct HudValues {
    float nitrousDecrementSpeed = 10;
    std::vector<float> needleRotations{120, -120};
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

}  // namespace velotrax::content
