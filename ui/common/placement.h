#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QMainWindow;
class QWidget;

namespace ondix {

// Where a secondary window opens, as the top-left corner of its frame of size
// `frame`: beside the main window's frame `main`, within the screen's
// available area, clear of the frames `taken` of the other windows open
// beside it. It tries the right of the main window, then its left, below and
// above, each side from its start along it. When no side has room, it opens
// over the main window but clear of `keepClear` (the main window's commands),
// and failing that at `preferred`, moved into the area.
QPoint placeBeside(const QSize& frame, const QRect& main, const QRect& keepClear,
                   const QList<QRect>& taken, const QRect& available, const QPoint& preferred);

// What the window manager's frame adds to the window's size, as far as it is
// known yet.
QSize frameExtra(const QWidget& window);
// The same, but before the window manager has framed the window a usual frame
// on the platforms that draw one.
QSize expectedFrame(const QWidget& window);

// Fits a main window to its screen and opens other windows beside it. The
// window's controls sit in its client area, of fixed size `clientArea`,
// between the menu bar and the status line. The window owns this.
class WindowPlacement
{
public:
    WindowPlacement(QMainWindow& window, const QSize& clientArea);

    // Sizes the window for a screen whose available area is `area`: the whole
    // window when it fits there, else as much as fits, the client area
    // scrolling. The frame stays within the area.
    void fitTo(const QRect& area);
    // The whole window, for no screen in particular: until it is shown, the
    // other windows open beside it wherever that takes them.
    void fitUnbounded();
    // At the window's show: the first one fits it to its screen.
    void shown();
    // At the window's move: the window manager's frame is known only once the
    // window is on the screen, and it moves the window then; the window fits
    // again with it.
    void moved();

    // Moves `other` beside the window, within the area it was fitted to, clear
    // of the open windows among `others` and, when it must go over the
    // window, of the controls `keepClear`.
    QWidget* placed(QWidget* other, const QList<const QWidget*>& keepClear,
                    const QList<const QWidget*>& others) const;

private:
    QMainWindow& window_;
    const QSize client_;
    QRect area_;          // where the window was fitted last
    QSize fittedFrame_;   // the frame's extent then
    bool fitted_ = false; // to its screen, at the first show
};

} // namespace ondix
