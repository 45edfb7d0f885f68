/*
 * Wraps the OpenGL calls that build shader programs, one-colour textures and off-screen frame
 * buffers. BuildProgram compiles both stages through Compile and reports failure as 0, with the
 * driver's log in error. A frame buffer is passed around as three plain ids that the caller owns:
 * MakeFrameBuffer fills them, and DeleteFrameBuffer frees and zeroes them. All of it needs a
 * current context.
 */
#include "engine/render/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::render {
namespace {

unsigned Compile(GLenum type, const std::string& source, std::string& error) {
    const GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE) return shader;
    char log[1024] = {};
    // A longer log is cut to fit the array, which starts zeroed and so reads as empty text if the
    // driver writes nothing.
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string GlslHeader(const char* esFloatPrecision) {
    if (epoxy_is_desktop_gl()) return "#version 330 core\n";
    return std::string("#version 300 es\nprecision ") + esFloatPrecision + " float;\n";
}

unsigned BuildProgram(const std::string& vertexSource, const std::string& fragmentSource,
                      std::string& error) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (vs == 0) return 0;
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (fs == 0) {
        // The vertex shader is already built by now, so it must be freed here or it would leak.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return id;
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof(log) - 1, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(id);
    return 0;
}

// Leaves the new texture bound to the active unit; the caller owns the id.
unsigned MakeSolidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // One colour samples the same however it is filtered. Sampled as the pictures are (linear, clamped,
    // neither side a power of two), a software driver draws with both through one built shader, not two.
    constexpr int kSide = 3;
    std::uint8_t pixels[kSide * kSide * 4];
    for (int i = 0; i < kSide * kSide; ++i) {
        pixels[i * 4] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = 255;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSide, kSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

bool MakeFrameBuffer(int width, int height, unsigned& framebuffer, unsigned& colour, unsigned& depth) {
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    // One packed buffer serves as both depth and stencil, so a single id covers the two.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Also zeroes the three ids, so the caller sees that nothing was made.
    DeleteFrameBuffer(framebuffer, colour, depth);
    return false;
}

// Skips ids of 0 and zeroes all three afterwards, so a second call with the same variables does
// nothing.
void DeleteFrameBuffer(unsigned& framebuffer, unsigned& colour, unsigned& depth) {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (colour != 0) glDeleteRenderbuffers(1, &colour);
    if (depth != 0) glDeleteRenderbuffers(1, &depth);
    framebuffer = colour = depth = 0;
}

void CopyFrameBuffer(unsigned from, unsigned to, int width, int height, const Damage& area) {
    // Clamps each far edge no lower than its near edge, so an area outside the buffer becomes
    // empty, not inverted: x = -10 with width 30 gives 0 to 20, and x = 900 in a buffer 800 wide
    // gives 800 to 800.
    const int x0 = area.whole ? 0 : std::clamp(area.x, 0, width);
    const int y0 = area.whole ? 0 : std::clamp(area.y, 0, height);
    const int x1 = area.whole ? width : std::clamp(area.x + area.width, x0, width);
    const int y1 = area.whole ? height : std::clamp(area.y + area.height, y0, height);
    // A blit is cut by the scissor too, so one left from earlier draws would drop part of the
    // area. It stays off afterwards.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    if (x1 > x0 && y1 > y0)
        glBlitFramebuffer(x0, y0, x1, y1, x0, y0, x1, y1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, to);
}

}  // namespace engine::render
