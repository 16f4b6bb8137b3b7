#pragma once

#include "experimenthost.h"

namespace ondix {

// The Click of Command1: reads the inputs, sets up the experiment, runs it.
void StartExperiment(ExperimentState& s, ExperimentHost& host);

// The stepping loop: steps until a stop (then the report), a failure (then its
// message) or no window left. Re-entrant: a nested call from inside the host's
// pumpEvents works on the same state, and this loop goes on with what it left.
void RunExperiment(ExperimentState& s, ExperimentHost& host);

// Evaluates periods 1..k-1 and prints the report. Called by RunExperiment.
void BuildReport(ExperimentState& s, ExperimentHost& host);

// The Click of Command2: the running loop stops after its current step.
void StopExperiment(ExperimentState& s);

// The Click of Command3: reads NC0 from Text10 again and continues the run.
void ContinueExperiment(ExperimentState& s, ExperimentHost& host);

// The Click of Command4: reads NC0 again and makes exactly one step, then the
// report.
void RunNC0Steps(ExperimentState& s, ExperimentHost& host);

} // namespace ondix
