#pragma once

#include "drawing/drawingsurface.h"
#include "tests/support/guiapp.h"

#include <QImage>
#include <QPoint>
#include <QSet>
#include <functional>

namespace ondixtest {

using namespace ondix;

constexpr QRgb white = qRgb(255, 255, 255);
constexpr QRgb black = qRgb(0, 0, 0);

// The colour of the pixel at (x, y) in the surface's units.
inline QRgb colourAt(const DrawingSurface& d, Real x, Real y)
{
    return d.image().pixel(d.pixelOf(x, y));
}

inline bool inside(const QImage& image, QPoint p)
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < image.width() && p.y() < image.height();
}

// Whether a pixel of the colour lies within `reach` pixels (in both axes) of p.
inline bool colourNear(const QImage& image, QPoint p, QRgb colour, int reach = 1)
{
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint q = p + QPoint(dx, dy);
            if (inside(image, q) && image.pixel(q) == colour) return true;
        }
    return false;
}

inline bool colourNear(const DrawingSurface& d, Real x, Real y, QRgb colour, int reach = 1)
{
    return colourNear(d.image(), d.pixelOf(x, y), colour, reach);
}

// The pixels of the image for which the predicate holds.
inline QList<QPoint> pixelsWhere(const QImage& image, const std::function<bool(QRgb)>& test)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) found.push_back({x, y});
    return found;
}

inline QList<QPoint> pixelsOf(const QImage& image, QRgb colour)
{
    return pixelsWhere(image, [colour](QRgb c) { return c == colour; });
}

// The ink of a text printed alone at (x, y) on a blank surface with the same
// size, scale and font as the given one.
inline QList<QPoint> inkOf(const DrawingSurface& like, Real x, Real y, const QString& text)
{
    DrawingSurface blank(like.width(), like.height());
    blank.SetScale(like.ScaleLeft, like.ScaleTop, like.ScaleLeft + like.ScaleWidth,
                   like.ScaleTop + like.ScaleHeight);
    blank.setFont(like.font());
    blank.CurrentX = x;
    blank.CurrentY = y;
    blank.PrintText(text);
    return pixelsOf(blank.image(), DrawingSurface::textColour);
}

// Whether the ink pixels of the text printed at (x, y) are text-coloured in d:
// all of them, or the given share where later drawing may cross the text.
inline bool textShownAt(const DrawingSurface& d, Real x, Real y, const QString& text,
                        double share = 1)
{
    const QList<QPoint> ink = inkOf(d, x, y, text);
    if (ink.isEmpty()) return false;
    qsizetype shown = 0;
    for (const QPoint& p : ink)
        shown += d.image().pixel(p) == DrawingSurface::textColour;
    return double(shown) >= share * double(ink.size());
}

} // namespace ondixtest
