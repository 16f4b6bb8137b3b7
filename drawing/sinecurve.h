#pragma once

#include "drawing/drawingsurface.h"
#include "engine/experimentstate.h"

#include <cstdint>
#include <vector>

namespace ondix {

// The frame's green sine curve as drawn before. Its pixels depend only on a
// few inputs (the source's start, the marker step, the frequency, the canvas's
// scale and size), so a frame with the same inputs sets the remembered pixels
// again and computes only the points of periods not drawn before. Whoever
// draws frame after frame on a canvas keeps one beside it; a cache may serve
// several canvases, since it checks the inputs at every frame.
class SineCurveCache
{
public:
    // Draws the curve for the periods before st.k.
    void draw(const ExperimentState& st, DrawingSurface& Picture1);

private:
    void setRemembered(DrawingSurface& Picture1, std::size_t blocks) const;
    void computeBlock(const ExperimentState& st, DrawingSurface& Picture1, std::int32_t block);

    std::vector<double> key_;
    std::vector<std::uint32_t> pixels_;  // image offsets, no two consecutive alike
    std::vector<std::size_t> blockEnds_; // pixels_.size() after each period's points
};

} // namespace ondix
