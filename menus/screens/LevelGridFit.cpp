/*
 * Chooses a cell size and column count for a grid of equal squares and applies them to the level
 * grid. FitGrid is pure arithmetic on an area and a count, while LevelGridFit supplies the
 * viewport size and active child count, then writes the result to the layout, the content block
 * and the scroll view. LateUpdate compares the current viewport and count with those of the last
 * fit and runs Fit again when they differ.
 */
#include "menus/screens/LevelGridFit.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace menus {

namespace {
// Cells of side 1 and gaps of `ratio` in a line of n cells.
float Span(int n, float ratio) {
    // The last cell has no gap after it: 8 cells at ratio 0.18 give 8 + 7 x 0.18 = 9.26 cell
    // widths.
    return static_cast<float>(n) + static_cast<float>(std::max(0, n - 1)) * ratio;
}

int RowsFor(int count, int columns) {
    // Rounds up, so 10 cells in 4 columns give 13 / 4 = 3 rows.
    return (count + columns - 1) / columns;
}

int ActiveChildren(const engine::Transform& parent) {
    int count = 0;
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.GetChild(i)->gameObject().activeSelf()) ++count;
    return count;
}
}  // namespace

GridFit FitGrid(engine::Vector2 area, int count, int columnStep, float spacingRatio, float minCell,
                float maxCell) {
    GridFit fit;
    // With nothing to place or no room, the default fit comes back: one column, no rows, cell size
    // zero.
    if (count <= 0 || area.x <= 0.0f || area.y <= 0.0f) return fit;
    columnStep = std::max(1, columnStep);
    // Rounds the count up to a whole number of steps: 10 cells with a step of 4 try 4, 8 and 12
    // columns.
    const int widest = std::max(columnStep, RowsFor(count, columnStep) * columnStep);
    float best = -1.0f;
    for (int columns = columnStep; columns <= widest; columns += columnStep) {
        const int rows = RowsFor(count, columns);
        const float cell = std::min(area.x / Span(columns, spacingRatio), area.y / Span(rows, spacingRatio));
        // The small margin keeps the earlier, narrower arrangement when two column counts give
        // practically the same cell.
        if (cell > best + 1e-3f) {
            best = cell;
            fit.columns = columns;
        }
    }
    if (best >= minCell) {
        fit.cell = std::min(best, maxCell);
    } else {
        // Too many for the screen: as many columns of the smallest cells as the width takes, then scroll.
        int columns = columnStep;
        // With width 800, minCell 90 and ratio 0.18, 4 columns need 408.6 and 8 need 833.4, so it
        // stays at 4 and the cell then grows to 800 / 4.54 = 176.2.
        while (columns + columnStep <= widest && Span(columns + columnStep, spacingRatio) * minCell <= area.x)
            columns += columnStep;
        while (columns > 1 && Span(columns, spacingRatio) * minCell > area.x) --columns;
        fit.columns = columns;
        // The lower bound is capped by maxCell because std::clamp requires its low limit not to
        // exceed its high one.
        fit.cell = std::clamp(area.x / Span(columns, spacingRatio), std::min(minCell, maxCell), maxCell);
    }
    // Three cells with a step of 4 become 3 columns, so the block's width counts no empty column;
    // the cell keeps the size worked out for 4.
    fit.columns = std::min(fit.columns, count);
    fit.rows = RowsFor(count, fit.columns);
    fit.spacing = fit.cell * spacingRatio;
    fit.size = {Span(fit.columns, spacingRatio) * fit.cell, Span(fit.rows, spacingRatio) * fit.cell};
    // Half a unit of tolerance keeps rounding from turning scrolling on.
    fit.scrolls = fit.size.y > area.y + 0.5f;
    return fit;
}

void LevelGridFit::Fit() {
    engine::RectTransform* view = viewport.get();
    engine::RectTransform* block = content.get();
    engine::GridLayoutGroup* layout = grid.get();
    if (view == nullptr || block == nullptr || layout == nullptr) return;
    const int count = ActiveChildren(*block);
    const engine::Vector2 area = view->size() - engine::Vector2(2.0f * margin, 2.0f * margin);
    // The full view size is remembered, without the margins taken off, because LateUpdate compares
    // against the full size.
    fittedArea_ = view->size();
    fittedCount_ = count;
    fit_ = FitGrid(area, count, columnStep, spacingRatio, minCell, maxCell);

    layout->cellSize = {fit_.cell, fit_.cell};
    layout->spacing = {fit_.spacing, fit_.spacing};
    layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    layout->constraintCount = fit_.columns;
    layout->childAlignment =
        fit_.scrolls ? engine::TextAnchor::UpperCenter : engine::TextAnchor::MiddleCenter;
    // The content spans the view's width and is at least as tall as the view, hanging from its top.
    block->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    block->SetPivot({0.5f, 1.0f});
    block->SetSizeDelta({0.0f, std::max(view->size().y, fit_.size.y + 2.0f * margin)});
    layout->padding = {margin, margin, margin, margin};
    // A scrolling grid keeps its position, so a refit does not throw the player back to the top.
    if (!fit_.scrolls) block->SetAnchoredPosition({0.0f, 0.0f});
    layout->SetLayout();
    if (engine::ScrollRect* scroller = scroll.get()) {
        scroller->horizontal = false;
        scroller->vertical = fit_.scrolls;
        if (!fit_.scrolls) scroller->StopMovement();
    }
}

// The remembered count starts at -1, which no real count equals, so the first LateUpdate fits even
// if nobody called Fit.
void LevelGridFit::LateUpdate() {
    const engine::RectTransform* view = viewport.get();
    const engine::RectTransform* block = content.get();
    if (view == nullptr || block == nullptr) return;
    const int count = ActiveChildren(*block);
    const engine::Vector2 area = view->size();
    if (count != fittedCount_ || std::abs(area.x - fittedArea_.x) > 0.5f ||
        std::abs(area.y - fittedArea_.y) > 0.5f)
        Fit();
}

}  // namespace menus
