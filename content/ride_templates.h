#pragma once
// The ride's templates: bikes, traffic vehicles and coin groups, built from the designer values
// of ride_values.h with meshes made in code. Each register function adds one template per entry
// under the entry's templateName.
#include <string>
#include <vector>

#include "content/ride_values.h"

namespace vt {
class Engine;
class SceneObject;
}  // namespace vt

namespace velotrax::content {

// A bike: tagged "Player", a rigid body and a solid box collider on the root, the
// playerBIKEControl with its values, the leaning body under the fall anchor, spinning wheels.
vt::SceneObject& buildBike(vt::Engine& engine, const BikeValues& values);
// The same bike's body and wheels alone, for display: no rider, behaviour, rigid body or collider.
vt::SceneObject& buildBikeModel(vt::Engine& engine, const BikeValues& values, std::string name);
// A traffic vehicle: tagged "trafficCar", a solid box collider and its hull's renderer on the
// root (so it learns when it leaves the view), trafficCar with its wheels, a close-call zone on
// each side, and the one-heavy-vehicle limit on heavy ones.
vt::SceneObject& buildTrafficVehicle(vt::Engine& engine, const TrafficValues& values);
// A coin group: coins tagged "coin" with trigger boxes and coinControl, laid out along +z from
// the root, an optional magnet or nitrous pickup, and a shadow on the road whose leaving the view
// removes the group.
vt::SceneObject& buildCoinGroup(vt::Engine& engine, const CoinGroupValues& values);

void registerRideTemplates(vt::Engine& engine, const RideValues& values);

}  // namespace velotrax::content
