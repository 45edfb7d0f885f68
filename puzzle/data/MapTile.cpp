/*
 * Gives a tile's block vertices, with one shared undeformed block standing in for tiles that have
 * none, and compares two tiles by value.
 */
#include "puzzle/data/MapTile.h"

namespace level {

const std::vector<Vector3f>& UndeformedBlockVerts() {
    static const std::vector<Vector3f> verts = [] {
        const Vector3f p[8] = {
            {-0.5f, -0.5f, +0.5f}, {+0.5f, -0.5f, +0.5f}, {+0.5f, -0.5f, -0.5f}, {-0.5f, -0.5f, -0.5f},
            {-0.5f, +0.5f, +0.5f}, {+0.5f, +0.5f, +0.5f}, {+0.5f, +0.5f, -0.5f}, {-0.5f, +0.5f, -0.5f},
        };
        // bottom, left, front, back, right, top
        const int order[24] = {0, 1, 2, 3, 7, 4, 0, 3, 4, 5, 1, 0, 6, 7, 3, 2, 5, 6, 2, 1, 7, 6, 5, 4};
        std::vector<Vector3f> out;
        out.reserve(24);
        // Corners are repeated for each face: entries 4 to 7 take corners 3, 7, 4 and 0, the four
        // with x = -0.5.
        for (int index : order) out.push_back(p[index]);
        return out;
    }();
    return verts;
}

const std::vector<Vector3f>& MapTile::BlockVerts() const {
    return verts.empty() ? UndeformedBlockVerts() : verts;
}

bool MapTile::SameValues(const MapTile& other) const {
    // verts is compared as stored, so an empty list differs from a written-out copy of the
    // undeformed block.
    if (tileTexture != other.tileTexture || tileType != other.tileType || tileObject != other.tileObject ||
        coords != other.coords || objectHeight != other.objectHeight || verts != other.verts ||
        waterRotation != other.waterRotation || fences != other.fences ||
        Program.size() != other.Program.size()) {
        return false;
    }
    for (size_t i = 0; i < Program.size(); ++i) {
        // Two null steps match; a null and a step do not.
        if (!Program[i] || !other.Program[i]) {
            if (Program[i] != other.Program[i]) return false;
            continue;
        }
        if (!Program[i]->SameValues(*other.Program[i])) return false;
    }
    return true;
}

}  // namespace level
