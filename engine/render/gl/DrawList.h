#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture2D.h"
#include "engine/render/gl/Shaders.h"

namespace engine::render {

// The vertex layout every shader reads.
struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Geometry built on the CPU (static batches, sprite quads, UI): drawn with the identity model matrix unless
// a command says otherwise. `revision` changes whenever the contents do, so the GPU copy is refreshed.
struct Geometry {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::uint64_t revision = 0;
};

// How a surface is shaded: everything about a material that the shaders read.
struct Surface {
    ShaderKind shader = ShaderKind::Lit;
    std::shared_ptr<Texture2D> texture;  // null: plain white
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    Vector4 mainTexSt{1.0f, 1.0f, 0.0f, 0.0f};
    float rotation = 0.0f;
    bool blend = false;

    bool operator==(const Surface& other) const;
};

// One draw call.
struct DrawCommand {
    Surface surface;
    // Exactly one of these is set.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<const Geometry> geometry;
    Matrix4x4 model;
    // Back-to-front order of blended commands: sorting layer, then order, then depth (farther first).
    int sortingLayer = 0;
    int sortingOrder = 0;
    float depth = 0.0f;
};

}  // namespace engine::render
