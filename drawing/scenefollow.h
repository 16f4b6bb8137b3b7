#pragma once

#include "drawing/scenemodel.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

// The rectangle of the plane that the scene shows (metres, y up: top() is
// the lowest y), and how it follows the experiment.
namespace ondix::scene {

// The part of the view's extent kept free on each side of what must be seen:
// wide enough that the overlay in the top left corner covers no body.
inline constexpr double followMargin = 0.14;
// The narrowest view: a metre across.
inline constexpr double narrowestView = 1.0;

// The points the follow keeps in view: both bodies, the current front's
// emission point and the tips of the velocity arrows.
std::vector<QPointF> followedPoints(const Model& m);

// The rectangle with the aspect of `pixels`, about the same centre, as wide
// or as high as needed to hold `plane` (so never smaller in either way).
QRectF withAspect(const QRectF& plane, QSizeF pixels);

// The view that shows the points with the margin on every side, centred on
// them, at the aspect of `pixels`.
QRectF fitView(const std::vector<QPointF>& points, QSizeF pixels);

// The next frame's view: `current` when the points are within it with the
// margin; else moved, and widened where it must be, by no more than that
// takes. When they take up little of it, it narrows a little at each frame,
// keeping them in view. A current view that is empty gives the fitted one.
QRectF followView(const QRectF& current, const std::vector<QPointF>& points, QSizeF pixels);

// The view zoomed by `factor` (> 1 zooms in) about the plane point `about`,
// which stays where it is on the screen.
QRectF zoomedView(const QRectF& view, double factor, QPointF about);

// Grid steps: the round step (1, 2 or 5 times a power of ten) of at least
// `pixels` on the screen at `metresPerPixel`.
double roundStep(double metresPerPixel, double pixels);

} // namespace ondix::scene
