#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

namespace ondix::scene {

// A label to place: its size, and the point it belongs to.
struct LabelWish
{
    QPointF anchor;
    QSizeF size;
};

// Places the labels in the order given, each at the first of its places
// around its anchor (right, left, above, below, the corners, then farther
// out) that overlaps no label placed before it and none of the `taken`
// rectangles, and lies within `bounds`. A label that finds no such place is
// left out (nullopt): no two placed labels ever overlap.
std::vector<std::optional<QRectF>> placeLabels(const std::vector<LabelWish>& wishes,
                                               const std::vector<QRectF>& taken,
                                               const QRectF& bounds);

} // namespace ondix::scene
