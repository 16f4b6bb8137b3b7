/*
 * Draws lines and circles by passing the header's templates a functor that writes each pixel it is
 * handed, with no bounds check of its own: clipping to the width and height is left to the
 * templates.
 */
#include "drawing/raster.h"

namespace ondix::raster {

namespace {

// Sets the pixels of an RGB32 image, given inside it.
struct Setter
{
    // The stride counts pixels, not bytes, so y * stride steps over whole rows, padding included.
    explicit Setter(QImage& image)
        : bits(reinterpret_cast<QRgb*>(image.bits())), stride(image.bytesPerLine() / 4)
    {
    }
    void operator()(std::int64_t x, std::int64_t y) const { bits[y * stride + x] = colour; }

    QRgb* bits;
    std::int64_t stride;
    QRgb colour = 0;
};

} // namespace

void line(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          QRgb colour)
{
    if (image.isNull()) return;
    Setter set(image);
    set.colour = colour;
    forLinePixels(image.width(), image.height(), x1, y1, x2, y2, set);
}

void circle(QImage& image, std::int64_t cx, std::int64_t cy, double radius, QRgb colour)
{
    if (image.isNull()) return;
    Setter set(image);
    set.colour = colour;
    forCirclePixels(image.width(), image.height(), cx, cy, radius, set);
}

} // namespace ondix::raster
