// Meshes built in code: shapes face outward and enclose the right volume; renderers' bounds and
// materials.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/mesh_shapes.h"
#include "platform/render/render_world.h"
#include "platform/render/renderer.h"

namespace vt {
namespace {

// The divergence theorem: sum over faces of a . (b x c) / 6 is the enclosed volume, positive
// only when every face winds outward.
float signedVolume(const Mesh& m) {
    // Each term is the signed volume of the tetrahedron from the origin to one triangle. Parts
    // outside a closed mesh cancel, so the origin need not lie inside it. An open mesh gives a sum
    // that depends on where it stands, which is why the caller skips those.
    double v = 0;
    // Writing i + 2 < size, rather than subtracting from the unsigned size, keeps an empty index
    // list from wrapping round to a huge bound. An incomplete last triple is ignored.
    for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return float(v);
}

// Winding is checked twice: over the whole mesh by the sign of its volume, and triangle by
// triangle against the vertex normals. The second check also covers the open shapes, which have no
// volume to compare.
TEST(Mesh, ShapesWindOutwardAndAgreeWithTheirNormals) {
    const float pi = glm::pi<float>();
    struct Case {
        const char* what;
        Mesh mesh;
        Vec3 boundsSize;
        float volume;  // 0 for open shapes
        // An absolute tolerance, not a fraction. For the sphere it makes a band: 0.9 of the ideal
        // volume plus or minus 0.1 of it accepts about 3.35 to 4.19, so a mesh bulging beyond the
        // true sphere fails.
        float volumeTolerance;
    };
    // The box is 2 * 3 * 4 = 24, and the wedge and roof each fill half of that, 12. The cylinder
    // has radius 1, height 2 and 8 sides: 4 * sin(45 degrees) * 2 is about 5.66, against 6.28 for
    // a round one.
    const Case cases[] = {
        {"box", shapes::box({2, 3, 4}), {2, 3, 4}, 24, 1e-4f},
        {"wedge", shapes::wedge({2, 3, 4}), {2, 3, 4}, 12, 1e-4f},
        {"roof", shapes::roof({2, 3, 4}), {2, 3, 4}, 12, 1e-4f},
        // An n-gon prism: n/2 r^2 sin(2 pi / n) h.
        {"cylinder", shapes::cylinder(1, 2, 8), {2, 2, 2}, 4 * std::sin(2 * pi / 8) * 2, 1e-4f},
        // Inscribed in the sphere: a bit less than 4/3 pi r^3.
        {"sphere", shapes::sphere(1, 8, 12), {2, 2, 2}, 4.0f / 3 * pi * 0.9f, 4.0f / 3 * pi * 0.1f},
        {"plane", shapes::plane({3, 5}), {3, 0, 5}, 0, 0},
        {"quad", shapes::quad({3, 5}), {3, 5, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        const Mesh& m = c.mesh;
        std::string why;
        EXPECT_TRUE(m.validate(&why)) << c.what << ": " << why;
        // The triangle loop reads normals by position index, so a length mismatch has to end the
        // test here instead of reading past the end.
        ASSERT_EQ(m.normals.size(), m.positions.size()) << c.what;
        ASSERT_EQ(m.uvs.size(), m.positions.size()) << c.what;
        const Vec3 size = m.bounds.size();
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(size[k], c.boundsSize[k], 1e-4f) << c.what << " bounds axis " << k;
        if (c.volume > 0) {
            EXPECT_NEAR(signedVolume(m), c.volume, c.volumeTolerance) << c.what;
        }
        for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const uint32_t a = m.indices[i], b = m.indices[i + 1], d = m.indices[i + 2];
            // The cross product points to the side the triangle faces, and its length is twice the
            // area. A triangle without area has no direction, so that is ruled out before the dot
            // product is judged.
            const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[d] - m.positions[a]);
            ASSERT_GT(glm::length(face), 0) << c.what << ": triangle " << i / 3 << " has no area";
            for (uint32_t v : {a, b, d}) {
                EXPECT_NEAR(glm::length(m.normals[v]), 1, 1e-4f) << c.what;
                // Only the sign matters: a smooth normal on a curved shape may lean away from the
                // flat face, as long as it stays within 90 degrees of it.
                EXPECT_GT(glm::dot(face, m.normals[v]), 0) << c.what << ": triangle " << i / 3 << " winds against its normal";
            }
        }
    }
}

TEST(Mesh, FlatShapesFaceTheirWayWithUvsAlongTheirAxes) {
    const Mesh plane = shapes::plane({2, 2}), quad = shapes::quad({2, 2});
    for (std::size_t i = 0; i < plane.positions.size(); ++i) {
        EXPECT_EQ(plane.normals[i], Vec3(0, 1, 0));
        // The plane spans -1 to 1, so x = -1 must give u = 0 and x = 1 must give u = 1.
        EXPECT_FLOAT_EQ(plane.uvs[i].x, (plane.positions[i].x + 1) / 2) << "u along x";
        EXPECT_FLOAT_EQ(plane.uvs[i].y, (plane.positions[i].z + 1) / 2) << "v along the road";
    }
    for (std::size_t i = 0; i < quad.positions.size(); ++i) {
        EXPECT_EQ(quad.normals[i], Vec3(0, 0, -1)) << "towards a camera looking along +z";
        EXPECT_FLOAT_EQ(quad.uvs[i].x, (quad.positions[i].x + 1) / 2);
        EXPECT_FLOAT_EQ(quad.uvs[i].y, (quad.positions[i].y + 1) / 2);
    }
}

TEST(Mesh, ValidationNamesTheFault) {
    struct Case {
        const char* what;
        Mesh mesh;
    };
    Mesh good = shapes::box();
    Mesh shortIndices = good, badIndex = good, shortNormals = good, shortUvs = good, shortColours = good;
    shortIndices.indices.pop_back();
    // Valid indices end at size - 1, so the size itself is the smallest index that is out of
    // range.
    badIndex.indices[4] = uint32_t(good.positions.size());
    shortNormals.normals.pop_back();
    shortUvs.uvs.pop_back();
    shortColours.colours.assign(3, Color{});
    // The untouched box must pass, so that each failure below can come only from the one edit made
    // to its copy.
    EXPECT_TRUE(good.validate());
    for (const Case& c : {Case{"indices not in threes", shortIndices}, Case{"index past the end", badIndex},
                          Case{"normals short", shortNormals}, Case{"uvs short", shortUvs},
                          Case{"colours short", shortColours}}) {
        std::string why;
        EXPECT_FALSE(c.mesh.validate(&why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

// The child sits at 10 + 0 in x and 2 * 5 = 10 in z, because the parent's scale also stretches the
// local offset. Its z size is 3 * 2 = 6, which the quarter turn lays along x, leaving 2 for y and
// z. These sizes rely on the box being one unit wide.
TEST(Renderer, WorldBoundsFollowTheObject) {
    Engine engine;
    auto box = engine.module<RenderWorld>().meshes().find("box");
    ASSERT_TRUE(box);
    SceneObject& parent = engine.createObject("parent");
    parent.setPosition({10, 0, 0});
    parent.setLocalScale({2, 2, 2});
    SceneObject& child = engine.createObject("child", &parent);
    child.setLocalPosition({0, 0, 5});
    child.setLocalScale({1, 1, 3});
    child.setLocalEulerAngles({0, 90, 0});  // its long z axis now lies along x
    Renderer& r = child.add<Renderer>(box, nullptr);
    const Aabb b = r.worldBounds();
    EXPECT_NEAR(b.centre().x, 10, 1e-4f);
    EXPECT_NEAR(b.centre().z, 10, 1e-4f);
    EXPECT_NEAR(b.size().x, 6, 1e-4f);
    EXPECT_NEAR(b.size().y, 2, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
    r.setMesh(nullptr);
    EXPECT_TRUE(r.worldBounds().empty());
}

TEST(Renderer, InstanceMaterialsLeaveSharedOnesAlone) {
    Engine engine;
    auto road = std::make_shared<Material>("road");
    auto texture = std::make_shared<Texture>("asphalt", Image::filled(4, 4, {0.2f, 0.2f, 0.2f, 1}));
    road->setMainTexture(texture);
    Renderer& a = engine.createObject("a").add<Renderer>(nullptr, road);
    Renderer& b = engine.createObject("b").add<Renderer>(nullptr, road);

    // The first call gives this renderer a copy of the shared material and keeps it, so later
    // edits through it stay with this object.
    auto own = a.material();
    EXPECT_NE(own, road);
    EXPECT_EQ(a.material(), own) << "the same instance on later calls";
    EXPECT_EQ(own->texture(), texture) << "the copy keeps the texture";
    own->setTextureOffset(kMainTextureProperty, {0, 2.5f});
    own->setTextureOffset("_Detail", {1, 0});
    EXPECT_EQ(own->textureOffset(), Vec2(0, 2.5f));
    EXPECT_EQ(own->textureOffset("_Detail"), Vec2(1, 0)) << "offsets are per property";
    EXPECT_EQ(own->textureScale("_Detail"), Vec2(1)) << "scale defaults to one";
    EXPECT_EQ(road->textureOffset(), Vec2(0)) << "the shared material is untouched";
    EXPECT_EQ(b.sharedMaterial(), road);

    road->colour = {1, 0, 0, 1};
    EXPECT_EQ(b.sharedMaterial()->colour, (Color{1, 0, 0, 1})) << "shared changes reach every holder";
    // The copy was taken while road still had its default colour, so it must keep that after road
    // turns red.
    EXPECT_EQ(own->colour, Color{}) << "but not an instance";

    std::vector<std::string> lines;
    // The sink writes into lines by reference, so it is removed before that vector goes out of
    // scope.
    const int sink = addLogSink([&](LogLevel, std::string_view l) { lines.emplace_back(l); });
    setLogToStderr(false);
    EXPECT_EQ(a.material(3), nullptr);
    setLogToStderr(true);
    removeLogSink(sink);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(lines[0].rfind("a: renderer has no material 3", 0), 0u) << "names the object: " << lines[0];
}

}  // namespace
}  // namespace vt
