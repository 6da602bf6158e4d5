#pragma once
// Simple shapes built in code, centred on the origin, with normals and uvs, wound as mesh.h says.
// Low poly on purpose: the game's look is flat-shaded boxes and cylinders.
#include "platform/render/mesh.h"

namespace vt::shapes {

Mesh box(Vec3 size = Vec3(1));
// A flat rectangle in the x-z plane facing +y (ground, road), size x by z.
Mesh plane(Vec2 size = Vec2(1));
// A flat rectangle in the x-y plane facing -z, towards a camera that looks along +z (signs, sky).
Mesh quad(Vec2 size = Vec2(1));
// Axis along y; the caps face up and down. segments is clamped to at least 3.
Mesh cylinder(float radius = 0.5f, float height = 1, int segments = 12);
// rings (latitude bands) clamped to at least 2, segments to at least 3.
Mesh sphere(float radius = 0.5f, int rings = 6, int segments = 10);
// A ramp: full height at the back (-z), down to nothing at the front (+z).
Mesh wedge(Vec3 size = Vec3(1));
// A pitched roof: two slopes from the eaves at the bottom's long sides (along z) up to a ridge
// along the middle of the top, closed by its gables and its bottom.
Mesh roof(Vec3 size = Vec3(1));

}  // namespace vt::shapes
