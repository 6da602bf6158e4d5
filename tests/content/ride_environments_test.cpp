// The four riding environments: each loads by its scene name and is ridden like the highway, in
// its own setting: trees in the country, towers in the city, lit windows and glowing lights at
// night, houses with roofs in town.
#include <algorithm>
#include <string>

#include "ride_fixture.h"
#include "platform/render/material.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace velotrax::testing {
namespace {

class RideEnvironments : public HighwayRide {
protected:
    int activeNamed(const std::string& name) {
        int n = 0;
        for (auto& o : engine.objects())
            if (o && o->activeInHierarchy() && o->name() == name) ++n;
        return n;
    }
    std::shared_ptr<vt::Material> materialOf(const std::string& name) {
        for (auto& o : engine.objects())
            if (o && o->activeInHierarchy() && o->name() == name)
                if (auto* r = o->get<vt::Renderer>()) return r->sharedMaterial();
        return nullptr;
    }
};

TEST_F(RideEnvironments, EachLoadsByNameAndRidesInItsOwnSetting) {
    struct Case {
        const char* scene;
        bool trees, buildings, roofs, litWindows, lightsGlow;
    };
    const Case cases[] = {
        {"highWayGameplay", true, false, false, false, false},
        {"cityGameplay", false, true, false, false, false},
        {"NightGameplay", false, true, false, true, true},
        {"UrbanGameplay", true, true, true, false, false},
    };
    ASSERT_EQ(content::rideEnvironments().size(), std::size(cases));
    vt::Color firstFog{};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        resetRideStatics();
        ASSERT_TRUE(engine.loadSceneNow(c.scene));
        frames(1);
        EXPECT_EQ(activeNamed("Tree") > 0, c.trees);
        EXPECT_EQ(activeNamed("Building") > 0, c.buildings);
        EXPECT_EQ(activeNamed("Roof") > 0, c.roofs);
        EXPECT_EQ(activeNamed("LitWindows") > 0, c.litWindows);
        if (c.litWindows) {
            ASSERT_NE(materialOf("LitWindows"), nullptr);
            EXPECT_FALSE(materialOf("LitWindows")->lit) << "lit windows give their own light";
        }
        // The lamps' bulbs share the vehicles' headlight colour.
        ASSERT_NE(materialOf("Bulb"), nullptr);
        EXPECT_EQ(!materialOf("Bulb")->lit, c.lightsGlow);
        // Each setting has its own fog.
        const vt::Color fog = engine.module<vt::RenderWorld>().environment().fogColour;
        if (&c == &cases[0]) firstFog = fog;
        else EXPECT_NE(fog, firstFog);

        // A run starts and rides as on the highway.
        seconds(3.5f);
        EXPECT_GE(objectsNamedLike("coins_"), 1);
        const float z = bike().position().z;
        seconds(2);
        EXPECT_GT(bike().position().z, z + 10);
    }
}

// Every window band faces the road, from either side.
TEST_F(RideEnvironments, WindowsFaceTheRoad) {
    ASSERT_TRUE(engine.loadSceneNow("NightGameplay"));
    frames(1);
    int checked = 0;
    for (auto& o : engine.objects()) {
        if (!o || !o->activeInHierarchy() || (o->name() != "Windows" && o->name() != "LitWindows")) continue;
        const vt::Renderer& r = *o->get<vt::Renderer>();
        const vt::Mesh& m = *r.mesh();
        ASSERT_FALSE(m.positions.empty());
        const vt::Mat4 toWorld = o->localToWorld();
        const vt::Vec3 a = toWorld * vt::Vec4(m.positions[m.indices[0]], 1);
        const vt::Vec3 b = toWorld * vt::Vec4(m.positions[m.indices[1]], 1);
        const vt::Vec3 c = toWorld * vt::Vec4(m.positions[m.indices[2]], 1);
        // Mirroring turns the winding; the drawer does the same, so the seen face is the one whose
        // winding, undone by the mirror, points outward.
        vt::Vec3 face = glm::cross(b - a, c - a);
        if (glm::determinant(glm::mat3(toWorld)) < 0) face = -face;
        EXPECT_LT(face.x * a.x, 0) << "a window band at x " << a.x << " faces away from the road";
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

// A town roof stands on its house's walls, as wide as the house: nothing of it is sunk into the
// house (to be shaded and then covered) or floats above it.
TEST_F(RideEnvironments, RoofsStandOnTheirWalls) {
    ASSERT_TRUE(engine.loadSceneNow("UrbanGameplay"));
    frames(1);
    int checked = 0;
    for (auto& o : engine.objects()) {
        if (!o || !o->activeInHierarchy() || o->name() != "Roof") continue;
        vt::SceneObject* walls = o->parent() ? o->parent()->findChild("Walls") : nullptr;
        ASSERT_NE(walls, nullptr);
        const vt::Aabb roof = o->get<vt::Renderer>()->worldBounds(), house = walls->get<vt::Renderer>()->worldBounds();
        EXPECT_NEAR(roof.min.y, house.max.y, 1e-3f);
        EXPECT_NEAR(roof.size().x, house.size().x, 1e-3f);
        EXPECT_GT(roof.size().y, 1.0f);
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

}  // namespace
}  // namespace velotrax::testing
