#include "drawing/framelayers.h"

#include "drawing/framepieces.h"
#include "drawing/raster.h"
#include "drawing/scene.h"

#include <cstring>

namespace ondix {

using namespace frame;

namespace {

// The tables whose entries 0..k the still parts draw.
constexpr PeriodTable PeriodTables::*drawnTables[] = {
    &PeriodTables::Tn1, &PeriodTables::Tn2, &PeriodTables::Tk1, &PeriodTables::Xn1,
    &PeriodTables::Yn1, &PeriodTables::Xn2, &PeriodTables::Yn2, &PeriodTables::Xk1,
    &PeriodTables::Yk1, &PeriodTables::Xk2, &PeriodTables::Yk2,
};

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

void DrawFrame(ExperimentState& st, DrawingSurface& Picture1, FrameLayers& layers)
{
    if (!layers.holdFor(st, Picture1)) {
        layers.drawWhole(st, Picture1);
        return;
    }
    FrameLayers::Wavefront wavefront;
    std::array<FrameLayers::Segment, 2> paths;
    try {
        wavefront = FrameLayers::wavefrontOf(st, Picture1);
        paths = FrameLayers::pathsOf(st, Picture1);
    } catch (const Failure&) {
        // The frame drawn whole fails at the very operation, with the canvas
        // as it leaves it.
        layers.drawWhole(st, Picture1);
        return;
    }
    layers.drawMoving(st, Picture1, wavefront, paths);
}

// Every input of the still parts, in a fixed order. False when one of them
// cannot be computed; the frame drawn whole then fails at it.
bool FrameLayers::buildKey(const ExperimentState& st, std::vector<double>& key) const
{
    key.clear();
    try {
        key.push_back(st.scale.value());
        key.push_back(double(st.k));
        key.push_back(double(st.sgnVX1));
        key.push_back(double(st.sgnVX2));
        key.push_back(markerStepOf(st).value());
        key.push_back(st.Nv0.value());
        for (const auto table : drawnTables)
            for (std::int32_t i = 0; i <= st.k; ++i)
                key.push_back((st.*table)(i).value());
        for (std::int32_t i = 1; i < st.k; ++i)
            key.push_back(sourceReceptionShown(st, i) ? 1 : 0);
    } catch (const Failure&) {
        return false;
    }
    return true;
}

// Whether the layers hold for this frame on this canvas.
bool FrameLayers::holdFor(const ExperimentState& st, const DrawingSurface& Picture1)
{
    if (!valid_ || Picture1.revision() != canvasAfter_ || locale_ != QLocale()) return false;
    return buildKey(st, nextKey_) && sameBits(nextKey_, key_);
}

void FrameLayers::drawWhole(ExperimentState& st, DrawingSurface& Picture1)
{
    valid_ = false;
    ++wholeFrames_;
    DrawFrame(st, Picture1, sineCurve_);
    // The frame has computed everything the layers and the paths need.
    if (!buildKey(st, key_)) return;
    try {
        drawLayers(st, Picture1);
        paths_ = pathsOf(st, Picture1);
    } catch (const Failure&) {
        return;
    }
    locale_ = QLocale();
    markerStep_ = st.markerStep;
    canvasAfter_ = Picture1.revision();
    valid_ = true;
}

void FrameLayers::makeBlank(std::optional<DrawingSurface>& layer, const DrawingSurface& Picture1)
{
    if (!layer || layer->width() != Picture1.width() || layer->height() != Picture1.height() ||
        layer->font() != Picture1.font())
        layer.emplace(Picture1);
    QImage& image = layer->image_;
    if (!image.isNull()) std::memset(image.bits(), 0, std::size_t(image.sizeInBytes()));
    layer->ScaleLeft = Picture1.ScaleLeft, layer->ScaleTop = Picture1.ScaleTop;
    layer->ScaleWidth = Picture1.ScaleWidth, layer->ScaleHeight = Picture1.ScaleHeight;
}

// The still parts, as the frame just drawn whole drew them on the canvas.
void FrameLayers::drawLayers(const ExperimentState& st, const DrawingSurface& Picture1)
{
    makeBlank(below_, Picture1);
    DrawGrid(*below_);
    drawTimeZeroLine(st, *below_);
    sineCurve_.draw(st, *below_);
    makeBlank(above_, Picture1);
    drawRecords(st, *above_);
}

// The wavefront's circles as the frame drawn whole computes them, before the
// grid sets the canvas's scale (the last frame left it so).
FrameLayers::Wavefront FrameLayers::wavefrontOf(const ExperimentState& st,
                                                const DrawingSurface& Picture1)
{
    Wavefront w;
    w.held = wavefrontHeld(st);
    if (w.held) return w;
    const Real s = st.scale;
    const QPoint centre = Picture1.pixelOf(st.Xn2(st.k) / s, st.Yn2(st.k) / s);
    w.cx = centre.x(), w.cy = centre.y();
    // A circle of radius 0 draws nothing; one of 0 pixels, its centre.
    const auto radius = [&Picture1](Real r) { return r == 0 ? -1.0 : Picture1.radiusPixels(r); };
    const Real previous = st.RwPrev / s;
    w.erase = radius(previous);
    if (previous - secondEraseInset > 0) w.secondErase = radius(previous - secondEraseInset);
    w.drawn = radius(st.Rw / s);
    return w;
}

std::array<FrameLayers::Segment, 2> FrameLayers::pathsOf(const ExperimentState& st,
                                                         const DrawingSurface& Picture1)
{
    const Real s = st.scale;
    const auto segment = [&](Real x1, Real y1, Real x2, Real y2) {
        const QPoint from = Picture1.pixelOf(x1 / s, y1 / s), to = Picture1.pixelOf(x2 / s, y2 / s);
        return Segment{from.x(), from.y(), to.x(), to.y()};
    };
    return {segment(st.Xn1(0), st.Yn1(0), st.X1, st.Y1),
            segment(st.Xn2(0), st.Yn2(0), st.X2, st.Y2)};
}

void FrameLayers::drawMoving(ExperimentState& st, DrawingSurface& Picture1,
                             const Wavefront& wavefront, const std::array<Segment, 2>& paths)
{
    QImage& image = Picture1.image_;
    const std::int64_t width = image.width(), height = image.height();
    // Rows of RGB32 images are contiguous, 4 bytes a pixel, without padding.
    auto* canvas = reinterpret_cast<QRgb*>(image.bits());
    const auto* below = reinterpret_cast<const QRgb*>(below_->image_.constBits());
    const auto* above = reinterpret_cast<const QRgb*>(above_->image_.constBits());

    // The wavefront lies under both layers.
    const auto circle = [&](double radius, QRgb colour) {
        if (radius < 0) return;
        raster::forCirclePixels(width, height, wavefront.cx, wavefront.cy, radius,
                                [&](std::int64_t x, std::int64_t y) {
                                    const std::int64_t at = y * width + x;
                                    if ((below[at] | above[at]) == 0) canvas[at] = colour;
                                });
    };
    if (!wavefront.held) {
        circle(wavefront.erase, eraseColour);
        circle(wavefront.secondErase, eraseColour);
        st.RwPrev = st.Rw;
        circle(wavefront.drawn, wavefrontColour);
    }
    // The previous paths give the lower layer back its pixels.
    for (const Segment& p : paths_)
        raster::forLinePixels(width, height, p.x1, p.y1, p.x2, p.y2,
                              [&](std::int64_t x, std::int64_t y) {
                                  const std::int64_t at = y * width + x;
                                  if (above[at] == 0 && below[at] != 0) canvas[at] = below[at];
                              });
    // The paths lie over the lower layer and under the upper one.
    const QRgb colours[] = {receiverColour, sourcePathColour};
    for (std::size_t i = 0; i < paths.size(); ++i)
        raster::forLinePixels(width, height, paths[i].x1, paths[i].y1, paths[i].x2, paths[i].y2,
                              [&](std::int64_t x, std::int64_t y) {
                                  const std::int64_t at = y * width + x;
                                  if (above[at] == 0) canvas[at] = colours[i];
                              });

    st.markerStep = markerStep_;
    paths_ = paths;
    Picture1.changed();
    canvasAfter_ = Picture1.revision();
    ++movingFrames_;
}

} // namespace ondix
