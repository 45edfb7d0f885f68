#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Texture2D.h"

namespace engine::render {

// What an asset picture may be: PNG only, neither side above kMaxPictureSide and at most
// kMaxPicturePixelBytes of RGBA pixels, from a file of at most kMaxPictureFileBytes. Checked from the header
// before anything is decoded, so a small file cannot make the game take gigabytes.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr std::size_t kMaxPicturePixelBytes = 64u << 20;
inline constexpr std::size_t kMaxPictureFileBytes = 64u << 20;

// A small solid magenta texture: what a missing or broken picture shows, so the fault is visible on screen.
std::shared_ptr<Texture2D> MakePlaceholderTexture(std::string name);
bool IsPlaceholder(const Texture2D& texture);

// Decodes PNG bytes straight into an RGBA texture. On failure (not a PNG, too large, damaged) the problem is
// logged once per name and the magenta placeholder comes back, never null.
std::shared_ptr<Texture2D> LoadTextureFromMemory(std::string_view bytes, std::string name);
// The same from a file; a missing, unreadable or oversized file is logged once per path.
std::shared_ptr<Texture2D> LoadTextureFromFile(const std::string& path, std::string name = {});

}  // namespace engine::render
