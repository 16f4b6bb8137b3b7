#pragma once

#include "app/batch/batchhost.h"
#include "app/batch/batchoptions.h"
#include "app/batch/transcript.h"
#include "calculator/calculatorlogic.h"
#include "drawing/drawingsurface.h"
#include "engine/records.h"

#include <QByteArray>
#include <memory>
#include <string>

namespace ondix::batch {

// The "state NAME VALUE" lines of --state.
void writeExperimentState(const ExperimentState& s, Transcript& transcript);
void writeCalculatorState(const CalculatorState& c, Transcript& transcript);

// The main window of an experiment script: its state, its canvas and its host,
// as the window's Load leaves them. Needs a QGuiApplication for the canvas
// when runDraws(options).
class ExperimentBatch
{
public:
    ExperimentBatch(const ExperimentOptions& options, Transcript& transcript);

    // One button press, with its "press" line; returns when its run has returned.
    void press(RunAction action);
    // Every action of the script, in order.
    void runActions();

    const ExperimentState& state() const { return *state_; }
    const DrawingSurface& canvas() const { return canvas_; }

private:
    const ExperimentOptions& options_;
    Transcript& transcript_;
    std::unique_ptr<ExperimentState> state_;
    DrawingSurface canvas_;
    BatchHost host_;
};

// The calculator window of a calc script, opened once (its Load has run), with
// its initial texts and selections and the --set texts over them.
class CalculatorBatch
{
public:
    CalculatorBatch(const CalculatorOptions& options, Transcript& transcript);

    void apply(CalculatorItem item);
    void runItems();

    const CalculatorState& state() const { return state_; }
    const BoxTexts& boxes() const { return boxes_; }

private:
    void record(const QString& press, const CalculatorOutcome& outcome);

    const CalculatorOptions& options_;
    Transcript& transcript_;
    CalculatorState state_;
    BoxTexts boxes_;
    CoordinateForm form_ = CoordinateForm::Cartesian;
    CalculatorFormula formula_ = CalculatorFormula::Retarded;
};

// The whole of a script: the actions, then --state, --tables and --canvas.
// Returns the exit status; a file that cannot be written is reported on
// errorOut and gives 1.
int runExperimentScript(const ExperimentOptions& options, Transcript& transcript,
                        std::FILE* errorOut);
int runCalculatorScript(const CalculatorOptions& options, Transcript& transcript);

} // namespace ondix::batch
