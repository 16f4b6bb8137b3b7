#pragma once

#include "app/batch/batchoptions.h"
#include "app/batch/transcript.h"
#include "drawing/drawingsurface.h"
#include "drawing/scene.h"
#include "engine/experimenthost.h"
#include "engine/inputboxes.h"

#include <cstdint>

namespace ondix::batch {

// The main window as the runner plays it: input boxes from --set over the
// defaults, option buttons and check boxes from the options, replies from
// --answers, one open window, frames on an off-screen canvas; every interaction
// recorded in the transcript.
class BatchHost : public ExperimentHost
{
public:
    BatchHost(ExperimentState& state, DrawingSurface& canvas, const ExperimentOptions& options,
              Transcript& transcript);

    // A button is pressed: a new run begins and its steps count from 1.
    void beginRun() { stepsInRun_ = 0; }

    QString inputText(InputBox box) override;
    void setOutputText(OutputBox box, const QString& text) override;
    FormulaChoice formulaChoice() override;
    Reply askYesNo(const QString& prompt, const QString& title) override;
    void showMessage(const QString& prompt, const QString& title) override;
    int pumpEvents() override;
    std::int64_t idlePumps() override;
    void skipPumps(std::int64_t count) override;
    void printOnReport(const ReportPart& part, const QString& text) override;
    void DrawFrame() override;
    std::int32_t closingPeriod() override;

private:
    ExperimentState& state_;
    DrawingSurface& canvas_;
    FrameLayers frameLayers_; // what the next frame draws alike
    const ExperimentOptions& options_;
    Transcript& transcript_;
    InputTexts inputs_;
    qsizetype answersUsed_ = 0;
    std::int64_t stepsInRun_ = 0;
};

} // namespace ondix::batch
