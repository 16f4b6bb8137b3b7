#pragma once

#include "drawing/scenemodel.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <optional>
#include <utility>

// What a drag on the scene writes into the main window's input boxes: the
// texts, in the user's locale, that put what was dragged where it was
// dropped at t = 0, as if the user had typed them.
namespace ondix::scene {

// What can be dragged: a body's marker, or the tip of its velocity arrow
// (the distance it covers in one conditional period).
enum class Handle { Source, Receiver, SourceVelocity, ReceiverVelocity };

using BoxTexts = QList<std::pair<InputBox, QString>>; // box, text; in box order

// The step that positions are rounded to at a zoom of `metresPerPixel`: the
// power of ten nearest above three pixels, so that a drag lands on round
// values without a visible jump.
double positionStep(double metresPerPixel);

// The boxes to write for a drop of the handle at `at` (metres) with
// positions rounded to `step`, velocities to a round step of step / Tc.
// Both bodies stay where the scene shows them at t = 0 but for the one
// dragged: the receiver's boxes hold its place one conditional period
// later, which depends on the source's place and the receiver's velocity,
// so they are written again whenever one of those changes. Nothing when no
// inputs place the receiver there (a receiver as fast as the signal, a
// conditional period of zero).
std::optional<BoxTexts> dragTexts(const StartInputs& in, Handle handle, QPointF at, double step);

// The inputs the texts give, over `in`: what Start would read.
StartInputs withTexts(StartInputs in, const BoxTexts& texts);

} // namespace ondix::scene
