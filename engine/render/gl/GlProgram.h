#pragma once

#include <cstdint>
#include <string>

namespace engine::render {

// The first line of every shader for the current context: GLSL 3.30 core on desktop, ESSL 3.00 with
// the given default float precision where only OpenGL ES exists. Needs a current context.
std::string GlslHeader(const char* esFloatPrecision = "highp");

// Compiles both shaders and links them into a program; answers 0 and the driver's reason on failure.
unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource, std::string& error);

// A 1 × 1 opaque texture of one colour, for untextured surfaces and the missing-picture placeholder.
unsigned MakeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace engine::render
