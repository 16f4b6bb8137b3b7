/*
 * Keeps a main window and the windows opened from it within the available area. shown() fits the
 * main window once and remembers the area; moved() fits it again when the frame margins differ
 * from those at the last fit. placed() gathers the frames of the other windows and hands them with
 * that area to placeBeside, which tries spots beside the main window, then over it, and at last
 * clamps the preferred position.
 */
#include "ui/common/placement.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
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
    // QRect's bottom() and right() are the last pixels inside, so a window at top 100 with height
    // 50 ends at 149 and the next start is 150.
    for (const QRect& t : taken)
        starts.append(vertical ? t.bottom() + 1 : t.right() + 1);
    return starts;
}

QList<QPoint> besideCandidates(const QSize& frame, const QRect& main, const QList<QRect>& taken)
{
    // The order is the preference, since the caller takes the first spot that fits: right of the
    // main window, left, below, above.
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
    // Both rounds avoid the windows in taken; the second may cover the main window but not
    // keepClear. The clamped last resort checks for no overlap.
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
    // The outer max wins when the frame is too tall: with an area from 0 to 799 and a frame of
    // 900, min gives at most -100 and max returns 0.
    const int y =
        std::max(available.top(), std::min(preferred.y(), available.bottom() + 1 - frame.height()));
    return {x, y};
}

QSize frameExtra(const QWidget& window)
{
    return window.frameGeometry().size() - window.geometry().size();
}

QSize expectedFrame(const QWidget& window)
{
    const QSize known = frameExtra(window);
    // Before the window manager has framed the window, a usual frame: a title
    // bar and thin borders. The window fits again once the real one is known.
    const QString platform = QGuiApplication::platformName();
    if (known.isNull() && (platform == QLatin1String("xcb") || platform.startsWith("wayland")))
        return QSize(8, 32);
    return known;
}

WindowPlacement::WindowPlacement(QMainWindow& window, const QSize& clientArea)
    : window_(window), client_(clientArea)
{
}

void WindowPlacement::fitTo(const QRect& area)
{
    area_ = area;
    // The measured margins are kept, not the guess of expectedFrame, so a frame that appears later
    // differs from the stored zero and makes moved() fit again.
    fittedFrame_ = frameExtra(window_);
    const int chrome =
        window_.menuBar()->sizeHint().height() + window_.statusBar()->sizeHint().height();
    const QSize whole(client_.width(), client_.height() + chrome);
    const QSize room = area.size() - expectedFrame(window_);
    if (whole.width() <= room.width() && whole.height() <= room.height()) {
        window_.setFixedSize(whole);
    } else {
        // As large as the screen allows, and no larger than the whole window.
        window_.setMinimumSize(QSize(160, chrome + 80));
        window_.setMaximumSize(whole);
        // The limits are set first, because those left by an earlier setFixedSize would hold the
        // window at its old size.
        window_.resize(whole.boundedTo(room));
    }
    // The frame stays within the area.
    const QSize frame = window_.size() + expectedFrame(window_);
    const QPoint pos = window_.pos();
    const int x = std::max(area.left(), std::min(pos.x(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(pos.y(), area.bottom() + 1 - frame.height()));
    if (QPoint(x, y) != pos) window_.move(x, y);
}

void WindowPlacement::fitUnbounded()
{
    fitTo(QRect(QPoint(0, 0), QSize(1 << 15, 1 << 15)));
    // The huge square is no real screen, so it is forgotten; placed() then builds an area from the
    // main window's corner.
    area_ = QRect();
}

void WindowPlacement::shown()
{
    // Without a screen fitted_ stays false, so a later call can still do the fit.
    if (fitted_ || !window_.screen()) return;
    fitted_ = true;
    fitTo(window_.screen()->availableGeometry());
}

void WindowPlacement::moved()
{
    if (fitted_ && frameExtra(window_) != fittedFrame_) fitTo(area_);
}

QWidget* WindowPlacement::placed(QWidget* other, const QList<const QWidget*>& keepClear,
                                 const QList<const QWidget*>& others) const
{
    // The rectangles are in global coordinates. keepClear must hold no null pointers, while others
    // may, and may also list the window being placed.
    QRect commands;
    for (const QWidget* w : keepClear)
        commands |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    QList<QRect> taken;
    for (const QWidget* w : others)
        if (w && w != other) taken.append(w->frameGeometry());
    // The other window may have no frame yet, so the main window's margins are used for it.
    const QSize frame = other->size() + expectedFrame(window_);
    const QRect area =
        area_.isValid() ? area_ : QRect(window_.frameGeometry().topLeft(), QSize(1 << 15, 1 << 15));
    other->move(placeBeside(frame, window_.frameGeometry(), commands, taken, area, other->pos()));
    return other;
}

} // namespace ondix
