#pragma once

#include "drawing/drawingsurface.h"
#include "drawing/sinecurve.h"
#include "engine/experimentstate.h"

#include <QLocale>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ondix {

// What the frames of one period draw alike, remembered so that a frame draws
// only what moves.
//
// Every colour replaces the pixels it covers, so a frame drawn whole leaves each
// pixel in the colour of the last part that covers it: in the order the frame
// draws them, the wavefront (erased and drawn anew), then the grid, the line of
// time 0 and the sine curve, then the bodies' paths, then the records (labels,
// markers, period numbers and the lines of every period). Only the wavefront
// and the paths move from frame to frame; the rest stays while the period and
// the inputs stay. So the still parts are kept as two layers, one under the
// paths and one over them, and a frame drawn over the previous one changes
// only these pixels:
// - the wavefront's circles where neither layer lies over them;
// - the previous paths where the lower layer lies, back to that layer (the
//   canvas keeps them elsewhere, as it does when the frame is drawn whole);
// - the paths where the upper layer does not lie over them.
//
// The layers hold only while the canvas stays as the last frame left it and
// the still parts' inputs stay as they were: the period and every record it
// draws, the scale, the marker step and the frequency, the sign of each
// velocity, which source receptions are shown, the locale of the labels. A
// frame after anything else (a clear, a grid drawn, another experiment, the
// first frame of a period) is drawn whole, and the layers are drawn anew
// beside it. So is a frame whose moving parts cannot be drawn: it then fails
// at the very operation, with the canvas as the frame drawn whole leaves it.
class FrameLayers
{
public:
    // How many frames these layers have drawn whole, and how many by their
    // moving parts only.
    std::int64_t wholeFrames() const { return wholeFrames_; }
    std::int64_t movingFrames() const { return movingFrames_; }

    // The sine curve of the frames drawn whole.
    const SineCurveCache& sineCurve() const { return sineCurve_; }

private:
    friend void DrawFrame(ExperimentState& st, DrawingSurface& Picture1, FrameLayers& layers);

    // A path as its pixel ends.
    struct Segment
    {
        std::int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    // The circles of the wavefront, as pixel radii; a negative one is not drawn.
    struct Wavefront
    {
        bool held = true;
        std::int64_t cx = 0, cy = 0;
        double erase = -1, secondErase = -1, drawn = -1;
    };

    bool buildKey(const ExperimentState& st, std::vector<double>& key) const;
    bool holdFor(const ExperimentState& st, const DrawingSurface& Picture1);
    void drawWhole(ExperimentState& st, DrawingSurface& Picture1);
    void drawLayers(const ExperimentState& st, const DrawingSurface& Picture1);
    void drawMoving(ExperimentState& st, DrawingSurface& Picture1, const Wavefront& wavefront,
                    const std::array<Segment, 2>& paths);
    static Wavefront wavefrontOf(const ExperimentState& st, const DrawingSurface& Picture1);
    static std::array<Segment, 2> pathsOf(const ExperimentState& st,
                                          const DrawingSurface& Picture1);
    static void makeBlank(std::optional<DrawingSurface>& layer, const DrawingSurface& Picture1);

    SineCurveCache sineCurve_;
    // The still parts under the paths and over them, on blank surfaces like
    // the canvas: a pixel that no part covers is 0, which no colour of the
    // frame is (every one is opaque).
    std::optional<DrawingSurface> below_, above_;
    bool valid_ = false;
    // The inputs the layers were drawn from, and the canvas as the last frame
    // left it.
    std::vector<double> key_, nextKey_;
    QLocale locale_;
    DrawingSurface::Revision canvasAfter_;
    Real markerStep_;
    std::array<Segment, 2> paths_; // as the last frame drew them
    std::int64_t wholeFrames_ = 0, movingFrames_ = 0;
};

} // namespace ondix
