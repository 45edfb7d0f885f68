#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A region of a texture drawn as a flat picture. `rect` is in pixels of the texture, `pivot` in
// fractions of the rect ((0.5, 0.5) is the centre), and `pixelsPerUnit` sets its size in the world.
// Handed around as std::shared_ptr<Sprite>.
class Sprite {
public:
    std::string name;
    std::shared_ptr<Texture2D> texture;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // Sliced images keep these margins (left, bottom, right, top, in pixels) unstretched.
    Vector4 border;

    // A sprite over the given region; a null texture gives a sprite that shows nothing.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                          const Vector2& pivot, float pixelsPerUnit = 100.0f);
    // The whole texture with its pivot at the centre, named after the texture.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);
    // Asks the pictures of these frames to decode ahead (Texture2D::DecodeAhead): for a frame set a scene
    // shows as soon as it runs, where the others wait for their first draw.
    static void DecodeAhead(const std::vector<std::shared_ptr<Sprite>>& frames);
};

}  // namespace engine
