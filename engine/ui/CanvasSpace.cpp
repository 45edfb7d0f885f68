/*
 * Finds the root canvases, fits them to the screen and converts between an element's space and
 * screen pixels. LayoutCanvases writes each root's scale factor and size, which the conversions
 * read back, so it has to run before elements are placed or hit-tested in a frame. CollectElements
 * flattens one root into a list in drawing order, carrying group alpha, touch blocking and the
 * clip rectangle down the tree, and ContainsScreenPoint tests a point against one entry of that
 * list. No result is kept here between calls.
 */
#include "engine/ui/CanvasSpace.h"

#include <algorithm>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Goes depth first in child order, which gives the scene order that RootCanvases keeps for equal
// sorting orders. An inactive or destroy-queued object hides its whole subtree.
void FindCanvases(GameObject& object, std::vector<Canvas*>& out) {
    if (!object.activeInHierarchy() || object.IsDestroyQueued()) return;
    if (auto* canvas = object.GetComponent<Canvas>()) {
        // Canvases further down belong to this one.
        if (canvas->isActiveAndEnabled() && dynamic_cast<RectTransform*>(&object.transform()) != nullptr)
            out.push_back(canvas);
        // The descent ends here even when the canvas was not taken, so nothing below a disabled
        // one is listed as a root. The RectTransform test above is what lets LayoutCanvases cast
        // without checking.
        return;
    }
    Transform& t = object.transform();
    for (int k = 0; k < t.childCount(); ++k) FindCanvases(t.GetChild(k)->gameObject(), out);
}

// The result is in the root's own units: its scaleFactor is not applied yet.
Matrix4x4 ToRoot(const RectTransform& element, const Canvas& root) {
    return root.transform().worldToLocalMatrix() * element.localToWorldMatrix();
}

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    // Rectangles that do not meet give an empty one instead of a negative size: for x ranges 0..10
    // and 20..30, x0 is 20 and x1 is 10, so the width becomes 0.
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

struct WalkState {
    float alpha = 1.0f;
    bool blocks = true;
    bool clipped = false;
    Rect clip;
};

// `state` is passed by value, so what an object changes reaches its descendants but not its
// siblings.
void Collect(GameObject& object, const Canvas& root, WalkState state, std::vector<CanvasElement>& out) {
    if (!object.activeInHierarchy() || object.IsDestroyQueued()) return;
    auto* rect = dynamic_cast<RectTransform*>(&object.transform());
    for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        // Drops what was gathered from groups above, but not the clip: masks further up still
        // apply.
        if (group->ignoreParentGroups) {
            state.alpha = 1.0f;
            state.blocks = true;
        }
        // Clamped per group, so an alpha of 2 cannot make up for a 0.5 elsewhere: the product
        // stays 0.5.
        state.alpha *= Mathf::Clamp01(group->alpha);
        state.blocks = state.blocks && group->blocksRaycasts;
    }
    if (rect) {
        for (Graphic* graphic : object.GetComponents<Graphic>()) {
            if (!graphic->isActiveAndEnabled()) continue;
            out.push_back(CanvasElement{graphic, rect, state.alpha, state.blocks, state.clipped, state.clip});
        }
        // Read after the object's own graphics were added, so a mask clips its descendants and not
        // the graphics beside it. The clip is the mask's screen bounds, which for a rotated mask
        // is larger than the mask itself.
        auto* mask = object.GetComponent<RectMask2D>();
        if (mask && mask->isActiveAndEnabled()) {
            const Rect bounds = ScreenBounds(*rect, root);
            state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
            state.clipped = true;
        }
    }
    Transform& t = object.transform();
    for (int k = 0; k < t.childCount(); ++k) Collect(t.GetChild(k)->gameObject(), root, state, out);
}

}  // namespace

std::vector<Canvas*> RootCanvases() {
    std::vector<Canvas*> canvases;
    Runtime* runtime = Runtime::TryCurrent();
    if (!runtime) return canvases;
    // With equal sortingOrder the stable sort keeps this order, so persistent canvases draw over
    // those of the active scene.
    for (Scene* scene : {&runtime->activeScene(), &runtime->persistentScene()}) {
        for (GameObject* root : scene->GetRootGameObjects()) FindCanvases(*root, canvases);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

Canvas* RootCanvasOf(const Transform& transform) {
    Canvas* root = nullptr;
    // Does not stop at the first canvas: each one found higher up replaces the last, which leaves
    // the outermost.
    for (const Transform* t = &transform; t != nullptr; t = t->parent()) {
        if (auto* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled())
            root = canvas;
    }
    return root;
}

std::vector<Canvas*> LayoutCanvases(int screenWidth, int screenHeight) {
    // At least one pixel, so a window with no area does not give the canvases a zero size.
    const float w = static_cast<float>(std::max(screenWidth, 1));
    const float h = static_cast<float>(std::max(screenHeight, 1));
    std::vector<Canvas*> canvases = RootCanvases();
    for (Canvas* canvas : canvases) {
        if (auto* scaler = canvas->GetComponent<CanvasScaler>(); scaler && scaler->isActiveAndEnabled())
            canvas->scaleFactor = scaler->ScaleFor(w, h);
        // Keeps the divisions below valid. The corrected value stays in the canvas, where
        // LocalToScreenMatrix reads it too.
        if (canvas->scaleFactor <= 0.0f) canvas->scaleFactor = 1.0f;
        auto& rect = static_cast<RectTransform&>(canvas->transform());
        // A 1920x1080 screen at scale factor 1.5 gives a canvas of 1280x720 units.
        const Vector2 size(w / canvas->scaleFactor, h / canvas->scaleFactor);
        // Anchored layouts follow the new size (RectTransform keeps its children's anchored positions).
        rect.SetSizeDelta(size);
    }
    return canvases;
}

Matrix4x4 LocalToScreenMatrix(const RectTransform& element, const Canvas& root) {
    const auto& rootRect = static_cast<const RectTransform&>(root.transform());
    const Rect area = rootRect.rect();
    const float scale = root.scaleFactor;
    // Applied from right to left: into root space, then shifted so the root's bottom-left corner
    // is at 0, then scaled to pixels. With area.x = -640 and scale 1.5, root x = 0 becomes 640 and
    // then pixel 960.
    return Matrix4x4::Scale(Vector3(scale, scale, 1.0f)) *
           Matrix4x4::Translate(Vector3(-area.x, -area.y, 0.0f)) * ToRoot(element, root);
}

Vector2 LocalToScreen(const RectTransform& element, const Canvas& root, Vector2 local) {
    const Vector3 p = LocalToScreenMatrix(element, root).MultiplyPoint3x4(Vector3(local.x, local.y, 0.0f));
    return Vector2(p.x, p.y);
}

bool ScreenToLocal(const RectTransform& element, const Canvas& root, Vector2 screen, Vector2& local) {
    const auto& rootRect = static_cast<const RectTransform&>(root.transform());
    const Rect area = rootRect.rect();
    const float scale = root.scaleFactor > 0.0f ? root.scaleFactor : 1.0f;
    // The same shift and scale undone in reverse order: pixel 960 / 1.5 = 640, and 640 - 640 = 0.
    const Vector3 inRoot(screen.x / scale + area.x, screen.y / scale + area.y, 0.0f);
    const Matrix4x4 toRoot = ToRoot(element, root);
    const Matrix4x4 back = toRoot.inverse();
    // An all-zero inverse is taken to mean that the matrix has none.
    if (back == Matrix4x4::Zero()) return false;
    // Hit the element's own plane (z = 0) along the canvas's view direction.
    const Vector3 origin = back.MultiplyPoint3x4(inRoot);
    const Vector3 dir = back.MultiplyVector(Vector3(0.0f, 0.0f, 1.0f));
    // Solves origin.z + dir.z * t = 0. An element seen edge-on has dir.z near 0 and no usable
    // solution, so its z is simply dropped.
    const float t = std::fabs(dir.z) > 1e-6f ? -origin.z / dir.z : 0.0f;
    local = Vector2(origin.x + dir.x * t, origin.y + dir.y * t);
    return true;
}

std::array<Vector2, 4> ScreenCorners(const RectTransform& element, const Canvas& root) {
    const Rect r = element.rect();
    return {LocalToScreen(element, root, Vector2(r.xMin(), r.yMin())),
            LocalToScreen(element, root, Vector2(r.xMin(), r.yMax())),
            LocalToScreen(element, root, Vector2(r.xMax(), r.yMax())),
            LocalToScreen(element, root, Vector2(r.xMax(), r.yMin()))};
}

Rect ScreenBounds(const RectTransform& element, const Canvas& root) {
    const auto corners = ScreenCorners(element, root);
    Vector2 lo = corners[0], hi = corners[0];
    // Rotation or a negative scale can put any corner leftmost or lowest, so all four are
    // compared.
    for (const Vector2& c : corners) {
        lo = Vector2::Min(lo, c);
        hi = Vector2::Max(hi, c);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

std::vector<CanvasElement> CollectElements(Canvas& root) {
    std::vector<CanvasElement> out;
    Collect(root.gameObject(), root, WalkState{}, out);
    return out;
}

bool ContainsScreenPoint(const CanvasElement& element, const Canvas& root, Vector2 screen) {
    // The clip is tested in screen pixels, the element in its own space, so a rotated element is
    // hit by its true shape and not by its bounds. Points on the element's edges count as inside.
    if (element.clipped && !element.clip.Contains(screen)) return false;
    Vector2 local;
    if (!ScreenToLocal(*element.rect, root, screen, local)) return false;
    const Rect r = element.rect->rect();
    return local.x >= r.xMin() && local.x <= r.xMax() && local.y >= r.yMin() && local.y <= r.yMax();
}

}  // namespace engine
