#include "ui/common/placement.h"

#include <algorithm>

namespace ondix {

namespace {

bool clearOf(const QRect& r, const QList<QRect>& others)
{
    return std::none_of(others.begin(), others.end(),
                        [&r](const QRect& o) { return o.intersects(r); });
}

// Positions along a side: from where the main window's edge starts, and past
// each window already there.
QList<int> startsAlong(int first, const QList<QRect>& taken, bool vertical)
{
    QList<int> starts = {first};
    for (const QRect& t : taken)
        starts.append(vertical ? t.bottom() + 1 : t.right() + 1);
    return starts;
}

QList<QPoint> besideCandidates(const QSize& frame, const QRect& main, const QList<QRect>& taken)
{
    QList<QPoint> points;
    const QList<int> ys = startsAlong(main.top(), taken, true);
    const QList<int> xs = startsAlong(main.left(), taken, false);
    for (int y : ys)
        points.append({main.right() + 1, y});
    for (int y : ys)
        points.append({main.left() - frame.width(), y});
    for (int x : xs)
        points.append({x, main.bottom() + 1});
    for (int x : xs)
        points.append({x, main.top() - frame.height()});
    return points;
}

// Over the main window: at its corners and against the area to keep clear.
QList<QPoint> overCandidates(const QSize& frame, const QRect& main, const QRect& keepClear)
{
    const int xs[] = {main.left(), keepClear.left() - frame.width(),
                      main.right() + 1 - frame.width()};
    const int ys[] = {main.top(), keepClear.top() - frame.height(),
                      main.bottom() + 1 - frame.height()};
    QList<QPoint> points;
    for (int y : ys)
        for (int x : xs)
            points.append({x, y});
    return points;
}

} // namespace

QPoint placeBeside(const QSize& frame, const QRect& main, const QRect& keepClear,
                   const QList<QRect>& taken, const QRect& available, const QPoint& preferred)
{
    QList<QRect> besideOthers = taken;
    besideOthers.append(main);
    for (const QPoint& p : besideCandidates(frame, main, taken)) {
        const QRect r(p, frame);
        if (available.contains(r) && clearOf(r, besideOthers)) return p;
    }
    QList<QRect> overOthers = taken;
    overOthers.append(keepClear);
    for (const QPoint& p : overCandidates(frame, main, keepClear)) {
        const QRect r(p, frame);
        if (available.contains(r) && clearOf(r, overOthers)) return p;
    }
    // Inside the area as far as it goes, its top-left corner kept on screen.
    const int x =
        std::max(available.left(), std::min(preferred.x(), available.right() + 1 - frame.width()));
    const int y =
        std::max(available.top(), std::min(preferred.y(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

} // namespace ondix
