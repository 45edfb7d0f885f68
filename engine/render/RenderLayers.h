#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Names for the 32 object layers. Cameras draw the layers in their mask, and physics ray casts filter
// by the same numbers. Layers 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water" and 5 "UI"
// are named from the start; the game names its own (in scenes/) with Define.
class RenderLayers {
public:
    static constexpr int kCount = 32;

    // Names layer `layer` (0..31). Returns false, changing nothing, for a layer out of range or an
    // empty name.
    static bool Define(int layer, std::string_view name);
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // The mask with the bits of the named layers; unknown names are skipped.
    static unsigned GetMask(std::initializer_list<std::string_view> names);
    // Back to the built-in names only.
    static void ResetToDefaults();
};

// Puts an object and all of its descendants on `layer`.
void SetLayerRecursively(GameObject& root, int layer);

}  // namespace engine
