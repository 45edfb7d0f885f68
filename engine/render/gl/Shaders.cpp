/*
 * Maps shader names to kinds by the words they contain, case and all, and tells which blend.
 */
#include "engine/render/gl/Shaders.h"

namespace engine::render {

namespace {
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}
}  // namespace

ShaderKind ShaderKindFor(std::string_view shaderName) {
    // The first match wins, so a name holding both Sprite and Unlit is a Sprite.
    if (Contains(shaderName, "PathOverlay")) return ShaderKind::PathOverlay;
    if (Contains(shaderName, "Sprite")) return ShaderKind::Sprite;
    if (Contains(shaderName, "Unlit") || shaderName.rfind("UI/", 0) == 0) return ShaderKind::Unlit;
    return ShaderKind::Lit;
}

bool ShaderBlends(std::string_view shaderName) {
    const ShaderKind kind = ShaderKindFor(shaderName);
    // "Unlit/Transparent" is of kind Unlit and blends by its name.
    return kind == ShaderKind::PathOverlay || kind == ShaderKind::Sprite ||
           Contains(shaderName, "Transparent") || Contains(shaderName, "Fade");
}

}  // namespace engine::render
