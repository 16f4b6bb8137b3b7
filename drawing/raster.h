#pragma once

#include <QImage>
#include <cstdint>

// Pixel-level drawing into an RGB32 image, clipped to it: whatever falls
// outside is skipped before it is rasterised, so the work is bounded by the
// image's size whatever the coordinates (they come as 32-bit pixel positions).
namespace ondix::raster {

// The segment between the two pixels, both included: for every step along its
// longer axis, the pixel nearest to the ideal line.
void line(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          QRgb colour);

// The 1-pixel outline of the circle of the given radius (in pixels, >= 0)
// about the pixel (cx, cy): in each octant, the pixel nearest to the true
// circle for every step along the octant's longer axis. A circle whose outline
// cannot touch the image draws nothing.
void circle(QImage& image, std::int64_t cx, std::int64_t cy, double radius, QRgb colour);

// Sets one pixel if it lies inside the image.
inline void point(QImage& image, std::int64_t x, std::int64_t y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(int(y)))[x] = colour;
}

} // namespace ondix::raster
