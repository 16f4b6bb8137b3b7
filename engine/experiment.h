#pragma once

#include "engine/experimenthost.h"

namespace ondix {

// The Click of Command1: reads the inputs, sets up the experiment, runs it.
void StartExperiment(ExperimentState& s, ExperimentHost& host);

// The input phase of the start: the thirteen boxes in their reading order
// (inputReadingOrder), each stored as soon as read. `box` names the box being read, so that a
// failure (Failure thrown) can hand it back to the user.
void ReadInputs(ExperimentState& s, ExperimentHost& host, InputBox& box);

// The computing phase of the start without the legend and the output box:
// the fixed quantities, the cleared tables with the fixed schedule and the
// receiver moved back by one conditional period, exactly as a start leaves
// them. Throws Failure at the failing operation.
void PrepareExperiment(ExperimentState& s);

// The stepping loop: steps until a stop (then the report), a failure (then its
// message) or no window left. Re-entrant: a nested call from inside the host's
// pumpEvents works on the same state, and this loop goes on with what it left.
void RunExperiment(ExperimentState& s, ExperimentHost& host);

// The Click of Command2: the running loop stops after its current step.
void StopExperiment(ExperimentState& s);

// The Click of Command3: reads NC0 from Text10 again and continues the run.
// After a stop at a close it goes on with the next period; after the close of
// the last period it only says that the tables are full.
void ContinueExperiment(ExperimentState& s, ExperimentHost& host);

// «Следующий период»: the run goes on to the next close of a period and
// stops there without a question, with its report, as after Stop. During a
// run the running loop stops so; before any experiment it starts one, which
// stops at the close of period 1.
void RunToNextClose(ExperimentState& s, ExperimentHost& host);

// The Click of Command4: as Continue, but the run makes NC0 steps (one when
// NC0 < 1), then stops and reports.
void RunNC0Steps(ExperimentState& s, ExperimentHost& host);

} // namespace ondix
