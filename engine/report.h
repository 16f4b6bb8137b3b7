#pragma once

#include "engine/experimenthost.h"

namespace ondix {

// Evaluates the periods whose reception has ended, 1..lastClosed-1, and prints
// the report. Called by RunExperiment.
void BuildReport(ExperimentState& s, ExperimentHost& host);

} // namespace ondix
