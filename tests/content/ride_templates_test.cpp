// The ride's templates carry what the ride's behaviours rely on, and their close-call zones and
// pickups work when the real bike rides past them.
#include "ride_fixture.h"
#include "ride/CloseCall.h"
#include "ride/trafficCar.h"

#include <algorithm>
#include <cmath>

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"

namespace velotrax::testing {
namespace {

TEST_F(HighwayRide, TrafficTemplatesCarryWhatTheRideTestsFor) {
    load();
    int heavy = 0;
    for (const content::TrafficValues& v : values.traffic) {
        SCOPED_TRACE(v.templateName);
        vt::SceneObject& car = engine.instantiate(*engine.templates().find(v.templateName));
        EXPECT_NE(car.tag().find("trafficCar"), std::string::npos);
        auto* box = car.get<vt::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->isTrigger());
        auto* behaviour = car.get<trafficCar>();
        ASSERT_NE(behaviour, nullptr);
        EXPECT_GT(behaviour->speed, 0);
        ASSERT_FALSE(behaviour->wheelObjs.empty());
        for (auto& w : behaviour->wheelObjs) EXPECT_TRUE(w);
        int zones = 0;
        float sides = 0;
        for (vt::SceneObject* child : car.children())
            if (child->get<CloseCall>()) {
                ++zones;
                sides += child->localPosition().x > 0 ? 1 : -1;
                ASSERT_NE(child->get<vt::BoxCollider>(), nullptr);
                EXPECT_TRUE(child->get<vt::BoxCollider>()->isTrigger());
            }
        EXPECT_EQ(zones, 2);
        EXPECT_EQ(sides, 0);  // one each side
        const bool isHeavy = car.get<JustOneHeavyVechileOnScene>() != nullptr;
        EXPECT_EQ(isHeavy, v.heavy);
        heavy += isHeavy;
        engine.destroy(car);
    }
    EXPECT_GE(heavy, 2);
    EXPECT_GE(values.traffic.size(), 5u);
    EXPECT_EQ(values.bikes.size(), 6u);
}

TEST_F(HighwayRide, PassingCloseToTrafficPaysTheAward) {
    load();
    frames(1);
    // Each vehicle in the lane beside the bike, overtaken on one side or the other.
    struct Case {
        const char* vehicle;
        float side;
    };
    // The bus goes first, before the run's spawns could put another heavy vehicle on the road.
    for (Case c : {Case{"traffic_bus", 3}, Case{"traffic_sedan", -3}, Case{"traffic_hatchback", 3}}) {
        SCOPED_TRACE(c.vehicle);
        const int before = GamePlayController::collectedCoinsCounts;
        const float nitrous = NitrousIndicator::NitrousCount;
        vt::SceneObject& car = placeAhead(c.vehicle, {c.side, 0, 12});
        const vt::Ref<vt::SceneObject> carRef = car;
        // Ride past; the award message goes away on its own before the next case.
        seconds(2.9f);
        EXPECT_FALSE(GamePlayController::isGameEnded);
        EXPECT_EQ(GamePlayController::collectedCoinsCounts, before + 10);
        EXPECT_EQ(NitrousIndicator::NitrousCount, nitrous + 1);
        if (carRef) engine.destroy(*carRef);
        controller().cancelScheduled();  // keep the run's own spawns out of the way
        frames(1);
    }
}

TEST_F(HighwayRide, PickupsInCoinGroupsAreTakenByTheBike) {
    load();
    frames(1);
    placeAhead("coins_zigzag_nitrous", {0, 3, 10});
    seconds(3.5f);
    EXPECT_GE(NitrousIndicator::NitrousCount, 30);
    EXPECT_EQ(named("NitrousCount").get<vt::Text3D>()->text, "030");
    controller().cancelScheduled();
    placeAhead("coins_line_magnet", {0, 3, 10});
    int frame = 0;
    while (!coinControl::isONMagetPower && frame++ < 300) frames(1);
    EXPECT_TRUE(coinControl::isONMagetPower);
}

// Each coin, and the pickup, carries its own shadow spot on the road beneath it (the group is not
// darkened as one box), so a taken coin's shadow goes with it; the area the group counts as seen
// in still runs from before its first coin to past its pickup, and draws nothing itself.
TEST_F(HighwayRide, CoinsCastTheirOwnShadowsAndTheGroupIsSeenOverItsWholeLength) {
    load();
    for (const content::CoinGroupValues& v : values.coinGroups) {
        SCOPED_TRACE(v.templateName);
        vt::SceneObject& group = engine.instantiate(*engine.templates().find(v.templateName));
        int shadowed = 0, floating = 0;
        float last = 0;
        for (vt::SceneObject* child : group.children()) {
            last = std::max(last, child->localPosition().z);
            ++floating;
            for (vt::SceneObject* part : child->children()) {
                if (part->name() != "Shadow") continue;
                const auto* r = part->get<vt::Renderer>();
                ASSERT_TRUE(r && r->mesh());
                const vt::Mesh& m = *r->mesh();
                const vt::Aabb b = r->worldBounds();
                EXPECT_NEAR(b.centre().x, child->position().x, 1e-4f);
                EXPECT_NEAR(b.centre().z, child->position().z, 1e-4f);
                EXPECT_LT(b.max.y, child->position().y - 0.9f) << "on the road, below what casts it";
                EXPECT_LT(b.size().x, 1.2f);
                for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
                    const vt::Vec3 p0 = m.positions[m.indices[i]], p1 = m.positions[m.indices[i + 1]], p2 = m.positions[m.indices[i + 2]];
                    EXPECT_GT(glm::cross(p1 - p0, p2 - p0).y, 0.0f) << "faces up";
                }
                ++shadowed;
            }
        }
        EXPECT_EQ(floating, v.coins + (v.pickup == content::Pickup::None ? 0 : 1));
        EXPECT_EQ(shadowed, floating) << "every coin and pickup casts one";

        const auto* seen = group.get<vt::Renderer>();
        ASSERT_TRUE(seen && seen->mesh());
        EXPECT_TRUE(seen->mesh()->indices.empty()) << "the group's own renderer only gives its area";
        EXPECT_LT(seen->mesh()->bounds.min.z, 0.0f);
        EXPECT_GT(seen->mesh()->bounds.max.z, last);

        // A coin taken away takes its shadow with it.
        vt::SceneObject* coin = nullptr;
        for (vt::SceneObject* child : group.children())
            if (child->tag() == "coin") coin = child;
        ASSERT_NE(coin, nullptr);
        const std::size_t before = group.children().size();
        engine.destroy(*coin);
        frames(1);
        EXPECT_EQ(group.children().size(), before - 1);
        engine.destroy(group);
        frames(1);
    }
}

}  // namespace
}  // namespace velotrax::testing
