/*
 * Derives a mesh's bounds from its positions and checks that its indices and optional streams fit
 * them.
 */
#include "platform/render/mesh.h"

namespace vt {

void Mesh::recalculateBounds() {
    // Starting afresh keeps an earlier, larger extent from surviving a second call.
    bounds = {};
    for (const Vec3& p : positions) bounds.include(p);
}

bool Mesh::validate(std::string* why) const {
    auto fail = [why](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (indices.size() % 3 != 0) return fail("index count is not a multiple of three");
    // With 4 positions the valid indices are 0 to 3, and an empty index list passes.
    for (uint32_t i : indices)
        if (i >= positions.size()) return fail("an index points past the last position");
    if (!normals.empty() && normals.size() != positions.size()) return fail("normals and positions differ in count");
    if (!uvs.empty() && uvs.size() != positions.size()) return fail("uvs and positions differ in count");
    if (!colours.empty() && colours.size() != positions.size()) return fail("colours and positions differ in count");
    return true;
}

}  // namespace vt
