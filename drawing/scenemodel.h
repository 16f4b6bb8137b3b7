#pragma once

#include "engine/experimentstate.h"
#include "engine/inputboxes.h"
#include "engine/periodvalues.h"

#include <QPointF>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// What the scene shows, in metres and seconds: the bodies, the wavefronts and
// the records of the periods, taken from the experiment's state and tables
// (never from the canvas), or from the input boxes before a run.
namespace ondix::scene {

// A wavefront of a conditional period: it left `centre` at `emitted`.
struct Front
{
    std::int32_t period = 0;
    QPointF centre;
    double emitted = 0;
};

// Where front `period` met the receiver, and when.
struct Meeting
{
    std::int32_t period = 0;
    QPointF at;
    double time = 0;
};

// The last closed period's observed frequency v and the formula's v1.
struct Frequencies
{
    std::int32_t period = 0;
    double v = 0, v1 = 0;
};

struct Model
{
    double t = 0;
    std::int32_t period = 0; // k; 0 before any run
    QPointF source, receiver;
    QPointF sourceVelocity, receiverVelocity; // m/s
    QPointF sourceStart, receiverStart;       // at t = 0: where the paths begin
    double Tc = 0, Vs = 0, v0 = 0;
    std::vector<Front> fronts;     // periods 1..k, emitted by t
    std::vector<Meeting> meetings; // the fronts that have met the receiver
    std::optional<Frequencies> frequencies;
    // The current front's emission point: the follow keeps it in view.
    QPointF emission;

    // The periods labelled: the latest three whose front has left.
    std::vector<std::int32_t> labelledPeriods() const;
};

// The model of a run's state, as it stands now; frequencies are not set.
Model modelOf(const ExperimentState& s);

// The last reported period's frequencies, evaluated by the report's code on
// a copy of the state with that formula; nothing before period 1 is reported
// or when its evaluation fails.
std::optional<Frequencies> lastFrequencies(const ExperimentState& s, FormulaChoice formula);

// The inputs that place the bodies at t = 0, as read from their boxes.
struct StartInputs
{
    double X1n = 0, Y1n = 0, VX1 = 0, VY1 = 0; // the receiver at Tn1(1), its velocity
    double X2n = 0, Y2n = 0, VX2 = 0, VY2 = 0; // the source at t = 0, its velocity
    double Vs = 0, v0 = 0;
};

// Each of those inputs and its box, in the engine's reading order.
struct StartInputBox
{
    InputBox box;
    double StartInputs::*field;
};
const std::vector<StartInputBox>& startInputBoxes();

// The boxes' texts read as the engine reads them; nothing when one of them is
// no number.
std::optional<StartInputs> readStartInputs(const std::function<QString(InputBox)>& text);

// Where the inputs put the bodies at t = 0, by the engine's own arithmetic:
// the conditional period Tc from the input positions, the receiver moved back
// by one Tc.
struct StartPlaces
{
    QPointF receiver, source;
    double Tc = 0;
};
StartPlaces startPlaces(const StartInputs& in);

// A run's model before it starts: the bodies at t = 0, no front yet.
Model previewOf(const StartInputs& in);

} // namespace ondix::scene
