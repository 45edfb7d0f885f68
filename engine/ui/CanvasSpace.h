#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Graphic;
class RectTransform;
class Transform;

// Screen placement of the UI: which canvases there are, where each element stands in screen pixels
// (from the bottom-left corner, like Input), in which order elements draw and what lies on top.

// The enabled root canvases of the loaded scenes (a canvas below another canvas is part of it), in
// drawing order: by sortingOrder, then scene order.
std::vector<Canvas*> RootCanvases();

// The outermost enabled canvas above (or on) the transform's object, or null.
Canvas* RootCanvasOf(const Transform& transform);

// Fits every root canvas to a screen of this size: its scale factor (from a CanvasScaler beside it, if
// any) and its RectTransform's size (the screen in canvas units). The event system and the drawing
// call it each frame; call it after changing a canvas in a test. Answers the canvases, as RootCanvases does.
std::vector<Canvas*> LayoutCanvases(int screenWidth, int screenHeight);

// Maps between an element's own space (where rect() lives) and screen pixels, through the root canvas
// the element belongs to.
Matrix4x4 LocalToScreenMatrix(const RectTransform& element, const Canvas& root);
Vector2 LocalToScreen(const RectTransform& element, const Canvas& root, Vector2 local);
// False when the element's placement cannot be inverted (a zero scale).
bool ScreenToLocal(const RectTransform& element, const Canvas& root, Vector2 screen, Vector2& local);
// The element's rect() corners on the screen: bottom-left, top-left, top-right, bottom-right.
std::array<Vector2, 4> ScreenCorners(const RectTransform& element, const Canvas& root);
// The axis-aligned screen rectangle around those corners.
Rect ScreenBounds(const RectTransform& element, const Canvas& root);

// A graphic as the canvas draws it.
struct CanvasElement {
    Graphic* graphic = nullptr;
    RectTransform* rect = nullptr;
    // Product of the canvas groups' alphas above it.
    float groupAlpha = 1.0f;
    // False when a canvas group above lets touches through.
    bool blocksRaycasts = true;
    // Screen rectangle of the masks above (intersected); only when clipped.
    bool clipped = false;
    Rect clip;
};

// The active, enabled graphics with a RectTransform under a root canvas, in drawing order: parents
// before children, earlier siblings before later ones (the last drawn is on top).
std::vector<CanvasElement> CollectElements(Canvas& root);

// Whether the screen point lies inside the element and its masks.
bool ContainsScreenPoint(const CanvasElement& element, const Canvas& root, Vector2 screen);

}  // namespace engine
