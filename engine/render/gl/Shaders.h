#pragma once

#include <cstdint>
#include <string_view>

namespace engine::render {

// The shaders the renderer has. A material names one by its shader string; names the renderer does not
// know are drawn lit, which is what a scene means by "Standard" or "Diffuse".
enum class ShaderKind : std::uint8_t {
    Unlit,        // _MainTex x _Color
    Lit,          // _MainTex x _Color, one directional light plus ambient
    PathOverlay,  // _MainTex x _Color on a block's top face, turned by _Rotation degrees (always blended)
    Sprite,       // _MainTex x _Color x the renderer's colour (always blended)
};

inline constexpr std::string_view kShaderUnlit = "Unlit/Texture";
inline constexpr std::string_view kShaderUnlitTransparent = "Unlit/Transparent";
inline constexpr std::string_view kShaderLit = "Standard";
inline constexpr std::string_view kShaderPathOverlay = "Wumpets/PathOverlay";
inline constexpr std::string_view kShaderSprite = "Sprites/Default";

inline constexpr std::string_view kRotationProperty = "_Rotation";
// Scale (x, y) and offset (z, w) of the main texture's coordinates.
inline constexpr std::string_view kMainTexStProperty = "_MainTex_ST";

ShaderKind ShaderKindFor(std::string_view shaderName);
// Shader names that always blend ("Transparent", "Fade", sprites, path overlays).
bool ShaderBlends(std::string_view shaderName);

}  // namespace engine::render
