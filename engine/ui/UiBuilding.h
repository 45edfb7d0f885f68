#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// A UI element's rectangle in its parent, for CreateUiElement. The defaults are a 100 x 100 box centred in
// the parent. With designated initializers a builder names only what differs:
//
//   CreateUiElement(canvas, "PlayButton", {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0},
//                                          .pivot = {0.5f, 0}, .sizeDelta = {320, 120}, .position = {0,
//                                          40}});
struct UiLayout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    // What the rectangle adds to the distance between the anchors: its whole size when they coincide,
    // and a margin (negative: inset) when they are stretched apart.
    Vector2 sizeDelta{100.0f, 100.0f};
    // The pivot's offset from the anchors' reference point.
    Vector2 position = {};

    // Fills the parent, inset by `inset` pixels on every side.
    static UiLayout Stretch(float inset = 0.0f) {
        return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {-2.0f * inset, -2.0f * inset}, {}};
    }
};

// A new active UI object (a RectTransform) under parent (a root when null), laid out in one call. Its
// components are added by the caller; Awake and OnEnable then already see the final rectangle.
GameObject* CreateUiElement(Transform* parent, std::string name, const UiLayout& layout = {});
inline GameObject* CreateUiElement(GameObject* parent, std::string name, const UiLayout& layout = {}) {
    return CreateUiElement(parent != nullptr ? &parent->transform() : nullptr, std::move(name), layout);
}
// The element's RectTransform (asserts that it has one).
RectTransform& RectOf(GameObject& element);

}  // namespace engine
