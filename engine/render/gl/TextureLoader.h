#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace engine::render {

// A small solid magenta texture: what a missing or broken picture shows, so the fault is visible on screen.
std::shared_ptr<Texture2D> MakePlaceholderTexture(std::string name);
bool IsPlaceholder(const Texture2D& texture);

// Decodes PNG (or another common picture format) bytes to an RGBA texture. On failure the problem is logged
// once per name and the magenta placeholder comes back, never null.
std::shared_ptr<Texture2D> LoadTextureFromMemory(std::string_view bytes, std::string name);
// The same from a file; a missing file is logged once per path.
std::shared_ptr<Texture2D> LoadTextureFromFile(const std::string& path, std::string name = {});

}  // namespace engine::render
