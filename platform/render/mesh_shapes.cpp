#include "platform/render/mesh_shapes.h"

#include <algorithm>
#include <cmath>

namespace vt::shapes {
namespace {

// Appends one flat face (a fan of three or four corners given in the winding order of mesh.h).
void addFace(Mesh& m, std::initializer_list<Vec3> corners, std::initializer_list<Vec2> uvs) {
    const auto base = uint32_t(m.positions.size());
    const Vec3* c = corners.begin();
    const Vec3 normal = glm::normalize(glm::cross(c[1] - c[0], c[2] - c[0]));
    auto uv = uvs.begin();
    for (const Vec3& p : corners) {
        m.positions.push_back(p);
        m.normals.push_back(normal);
        m.uvs.push_back(*uv++);
    }
    for (uint32_t i = 1; i + 1 < corners.size(); ++i) m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
}

// A rectangle whose corners a, b, c, d are listed so that cross(b - a, c - a) points outward.
void addRect(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
    addFace(m, {a, b, c, d}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
}

Mesh finish(Mesh m, const char* name) {
    m.name = name;
    m.recalculateBounds();
    return m;
}

}  // namespace

Mesh box(Vec3 size) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    addRect(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z});        // front +z
    addRect(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z});    // back -z
    addRect(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z});        // right +x
    addRect(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z});    // left -x
    addRect(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z});        // top +y
    addRect(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});    // bottom -y
    return finish(std::move(m), "box");
}

Mesh plane(Vec2 size) {
    const Vec2 h = size * 0.5f;
    Mesh m;
    // u runs along x and v along z, so a texture offset in v scrolls along the road.
    addFace(m, {{-h.x, 0, -h.y}, {-h.x, 0, h.y}, {h.x, 0, h.y}, {h.x, 0, -h.y}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    return finish(std::move(m), "plane");
}

Mesh quad(Vec2 size) {
    const Vec2 h = size * 0.5f;
    Mesh m;
    // u runs along x and v along y, as the camera looking along +z sees it.
    addFace(m, {{-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    return finish(std::move(m), "quad");
}

Mesh cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    const float h = height * 0.5f;
    Mesh m;
    auto rim = [&](int i, float y) {
        const float a = glm::two_pi<float>() * float(i) / float(segments);
        return Vec3(radius * std::sin(a), y, radius * std::cos(a));
    };
    for (int i = 0; i < segments; ++i) {
        // Side: its own vertices with smooth normals; uv u runs around, v up.
        const auto base = uint32_t(m.positions.size());
        const float u0 = float(i) / float(segments), u1 = float(i + 1) / float(segments);
        for (auto [p, uv] : {std::pair{rim(i, -h), Vec2(u0, 0)}, {rim(i + 1, -h), Vec2(u1, 0)},
                             {rim(i + 1, h), Vec2(u1, 1)}, {rim(i, h), Vec2(u0, 1)}}) {
            m.positions.push_back(p);
            m.normals.push_back(glm::normalize(Vec3(p.x, 0, p.z)));
            m.uvs.push_back(uv);
        }
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto cap = [&](float y, bool up) {
        const auto centre = uint32_t(m.positions.size());
        const Vec3 n(0, up ? 1 : -1, 0);
        m.positions.push_back({0, y, 0});
        m.normals.push_back(n);
        m.uvs.push_back({0.5f, 0.5f});
        for (int i = 0; i < segments; ++i) {
            const Vec3 p = rim(i, y);
            m.positions.push_back(p);
            m.normals.push_back(n);
            m.uvs.push_back({0.5f + p.x / (2 * radius), 0.5f + p.z / (2 * radius)});
        }
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = centre + 1 + uint32_t(i), b = centre + 1 + uint32_t((i + 1) % segments);
            if (up)
                m.indices.insert(m.indices.end(), {centre, a, b});
            else
                m.indices.insert(m.indices.end(), {centre, b, a});
        }
    };
    cap(h, true);
    cap(-h, false);
    return finish(std::move(m), "cylinder");
}

Mesh sphere(float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    Mesh m;
    for (int r = 0; r <= rings; ++r) {
        const float polar = glm::pi<float>() * float(r) / float(rings);  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segments);
            const Vec3 n(std::sin(polar) * std::sin(a), std::cos(polar), std::sin(polar) * std::cos(a));
            m.positions.push_back(n * radius);
            m.normals.push_back(n);
            m.uvs.push_back({float(s) / float(segments), 1 - float(r) / float(rings)});
        }
    }
    const auto row = uint32_t(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = uint32_t(r) * row + uint32_t(s), b = a + 1, c = a + row, d = c + 1;
            // The pole rows collapse to a point: skip the triangle that would have no area.
            if (r != 0) m.indices.insert(m.indices.end(), {a, d, b});
            if (r != rings - 1) m.indices.insert(m.indices.end(), {a, c, d});
        }
    return finish(std::move(m), "sphere");
}

Mesh wedge(Vec3 size) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    const Vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z}, tl{-h.x, h.y, -h.z}, tr{h.x, h.y, -h.z};
    const Vec3 fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};
    addRect(m, br, bl, tl, tr);                                  // back -z
    addRect(m, bl, br, fr, fl);                                  // bottom -y
    addRect(m, fl, fr, tr, tl);                                  // slope, facing up and forward
    addFace(m, {bl, fl, tl}, {{1, 0}, {0, 0}, {1, 1}});          // left -x
    addFace(m, {br, tr, fr}, {{0, 0}, {0, 1}, {1, 0}});          // right +x
    return finish(std::move(m), "wedge");
}

Mesh roof(Vec3 size) {
    const Vec3 h = size * 0.5f;
    Mesh m;
    addRect(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {0, h.y, h.z}, {0, h.y, -h.z});    // left slope
    addRect(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {0, h.y, -h.z}, {0, h.y, h.z});      // right slope
    addFace(m, {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {0, h.y, h.z}}, {{0, 0}, {1, 0}, {0.5f, 1}});     // front +z
    addFace(m, {{h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {0, h.y, -h.z}}, {{0, 0}, {1, 0}, {0.5f, 1}});  // back -z
    addRect(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z});          // bottom -y
    return finish(std::move(m), "roof");
}

}  // namespace vt::shapes
