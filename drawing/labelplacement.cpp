#include "drawing/labelplacement.h"

namespace ondix::scene {

namespace {

// The gap between an anchor and its label, in pixels.
constexpr double gap = 6;
constexpr int rings = 6;

// The k-th place of a label of size s around the anchor a.
QRectF place(QPointF a, QSizeF s, int ring, int side)
{
    const double d = gap + ring * (s.height() + gap);
    const double w = s.width(), h = s.height();
    switch (side) {
    case 0:
        return {a.x() + d, a.y() - h / 2, w, h}; // right
    case 1:
        return {a.x() - d - w, a.y() - h / 2, w, h}; // left
    case 2:
        return {a.x() - w / 2, a.y() - d - h, w, h}; // above
    case 3:
        return {a.x() - w / 2, a.y() + d, w, h}; // below
    case 4:
        return {a.x() + d, a.y() - d - h, w, h}; // above right
    case 5:
        return {a.x() - d - w, a.y() - d - h, w, h}; // above left
    case 6:
        return {a.x() + d, a.y() + d, w, h}; // below right
    default:
        return {a.x() - d - w, a.y() + d, w, h}; // below left
    }
}

bool free(const QRectF& r, const std::vector<QRectF>& taken)
{
    for (const QRectF& t : taken)
        if (r.intersects(t)) return false;
    return true;
}

} // namespace

std::vector<std::optional<QRectF>> placeLabels(const std::vector<LabelWish>& wishes,
                                               const std::vector<QRectF>& taken,
                                               const QRectF& bounds)
{
    std::vector<QRectF> occupied = taken;
    std::vector<std::optional<QRectF>> placed;
    placed.reserve(wishes.size());
    for (const LabelWish& wish : wishes) {
        std::optional<QRectF> found;
        for (int ring = 0; ring < rings && !found; ++ring)
            for (int side = 0; side < 8 && !found; ++side) {
                const QRectF r = place(wish.anchor, wish.size, ring, side);
                if (bounds.contains(r) && free(r, occupied)) found = r;
            }
        if (found) occupied.push_back(*found);
        placed.push_back(found);
    }
    return placed;
}

} // namespace ondix::scene
