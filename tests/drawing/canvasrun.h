#pragma once

#include "drawing/scene.h"
#include "engine/experiment.h"
#include "engine/numbertext.h"

#include <QHash>
#include <QString>
#include <functional>
#include <optional>

namespace ondixtest {

using namespace ondix;

// A real experiment whose frames are drawn on a canvas, as the main window does
// it: the window's defaults, the retarded-angle formula unless another is
// chosen, every continue question answered Yes. The run ends (as when the
// window is closed) after the frame for which stopAfter returns true.
class CanvasRun : public ExperimentHost
{
public:
    ExperimentState s;
    DrawingSurface canvas{canvasWidth, canvasHeight};
    FrameLayers layers;
    QHash<QString, QString> inputs{
        {"Text1", numberText(86.60254)},
        {"Text5", "50"},
        {"Text3", "6"},
        {"Text7", "0"},
        {"Text2", "0"},
        {"Text6", "0"},
        {"Text4", "10"},
        {"Text8", "0"},
        {"Text9", "1E-3"},
        {"Text19", "5"},
        {"Text12", "20"},
        {"Text11", numberText(0.2)},
        {"Text10", "20"},
    };
    QHash<QString, int> checks{{"Check1", 0}, {"Check2", 0}, {"Check3", 0}};
    FormulaMode mode = FormulaMode::Retarded;
    bool drawFrames = true;
    std::function<bool(const ExperimentState&)> stopAfter;
    std::function<void(const CanvasRun&)> beforeFrame;

    int frames = 0;
    int framesInPeriod = 0;
    std::optional<ExperimentState> beforeLastFrame;
    QStringList messages;

    // The window's Load, then the Click of Command1.
    void start()
    {
        s.setConstants();
        DrawGrid(canvas);
        StartExperiment(s, *this);
    }
    // The Click of Command1 once more, on the canvas as the last run left it.
    void startAgain()
    {
        done_ = false;
        StartExperiment(s, *this);
    }

    // Runs until the n-th frame of period k has been drawn.
    void runToFrame(std::int32_t k, int n)
    {
        stopAfter = [this, k, n](const ExperimentState& st) {
            return st.k == k && framesInPeriod == n;
        };
        start();
    }

    QString inputText(const QString& box) override { return inputs.value(box); }
    void setOutputText(const QString&, const QString&) override {}
    FormulaMode formulaMode() override { return mode; }
    int checkValue(const QString& box) override { return checks.value(box); }
    int askYesNo(const QString&, const QString&) override { return replyYes; }
    void showMessage(const QString& prompt, const QString&) override { messages << prompt; }
    int pumpEvents() override { return done_ ? 0 : 1; }
    void printOnReport(const ReportPart&, const QString&) override {}
    void DrawFrame() override
    {
        if (s.k != lastK_) framesInPeriod = 0, lastK_ = s.k;
        ++frames, ++framesInPeriod;
        beforeLastFrame = s;
        if (beforeFrame) beforeFrame(*this);
        if (drawFrames)
            drawFrame();
        else
            keepFrameRecords();
        if (stopAfter && stopAfter(s)) done_ = true;
    }

protected:
    virtual void drawFrame() { ondix::DrawFrame(s, canvas, layers); }

private:
    // What a frame writes into the state, for runs that skip the drawing.
    void keepFrameRecords()
    {
        if (!(Real(s.sgnVX2) * s.Xn2(s.k) > Real(s.sgnVX2) * s.X2)) s.RwPrev = s.Rw;
        s.markerStep = s.Tc * s.VX2 / s.scale;
    }

    bool done_ = false;
    std::int32_t lastK_ = -1;
};

} // namespace ondixtest
