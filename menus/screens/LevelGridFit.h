#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GridLayoutGroup;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace menus {

// A grid arrangement of `count` equal square cells inside an area.
struct GridFit {
    int columns = 1;
    int rows = 0;
    float cell = 0.0f;
    float spacing = 0.0f;
    // The block of cells.
    engine::Vector2 size;
    // True when even the smallest cells do not fit the area's height, so the grid must scroll.
    bool scrolls = false;
};

// The largest cells (up to maxCell) that fit every one of `count` cells in the area, with a column
// count that is a multiple of columnStep (so a chapter of levels stays on one row) and spacing =
// spacingRatio x cell. When that would make cells smaller than minCell, the cells keep minCell, the
// columns fill the width and the grid grows taller than the area.
GridFit FitGrid(engine::Vector2 area, int count, int columnStep, float spacingRatio, float minCell,
                float maxCell);

// Keeps the level grid fitted to its viewport whatever the screen's shape: sets the grid's cell size,
// spacing and column count, sizes the content, and lets the scroll view move only when it must.
class LevelGridFit : public engine::Component {
public:
    engine::Ref<engine::RectTransform> viewport;
    engine::Ref<engine::RectTransform> content;
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<engine::ScrollRect> scroll;
    int columnStep = 4;
    float spacingRatio = 0.18f;
    // Canvas units (a 1080-unit-high screen): at 4:3 six rows of eight just fit above this.
    float minCell = 90.0f;
    float maxCell = 190.0f;
    // Room kept free inside the viewport's edges, so a breathing button is never clipped.
    float margin = 16.0f;

    // Fits now; LateUpdate fits again when the viewport's size or the number of cells changed.
    void Fit();
    void LateUpdate() override;
    const GridFit& current() const { return fit_; }

private:
    GridFit fit_;
    engine::Vector2 fittedArea_{-1.0f, -1.0f};
    int fittedCount_ = -1;
};

}  // namespace menus
