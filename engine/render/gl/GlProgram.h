#pragma once

#include <cstdint>
#include <string>

#include "engine/render/FrameParts.h"

namespace engine::render {

// The first line of every shader for the current context: GLSL 3.30 core on desktop, ESSL 3.00 with
// the given default float precision where only OpenGL ES exists. Needs a current context.
std::string GlslHeader(const char* esFloatPrecision = "highp");

// Compiles both shaders and links them into a program; answers 0 and the driver's reason on failure.
unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

// A small opaque texture of one colour, for untextured surfaces and the missing-picture placeholder.
unsigned MakeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b);

// A frame buffer of our own of the given size: colour without alpha, like the window's own buffer (a frame
// read back is opaque), with depth and stencil. Left bound; false, with nothing left made, when the
// driver cannot have it.
bool MakeFrameBuffer(int width, int height, unsigned& framebuffer, unsigned& colour, unsigned& depth);
void DeleteFrameBuffer(unsigned& framebuffer, unsigned& colour, unsigned& depth);
// Copies the damage's rectangle (all when whole), clamped to width x height, from one frame buffer of
// that size to another, then binds `to`.
void CopyFrameBuffer(unsigned from, unsigned to, int width, int height, const Damage& area);

}  // namespace engine::render
