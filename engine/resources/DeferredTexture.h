#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::render {

// Like LoadTextureFromFile, but only the file's PNG header is checked now: the texture has its size at once
// and its pixels when they are first needed (the first draw decodes what it shows), or sooner from the
// background decoder while it runs. The texture is not readable: once uploaded its memory copy goes, and
// reading it later decodes the file again. A file that is missing or not a picture answers the magenta
// placeholder, as LoadTextureFromFile does; a picture damaged past its header, or gone since, decodes to
// magenta.
// `ahead`: queued for the background decoder (keeping the file's bytes until then), for a picture that
// shows without warning once its scene runs, unless it has more than maxAheadPixels. Otherwise it decodes
// when first drawn or when Texture2D::DecodeAhead asks, and holds neither pixels nor bytes until then.
inline constexpr long kSpriteAheadPixels = 512L * 512L;
std::shared_ptr<Texture2D> LoadTextureDeferred(const std::string& path, std::string name = {},
                                               bool ahead = true, long maxAheadPixels = kSpriteAheadPixels);

// Decodes deferred pictures on a thread of its own, in the order they were asked for, so that they are ready
// before they are first shown. Only the decoding runs there: textures are touched on the main thread,
// which also decodes at once a picture it needs before the background has got to it. Off by default (the
// headless backend never needs pixels); the window host's picture streaming turns it on.
class BackgroundDecoding {
public:
    static void Start();
    // Waits for the picture being decoded, then ends the thread; what is still queued decodes on use.
    static void Stop();
    static bool running();
    // Textures whose pixels the background finished since the last call (still alive), for uploading
    // ahead of their first show. Main thread.
    static std::vector<std::shared_ptr<Texture2D>> TakeFinished();
};

}  // namespace engine::render
