/*
 * Arranges children in a grid of equal cells. GridShape turns the child count and constraint into
 * columns and rows; PreferredSize converts these into a size, and SetLayout uses them to place
 * each child. With a Flexible constraint GridShape reads the group's current rectangle, so with a
 * horizontal start axis the preferred height is right only once the width has been set.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Integer division rounded up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
    return b > 0 ? (a + b - 1) / b : 0;
}
} // namespace

void GridLayoutGroup::SetCellSize(Vector2 s) {
    if (s == _cellSize) return;
    _cellSize = s;
    Changed();
}

void GridLayoutGroup::SetSpacing(Vector2 s) {
    if (s == _spacing) return;
    _spacing = s;
    Changed();
}

void GridLayoutGroup::SetStartCorner(Corner c) {
    if (c == _startCorner) return;
    _startCorner = c;
    Changed();
}

void GridLayoutGroup::SetStartAxis(Axis a) {
    if (a == _startAxis) return;
    _startAxis = a;
    Changed();
}

void GridLayoutGroup::SetConstraint(Constraint c, int count) {
    // Clamped before the comparison, so a count of 0 or less is stored as 1 and a fixed grid keeps
    // at least one column or row.
    count = Mathf::Max(count, 1);
    if (c == _constraint && count == _constraintCount) return;
    _constraint = c;
    _constraintCount = count;
    Changed();
}

void GridLayoutGroup::GridShape(int n, int& columns, int& rows) const {
    if (n <= 0) {
        columns = rows = 0;
        return;
    }
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
        rows = CeilDiv(n, columns);
        return;
    }
    if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
        columns = CeilDiv(n, rows);
        return;
    }
    const RectTransform* self = rectTransform();
    Rect r = self ? self->rect() : Rect{};
    RectOffset p = padding();
    if (_startAxis == Axis::Horizontal) {
        float avail = r.width - p.horizontal();
        // A row has one gap fewer than it has cells, so one spacing is added to the available
        // width: 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns. The 1e-3 stops
        // float error from dropping a column on an exact fit, and the minimum of 1 covers a group
        // narrower than one cell.
        columns = Mathf::Max(1, Mathf::FloorToInt((avail + _spacing.x + 1e-3f) / (_cellSize.x + _spacing.x)));
        rows = CeilDiv(n, columns);
    } else {
        float avail = r.height - p.vertical();
        rows = Mathf::Max(1, Mathf::FloorToInt((avail + _spacing.y + 1e-3f) / (_cellSize.y + _spacing.y)));
        columns = CeilDiv(n, rows);
    }
}

float GridLayoutGroup::PreferredSize(int axis) const {
    const int n = static_cast<int>(Children().size());
    RectOffset p = padding();
    int columns = 0, rows = 0;
    // The preferred width must not depend on the current width, so a Flexible grid asks for a
    // roughly square shape: 7 children give ceil(2.65) = 3 columns.
    if (axis == 0 && _constraint == Constraint::Flexible) {
        columns = n > 0 ? static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))) : 0;
    } else {
        GridShape(n, columns, rows);
    }
    if (axis == 0)
        return p.horizontal() + static_cast<float>(columns) * _cellSize.x +
               static_cast<float>(Mathf::Max(columns - 1, 0)) * _spacing.x;
    return p.vertical() + static_cast<float>(rows) * _cellSize.y +
           static_cast<float>(Mathf::Max(rows - 1, 0)) * _spacing.y;
}

void GridLayoutGroup::SetLayout() {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto& children = Children();
    const int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = 0, rows = 0;
    GridShape(n, columns, rows);
    int cellsX, cellsY;
    if (_startAxis == Axis::Horizontal) {
        // Columns that no child reaches are left out, so alignment works on the occupied block: 2
        // children in 5 columns make a block of 2 by 1.
        cellsX = Mathf::Min(columns, n);
        cellsY = CeilDiv(n, cellsX);
    } else {
        cellsY = Mathf::Min(rows, n);
        cellsX = CeilDiv(n, cellsY);
    }
    Rect r = self->rect();
    RectOffset p = padding();
    float needW = static_cast<float>(cellsX) * _cellSize.x + static_cast<float>(cellsX - 1) * _spacing.x;
    float needH = static_cast<float>(cellsY) * _cellSize.y + static_cast<float>(cellsY - 1) * _spacing.y;
    float startX = p.left + (r.width - p.horizontal() - needW) * HorizontalFactor(childAlignment());
    float startY = p.top + (r.height - p.vertical() - needH) * VerticalFactor(childAlignment());
    bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
    bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 cells across, child 5 lands at x = 2, y = 1; starting from the right mirrors x to
        // 3 - 1 - 2 = 0.
        int x = _startAxis == Axis::Horizontal ? i % cellsX : i / cellsY;
        int y = _startAxis == Axis::Horizontal ? i / cellsX : i % cellsY;
        if (fromRight) x = cellsX - 1 - x;
        if (fromBottom) y = cellsY - 1 - y;
        PlaceChild(children[static_cast<size_t>(i)].rect,
                   startX + static_cast<float>(x) * (_cellSize.x + _spacing.x),
                   startY + static_cast<float>(y) * (_cellSize.y + _spacing.y), _cellSize.x, _cellSize.y);
    }
}

} // namespace engine
