#pragma once
// Triangle meshes built in code. Positions are in the object's local space; normals, uvs and
// colours are optional per-vertex streams (empty, or one entry per position); indices come in
// threes. Winding: for a face seen from outside, cross(b - a, c - a) points along its outward
// normal (the numbers as they are, in the game's left-handed frame), so a mesh seen from its
// front winds clockwise on screen; the GL drawer sets its front face to match.
//
// Meshes are shared as std::shared_ptr<const Mesh>: a renderer keeps its mesh alive, and a mesh
// is not changed once shared (a drawer may cache its GPU copy by address while it holds the mesh).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/bounds.h"

namespace vt {

struct Mesh {
    std::string name;
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<Color> colours;
    std::vector<uint32_t> indices;
    Aabb bounds;  // of the positions; kept by recalculateBounds()

    void recalculateBounds();
    std::size_t triangleCount() const { return indices.size() / 3; }
    // False (and a reason) for indices out of range, a count not a multiple of three, or a
    // stream whose length differs from the positions'.
    bool validate(std::string* why = nullptr) const;
};

}  // namespace vt
