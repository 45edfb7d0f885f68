#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and gates a whole UI subtree at once.
class CanvasGroup : public Component {
public:
    // Multiplies the alpha of everything below; drawing clamps it to [0, 1].
    float alpha = 1.0f;
    // Whether the controls below accept input.
    bool interactable = true;
    // Whether the elements below catch touches at all.
    bool blocksRaycasts = true;
    // Ignore the settings of groups further up.
    bool ignoreParentGroups = false;
};

}  // namespace engine
