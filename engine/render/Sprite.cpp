/*
 * Fills in sprites over textures; FromTexture works out the full rect and passes it to Create.
 */
#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // Read before the move below, which leaves the parameter null.
    if (texture) sprite->name = texture->name;
    sprite->texture = std::move(texture);
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
    Rect whole;
    // Without a texture the rect keeps its default value; a 64x32 texture gives (0, 0, 64, 32).
    if (texture)
        whole = Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), whole, Vector2(0.5f, 0.5f));
}

void Sprite::DecodeAhead(const std::vector<std::shared_ptr<Sprite>>& frames) {
    for (const auto& frame : frames)
        if (frame && frame->texture) frame->texture->DecodeAhead();
}

}  // namespace engine
