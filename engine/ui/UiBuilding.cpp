/*
 * Creates UI objects with their rectangle already set, and gives access to that rectangle.
 */
#include "engine/ui/UiBuilding.h"

#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/SceneBuilding.h"

namespace engine {

GameObject* CreateUiElement(Transform* parent, std::string name, const UiLayout& layout) {
    GameObject* element = CreateChildWith<RectTransform>(parent, std::move(name));
    RectTransform& rect = RectOf(*element);
    rect.SetAnchors(layout.anchorMin, layout.anchorMax);
    rect.SetPivot(layout.pivot);
    rect.SetSizeDelta(layout.sizeDelta);
    rect.SetAnchoredPosition(layout.position);
    return element;
}

RectTransform& RectOf(GameObject& element) {
    // GameObject hands out its transform as the base type, so the cast finds out whether this is a
    // UI object.
    auto* rect = dynamic_cast<RectTransform*>(&element.transform());
    WUMPETS_ASSERT(rect != nullptr);
    return *rect;
}

}  // namespace engine
