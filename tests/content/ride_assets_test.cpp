// The ride's meshes made to a size: one shared mesh per name, the name spelling each number to a
// thousandth, and sizes that name alike sharing a mesh however often and in whatever order they
// are asked for.
#include <gtest/gtest.h>

#include "content/ride_assets.h"
#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace velotrax::content {
namespace {

TEST(RideAssetsTest, MeshesMadeToASizeAreNamedByItAndSharedByName) {
    vt::Engine engine;
    auto& assets = engine.module<RideAssets>();
    auto& library = engine.module<vt::RenderWorld>().meshes();
    struct Case {
        std::shared_ptr<const vt::Mesh> mesh;
        const char* name;
    };
    const Case cases[] = {
        {assets.box({1, 2, 3}), "box 1 2 3"},
        {assets.box({0.12345f, 2.5f, 1e-4f}), "box 0.123 2.5 0"},
        {assets.box({-0.0f, 1, 1}), "box -0 1 1"},
        {assets.cylinder(0.5f, 0.12f, 14), "cylinder 0.5 0.12 14"},
        {assets.shiftedBox({1, 1, 1}, {0, 0.75f, -1.3f}), "box at 1 1 1 0 0.75 -1.3"},
        {assets.quad({123456.7f, 2}), "quad 123457 2"},
        {assets.seenArea({{-0.8f, 0.03f, -1}, {3.8f, 0.03f, 41}}), "seen area -0.8 0.03 -1 3.8 0.03 41"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.mesh, nullptr) << c.name;
        EXPECT_EQ(c.mesh->name, c.name);
        EXPECT_EQ(library.find(c.name), c.mesh) << c.name;
    }
    EXPECT_EQ(assets.box({1, 2, 3}), cases[0].mesh) << "asked again";
    EXPECT_EQ(assets.box({0.1231f, 2.5f, 0}), cases[1].mesh) << "another size with the same name";
    EXPECT_EQ(assets.box({0.12345f, 2.5f, 1e-4f}), cases[1].mesh) << "the first size once more";
    EXPECT_NE(assets.box({0, 1, 1}), cases[2].mesh) << "zero and minus zero are named apart";
    EXPECT_NE(assets.cylinder(0.5f, 0.12f, 8), cases[3].mesh);

    // A mesh of that name already in the library (made elsewhere first) is the one handed out.
    vt::Mesh made;
    made.name = "box 4 4 4";
    auto elsewhere = std::make_shared<const vt::Mesh>(made);
    library.add("box 4 4 4", elsewhere);
    EXPECT_EQ(assets.box({4, 4, 4}), elsewhere);
    EXPECT_EQ(assets.box({4, 4, 4}), elsewhere);
}

}  // namespace
}  // namespace velotrax::content
