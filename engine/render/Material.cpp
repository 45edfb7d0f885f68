/*
 * Stores shader properties by name in four ordered maps, one per kind of value. The setters go
 * through Put and the getters through Get, so both share one rule: writing replaces an earlier
 * value, and reading an absent name gives a fallback without adding an entry. The Has methods test
 * for an entry, not for a useful value.
 */
#include "engine/render/Material.h"

namespace engine {

namespace {

// Both lookups take the string_view as it is, since the maps compare with std::less<>; a
// std::string is built only when a new key goes in.
template <typename Map, typename Value>
void Put(Map& map, std::string_view key, Value&& value) {
    auto found = map.find(key);
    if (found != map.end()) {
        found->second = std::forward<Value>(value);
    } else {
        map.emplace(std::string(key), std::forward<Value>(value));
    }
}

template <typename Map>
typename Map::mapped_type Get(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
    auto found = map.find(key);
    return found != map.end() ? found->second : fallback;
}

}  // namespace

Material::Material(std::string shaderName) : shader(std::move(shaderName)) {
    // Without this entry color() would give GetColor's clear black fallback.
    colors_.emplace(std::string(kColor), Color(1, 1, 1, 1));
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture2D> texture) {
    Put(textures_, property, std::move(texture));
}

std::shared_ptr<Texture2D> Material::GetTexture(std::string_view property) const {
    return Get(textures_, property, nullptr);
}

void Material::SetColor(std::string_view property, const Color& color) {
    Put(colors_, property, color);
}

Color Material::GetColor(std::string_view property) const {
    return Get(colors_, property, Color(0, 0, 0, 0));
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}

float Material::GetFloat(std::string_view property) const {
    return Get(floats_, property, 0.0f);
}

void Material::SetVector(std::string_view property, const Vector4& value) {
    Put(vectors_, property, value);
}

Vector4 Material::GetVector(std::string_view property) const {
    return Get(vectors_, property, Vector4());
}

bool Material::HasTexture(std::string_view property) const {
    // A name set to a null texture still counts as present.
    return textures_.find(property) != textures_.end();
}

bool Material::HasColor(std::string_view property) const {
    return colors_.find(property) != colors_.end();
}

bool Material::HasFloat(std::string_view property) const {
    return floats_.find(property) != floats_.end();
}

bool Material::HasProperty(std::string_view property) const {
    return HasTexture(property) || HasColor(property) || HasFloat(property) ||
           vectors_.find(property) != vectors_.end();
}

}  // namespace engine
