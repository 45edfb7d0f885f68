#pragma once

#include <memory>

#include "engine/render/Mesh.h"

namespace render_gl_test {

// The game's ground block: 24 vertices, faces bottom, left, front, back, right, top, with per-face normals
// and the texture coordinates (1, 1), (0, 1), (0, 0), (1, 0) on each face.
std::shared_ptr<engine::Mesh> MakeBlockMesh();

}  // namespace render_gl_test
