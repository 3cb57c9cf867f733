#pragma once
// Children in a grid of equal cells, filled along startAxis from startCorner.
// The number of columns (or rows) is fixed by the constraint or, when
// Flexible, as many as fit the group's width (height for a vertical start axis).
#include "platform/math/Vector2.h"
#include "platform/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 cellSize() const { return _cellSize; }
    void SetCellSize(Vector2 s);
    Vector2 spacing() const { return _spacing; }
    void SetSpacing(Vector2 s);
    Corner startCorner() const { return _startCorner; }
    void SetStartCorner(Corner c);
    Axis startAxis() const { return _startAxis; }
    void SetStartAxis(Axis a);
    Constraint constraint() const { return _constraint; }
    int constraintCount() const { return _constraintCount; }
    void SetConstraint(Constraint c, int count = 2);

    void SetLayout() override;
    float PreferredSize(int axis) const override;

private:
    // Columns and rows for n children in the current rectangle.
    void GridShape(int n, int& columns, int& rows) const;

    Vector2 _cellSize{100.0f, 100.0f};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

} // namespace engine
