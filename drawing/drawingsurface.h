#pragma once

#include "real.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>

namespace ondix {

// A drawing surface with a retained image, a user coordinate scale and a print
// position. Everything is drawn into the image; a view repaints from it. A
// coordinate that is not finite, or whose pixel position does not fit a 32-bit
// integer, is a run-time failure (ondix::Failure) of the caller.
class DrawingSurface
{
public:
    DrawingSurface(int width, int height);

    int width() const;
    int height() const;
    // New pixel size; what was drawn stays at its pixels, new area is background.
    void resize(int width, int height);

    void SetScale(Real x1, Real y1, Real x2, Real y2);
    Real ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight;

    void DrawLine(Real x1, Real y1, Real x2, Real y2, QRgb colour);
    void DrawCircle(Real x, Real y, Real radius, QRgb colour);
    void DrawPoint(Real x, Real y, QRgb colour);

    Real CurrentX, CurrentY;
    void PrintText(const QString& text);
    void PrintNumber(std::int32_t n);

    void Clear();
    // Writes the image as BMP at the path, replacing a file of that name; false
    // on any failure, leaving an existing file untouched.
    bool SaveBitmap(const QString& path) const;

    const QImage& image() const;

    // Called when the image has changed; a view schedules one repaint from it.
    void setChangeListener(std::function<void()> listener);
};

} // namespace ondix
