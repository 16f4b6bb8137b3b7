#pragma once

#include "drawing/drawingsurface.h"
#include "drawing/scene.h"
#include "engine/experimentstate.h"

namespace ondixtest {

// The animation frame drawn whole, primitive after primitive in the order the
// frame has always drawn them, with nothing remembered between frames but the
// sine curve's points: the oracle that the window's frame drawing must match,
// pixel for pixel, after every frame. It is kept here apart from the
// program's own drawing and is not to follow that code's changes.
void referenceDrawFrame(ondix::ExperimentState& st, ondix::DrawingSurface& Picture1,
                        ondix::SineCurveCache& sineCurve);
void referenceDrawGrid(ondix::DrawingSurface& Picture1);

} // namespace ondixtest
