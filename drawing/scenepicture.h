#pragma once

#include "drawing/scenemodel.h"
#include "engine/safefile.h"

#include <QRectF>
#include <QSize>
#include <QString>
#include <vector>

class QIODevice;
class QImage;
class QPainter;

// The scene's picture: one pure function draws it from the model and the
// rectangle of the plane in view, for the scene window, its saves and the
// batch runner's --scene alike.
namespace ondix::scene {

struct Options
{
    // Also the fronts the transmitter emits between the conditional periods.
    bool allFronts = false;
};

// Transmitter fronts: at most this many circles in view are drawn.
inline constexpr int mostTransmitterFronts = 1500;

// The emissions of the transmitter's fronts drawn with all fronts on: evenly
// spaced, every 1 / v0 s or at least 16 in a conditional period, whichever is
// denser, each from where the source was then; every n-th of them only when
// more than mostTransmitterFronts would cross the view, or when they would
// be closer together than `spacing` metres.
struct Emission
{
    QPointF centre;
    double radius = 0;
};
std::vector<Emission> transmitterFronts(const Model& m, const QRectF& view, double spacing = 0);

// Draws the scene on `size` pixels of the painter (from its origin): white
// background, grid in metres with a scale bar, paths, fronts, the meeting
// points with their period numbers, the bodies with their velocity arrows,
// the labels of the latest three periods, and the overlay of the model time,
// the period and the last frequencies. `view` must have the aspect of `size`.
void paintScene(QPainter& painter, QSize size, const Model& m, const QRectF& view,
                const Options& options);

// The scene as an image of `size` pixels at a device pixel ratio of 1.
QImage sceneImage(QSize size, const Model& m, const QRectF& view, const Options& options);

// A file by its name's ending: ".svg" (any case) an SVG drawing, else PNG.
bool isSvgName(const QString& path);
// Writes the picture as PNG or SVG on the device.
bool writeScene(QIODevice& device, bool svg, QSize size, const Model& m, const QRectF& view,
                const Options& options);
// Saves it through the program's one writer, the kind by the file's name.
SaveResult saveScene(const QString& path, QSize size, const Model& m, const QRectF& view,
                     const Options& options);

// For a screen reader: the model time, the period, where each body is and
// the rectangle of the plane in view, in metres, in the user's locale.
QString sceneDescription(const Model& m, const QRectF& view);

// The label texts of the picture, as drawn: the overlay's lines.
QStringList overlayLines(const Model& m);

} // namespace ondix::scene
