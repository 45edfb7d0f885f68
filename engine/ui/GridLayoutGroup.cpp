/*
 * Turns each child's index into a cell, and the cell into an anchored position. SetLayout gathers
 * the children to place, decides how many cells share a line, measures the block they occupy,
 * aligns it in the padded area and writes the result to each child. Nothing is kept between runs,
 * so LateUpdate repeats the whole calculation and overwrites any placement made since.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

float AlignmentX(TextAnchor a) {
    const int column = static_cast<int>(a) % 3;
    return static_cast<float>(column) * 0.5f;
}

// The share of the free height left above the block. Value 5 is row 1, giving 0.5 here, and column
// 2, giving 1.0 in AlignmentX.
float AlignmentY(TextAnchor a) {
    const int row = static_cast<int>(a) / 3;
    return static_cast<float>(row) * 0.5f;
}

}  // namespace

void GridLayoutGroup::SetLayout() {
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (!self) return;
    std::vector<RectTransform*> children;
    for (int k = 0; k < self->childCount(); ++k) {
        Transform* child = self->GetChild(k);
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (rect && child->gameObject().activeSelf()) children.push_back(rect);
    }
    if (children.empty()) return;
    const int count = static_cast<int>(children.size());
    const Vector2 size = self->size();
    const Vector2 step(cellSize.x + spacing.x, cellSize.y + spacing.y);

    int columns = 1;
    int rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = std::max(constraintCount, 1);
        rows = (count + columns - 1) / columns;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(constraintCount, 1);
        columns = (count + rows - 1) / rows;
    } else {
        const float width = size.x - padding.left - padding.right;
        const float height = size.y - padding.top - padding.bottom;
        // The last cell has no gap after it, so one spacing is added first: width 320 with cells
        // of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps rounding from losing a cell
        // that fits exactly.
        columns = step.x > 0.0f
                      ? std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / step.x)))
                      : count;
        rows = step.y > 0.0f
                   ? std::max(1, static_cast<int>(std::floor((height + spacing.y + 0.001f) / step.y)))
                   : count;
    }

    // Cells along the axis that fills first, and how many of each there are in use.
    const bool byRows = startAxis == Axis::Horizontal;
    // Capping at count sizes the block by the cells in use, so two children with room for five are
    // centred as two.
    const int perLine = std::max(1, byRows ? std::min(columns, count) : std::min(rows, count));
    const int lines = (count + perLine - 1) / perLine;
    const int usedColumns = byRows ? perLine : lines;
    const int usedRows = byRows ? lines : perLine;

    const Vector2 required(
        static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
        static_cast<float>(usedRows) * cellSize.y + static_cast<float>(usedRows - 1) * spacing.y);
    const float startX =
        padding.left + (size.x - padding.left - padding.right - required.x) * AlignmentX(childAlignment);
    const float startY =
        padding.top + (size.y - padding.top - padding.bottom - required.y) * AlignmentY(childAlignment);

    const int corner = static_cast<int>(startCorner);
    for (int i = 0; i < count; ++i) {
        int column = byRows ? i % perLine : i / perLine;
        int row = byRows ? i / perLine : i % perLine;
        // Mirrors within the used cells, so the gap in a short last line ends up on the other
        // side.
        if (corner % 2 == 1) column = usedColumns - 1 - column;
        if (corner / 2 == 1) row = usedRows - 1 - row;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        child.SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
        child.SetSizeDelta(cellSize);
        const Vector2 pivot = child.pivot();
        const float left = startX + static_cast<float>(column) * step.x;
        const float top = startY + static_cast<float>(row) * step.y;
        // top grows downward but anchored y grows upward, hence the minus, and pivot.y counts from
        // the bottom: top 110, height 100 and pivot 0.5 give y = -160.
        child.SetAnchoredPosition(
            Vector2(left + cellSize.x * pivot.x, -(top + cellSize.y * (1.0f - pivot.y))));
    }
}

void GridLayoutGroup::LateUpdate() {
    SetLayout();
}

}  // namespace engine
