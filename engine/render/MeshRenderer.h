#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the MeshFilter's mesh on the same object, one material per sub-mesh slot.
class MeshRenderer : public Renderer {};

}  // namespace engine
