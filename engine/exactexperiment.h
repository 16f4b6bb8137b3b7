#pragma once

#include "engine/experimenthost.h"
#include "engine/periodvalues.h"

#include <QString>
#include <cstdint>
#include <vector>

// The experiment without its step: for bodies at constant velocities every
// record of the per-period tables has a closed form, and the report's own
// formulas evaluated on those records give the limit of the stepped
// experiment as dt tends to zero.
namespace ondix {

struct ExactExperiment
{
    // The state as a start leaves it (inputs, fixed quantities, schedule),
    // with the tables of fronts 1..periods + 1 holding their exact records:
    // Tn2, Xn2, Yn2 (emission), Tk1, Xk1, Yk1 (arrival, at index j - 1 for
    // front j), Xk2, Yk2, Tn1, Xn1, Yn1, Q, Qn1, Qn2, and dT, v1n, v1k, v1 of
    // the periods evaluated.
    ExperimentState s;
    // Periods 1..periods as the report evaluates them; when the evaluation
    // fails, the failing period is the last row, failed.
    std::vector<PeriodValues> rows;
    // The message of a failure, as the stepped experiment would show it; empty
    // when every period was evaluated.
    QString failure;

    bool failed() const { return !failure.isEmpty(); }
};

// The exact experiment of the inputs the host holds: the thirteen boxes read
// by the start's own code, the formula and the three check boxes read once.
// Front j leaves the source at te(j) from E(j), where the source is then, and
// reaches the receiver at the earliest t >= te(j) with |r1(t) - E(j)| =
// Vs (t - te(j)); te(j) is the fixed schedule (j - 1) Tc, or in ShockWave the
// arrival of front j - 1. In Auto on the fixed schedule a front is looked for
// only from the previous arrival on, as the stepping loop does. Positions are
// start + velocity t; the solution works on differences of the input
// positions, so that a run far from the origin loses no digits.
//
// Failures carry the stepped experiment's messages: an input failure (also a
// step, signal speed or frequency of zero or less), a computing failure in the
// setup or the solution, a front that never reaches the receiver (its own
// message, naming the period), or a failure of the report's formulas.
// `periods` (1..98) is the number of periods evaluated.
ExactExperiment ExactRun(ExperimentHost& host, std::int32_t periods);

// The same for input texts that stand apart from any window (the boxes as a
// start read them): the thirteen texts, the formula and its check boxes.
ExactExperiment ExactRun(const InputTexts& texts, FormulaChoice formula, std::int32_t periods);

} // namespace ondix
