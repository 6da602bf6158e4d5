// The ride's templates carry what the ride's behaviours rely on, and their close-call zones and
// pickups work when the real bike rides past them.
#include "ride_fixture.h"
#include "ride/CloseCall.h"
#include "ride/trafficCar.h"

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

}  // namespace
}  // namespace velotrax::testing
