/*
 * Keeps one process-wide table of layer names, indexed by layer number and built with the defaults
 * on first use. Lookups by name scan it from layer 0 up, so a name given to two layers resolves to
 * the lower one.
 */
#include "engine/render/RenderLayers.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

using Table = std::array<std::string, RenderLayers::kCount>;

Table Defaults() {
    Table table;
    table[0] = "Default";
    table[1] = "TransparentFX";
    table[2] = "Ignore Raycast";
    table[4] = "Water";
    table[5] = "UI";
    return table;
}

Table& Names() {
    static Table table = Defaults();
    return table;
}

}  // namespace

bool RenderLayers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= kCount || name.empty()) return false;
    Names()[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int RenderLayers::NameToLayer(std::string_view name) {
    const Table& table = Names();
    for (int i = 0; i < kCount; ++i) {
        // Unnamed slots hold empty strings, so without the first test an empty name would match
        // one, layer 3 in the default table.
        if (!name.empty() && table[static_cast<size_t>(i)] == name) return i;
    }
    return -1;
}

std::string RenderLayers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

unsigned RenderLayers::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        // Layers 4 and 5 give 16 + 32 = 48; the shift is unsigned so that layer 31 fits.
        if (layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
    }
    return mask;
}

void RenderLayers::ResetToDefaults() {
    Names() = Defaults();
}

void SetLayerRecursively(GameObject& root, int layer) {
    root.layer = layer;
    Transform& t = root.transform();
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(t.GetChild(i)->gameObject(), layer);
}

}  // namespace engine
