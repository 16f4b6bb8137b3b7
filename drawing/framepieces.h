#pragma once

// The parts of the animation frame, in the order DrawFrame draws them, shared
// by the frame drawn whole (scene.cpp) and the frame layers (framelayers.cpp).
// Internal to the drawing library.

#include "drawing/drawingsurface.h"
#include "engine/experimentstate.h"

namespace ondix::frame {

constexpr QRgb gridColour = qRgb(200, 200, 200);
constexpr QRgb axisColour = qRgb(1, 0, 0); // near black, not black
// Near white, not the background: every erased wavefront leaves a faint trace.
constexpr QRgb eraseColour = qRgb(250, 250, 250);
constexpr QRgb wavefrontColour = qRgb(255, 0, 0);
constexpr QRgb sourcePathColour = qRgb(255, 0, 0);
constexpr QRgb receiverColour = qRgb(0, 0, 250);
constexpr QRgb sourceMarkerColour = qRgb(250, 0, 0);
constexpr QRgb sameMomentColour = qRgb(255, 0, 255);
constexpr QRgb greenColour = qRgb(0, 250, 0);

// Whether the source, moving along X in the direction of the sign of VX2, has
// not yet reached the point where wavefront k leaves it: no wavefront then.
bool wavefrontHeld(const ExperimentState& st);
// The offset subtracted from the previous radius for the second erase circle.
inline constexpr double secondEraseInset = 0.04;

// The current wavefront: the previous frame's circle erased, RwPrev := Rw,
// the new circle drawn; nothing while the wavefront is held.
void drawWavefront(ExperimentState& st, DrawingSurface& Picture1);
// The receiver's and the source's paths from their starting points.
void drawPaths(const ExperimentState& st, DrawingSurface& Picture1);
// The line joining source and receiver at time 0.
void drawTimeZeroLine(const ExperimentState& st, DrawingSurface& Picture1);
// The canvas distance the source covers along X in one conditional period.
Real markerStepOf(const ExperimentState& st);
// Whether the source has reached the point Xk2(i) along X, so that its label
// and marker are drawn.
bool sourceReceptionShown(const ExperimentState& st, std::int32_t i);
// The labels and markers of the starting points and the current period, then
// the records of every earlier period.
void drawRecords(const ExperimentState& st, DrawingSurface& Picture1);

} // namespace ondix::frame
