#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Texture2D;
}

namespace engine::net {

// How big a downloaded picture may be. Checked on the encoded bytes while they arrive and on the picture's
// size before any pixel is decoded, so a hostile answer cannot make the game allocate much.
struct PictureLimits {
    std::size_t maxBytes = 8u * 1024u * 1024u;
    int maxWidth = 4096;
    int maxHeight = 4096;
};

// Decodes PNG, JPEG, GIF, BMP or TGA bytes into an RGBA texture (rows top to bottom). Returns null and sets
// error to one line when the bytes are not a picture or break a limit.
std::shared_ptr<Texture2D> DecodePicture(std::string_view bytes, const PictureLimits& limits,
                                         std::string& error, std::string textureName = {});

}  // namespace engine::net
