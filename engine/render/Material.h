#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A shader name plus named properties. Texture, colour, float and vector properties live in separate
// tables, so the same name may exist in each. A new material has "_Color" white, as every shader of
// the game declares it. Handed around as std::shared_ptr<Material>.
class Material {
public:
    static constexpr std::string_view kMainTex = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

    std::string name;
    std::string shader;

    explicit Material(std::string shaderName = "Standard");
    // A copy shares the textures but owns its property values.
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    void SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture);
    // Null when the property is unset.
    std::shared_ptr<Texture2D> GetTexture(std::string_view property) const;
    void SetColor(std::string_view property, const Color& color);
    // Clear black (0, 0, 0, 0) when the property is unset.
    Color GetColor(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // 0 when the property is unset.
    float GetFloat(std::string_view property) const;
    void SetVector(std::string_view property, const Vector4& value);
    Vector4 GetVector(std::string_view property) const;

    // True when the name is set in any table.
    bool HasProperty(std::string_view property) const;
    bool HasTexture(std::string_view property) const;
    bool HasColor(std::string_view property) const;
    bool HasFloat(std::string_view property) const;

    std::shared_ptr<Texture2D> mainTexture() const { return GetTexture(kMainTex); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture(kMainTex, std::move(texture)); }
    Color color() const { return GetColor(kColor); }
    void SetColor(const Color& value) { SetColor(kColor, value); }

    const std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& textures() const {
        return textures_;
    }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }
    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Vector4, std::less<>>& vectors() const { return vectors_; }

private:
    std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> textures_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
};

}  // namespace engine
