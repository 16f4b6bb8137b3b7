#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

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

} // namespace ondix
