#pragma once

#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

// Pixel-level drawing into an RGB32 image, clipped to it: whatever falls
// outside is skipped before it is rasterised, so the work is bounded by the
// image's size whatever the coordinates (they come as 32-bit pixel positions).
//
// The shapes are given as the pixels they cover, so that a caller can set them
// under a condition of its own (the frame layers draw only where no still part
// of the frame lies over them); line and circle set them all.
namespace ondix::raster {

// Calls plot(x, y) for every pixel of the segment between the two pixels that
// lies in a width x height image, both ends included: for every step along its
// longer axis, the pixel nearest to the ideal line.
template <typename Plot>
void forLinePixels(std::int64_t width, std::int64_t height, std::int64_t x1, std::int64_t y1,
                   std::int64_t x2, std::int64_t y2, Plot plot);

// Calls plot(x, y) for every pixel in the image of the 1-pixel outline of the
// circle of the given radius (in pixels, >= 0) about the pixel (cx, cy): in each
// octant, the pixel nearest to the true circle for every step along the
// octant's longer axis. A pixel where two octants meet may come twice. A circle
// whose outline cannot touch the image plots nothing.
template <typename Plot>
void forCirclePixels(std::int64_t width, std::int64_t height, std::int64_t cx, std::int64_t cy,
                     double radius, Plot plot);

void line(QImage& image, std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
          QRgb colour);
void circle(QImage& image, std::int64_t cx, std::int64_t cy, double radius, QRgb colour);

// Sets one pixel if it lies inside the image.
inline void point(QImage& image, std::int64_t x, std::int64_t y, QRgb colour)
{
    if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
        reinterpret_cast<QRgb*>(image.scanLine(int(y)))[x] = colour;
}

namespace detail {

inline std::int64_t floorDiv(__int128 num, std::int64_t den)
{
    __int128 q = num / den;
    if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
    return static_cast<std::int64_t>(q);
}

// A segment stepping along its major axis u from u1 to u2 (u1 <= u2), with the
// minor axis v following: v(u) = v1 + round-half-up(dv * (u - u1) / du). The
// major range is clipped to [0, uLimit) first, so a segment far longer than the
// image costs no more than one across it. plot(u, v) does the minor-axis clip.
template <typename Plot>
void stepAlong(std::int64_t u1, std::int64_t v1, std::int64_t u2, std::int64_t v2,
               std::int64_t uLimit, std::int64_t vLimit, Plot plot)
{
    if (std::max(v1, v2) < 0 || std::min(v1, v2) >= vLimit) return;
    const std::int64_t from = std::max<std::int64_t>(u1, 0);
    const std::int64_t to = std::min<std::int64_t>(u2, uLimit - 1);
    if (from > to) return;
    const std::int64_t du = u2 - u1, dv = v2 - v1;
    if (du == 0) {
        plot(u1, v1);
        return;
    }
    // v = v1 + floor((2 dv (u - u1) + du) / (2 du)), kept as quotient and
    // remainder and advanced by 2 dv per step; |2 dv| <= 2 du, so one carry at most.
    const std::int64_t den = 2 * du;
    const __int128 num = __int128(2) * dv * (from - u1) + du;
    std::int64_t q = floorDiv(num, den);
    std::int64_t rem = static_cast<std::int64_t>(num - __int128(q) * den);
    std::int64_t v = v1 + q;
    for (std::int64_t u = from; u <= to; ++u) {
        plot(u, v);
        rem += 2 * dv;
        if (rem >= den) {
            rem -= den;
            ++v;
        } else if (rem < 0) {
            rem += den;
            --v;
        }
    }
}

} // namespace detail

template <typename Plot>
void forLinePixels(std::int64_t width, std::int64_t height, std::int64_t x1, std::int64_t y1,
                   std::int64_t x2, std::int64_t y2, Plot plot)
{
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height) plot(x, y);
    };
    if (std::llabs(x2 - x1) >= std::llabs(y2 - y1)) {
        if (x2 < x1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        detail::stepAlong(x1, y1, x2, y2, width, height, inside);
    } else {
        if (y2 < y1) {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        detail::stepAlong(y1, x1, y2, x2, height, width,
                          [&](std::int64_t y, std::int64_t x) { inside(x, y); });
    }
}

template <typename Plot>
void forCirclePixels(std::int64_t width, std::int64_t height, std::int64_t cx, std::int64_t cy,
                     double radius, Plot plot)
{
    if (!(radius >= 0)) return;
    const double r = radius;
    const auto inside = [&](std::int64_t x, std::int64_t y) {
        if (x >= 0 && y >= 0 && x < width && y < height) plot(x, y);
    };

    // Skip a circle whose outline passes wholly outside the image or wholly
    // around it: the image's pixels lie between dmin and dmax from the centre.
    const auto gap = [](std::int64_t c, std::int64_t limit) -> double {
        return c < 0 ? double(-c) : c > limit - 1 ? double(c - (limit - 1)) : 0.0;
    };
    const auto far = [](std::int64_t c, std::int64_t limit) -> double {
        return double(std::max(std::llabs(c), std::llabs(c - (limit - 1))));
    };
    const double dmin = std::hypot(gap(cx, width), gap(cy, height));
    const double dmax = std::hypot(far(cx, width), far(cy, height));
    if (r < dmin - 1 || r > dmax + 1) return;

    // Each part runs just past the diagonal, where the next part takes over.
    const auto reachOf = [r](std::int64_t d) {
        return std::int64_t(std::floor(std::sqrt((r - double(d)) * (r + double(d))) + 0.5));
    };
    const std::int64_t m = std::int64_t(std::ceil(r / std::sqrt(2.0)));

    // Left and right parts: one pixel per row.
    const std::int64_t top = std::max<std::int64_t>(cy - m, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cy + m, height - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        const std::int64_t d = y - cy;
        if (double(std::llabs(d)) > r) continue;
        const std::int64_t dx = reachOf(d);
        inside(cx + dx, y);
        inside(cx - dx, y);
    }
    // Top and bottom parts: one pixel per column.
    const std::int64_t left = std::max<std::int64_t>(cx - m, 0);
    const std::int64_t right = std::min<std::int64_t>(cx + m, width - 1);
    for (std::int64_t x = left; x <= right; ++x) {
        const std::int64_t d = x - cx;
        if (double(std::llabs(d)) > r) continue;
        const std::int64_t dy = reachOf(d);
        inside(x, cy + dy);
        inside(x, cy - dy);
    }
}

} // namespace ondix::raster
