#pragma once

#include "drawing/scene.h"
#include "engine/experiment.h"
#include "tests/support/scriptedhost.h"

#include <functional>
#include <optional>

namespace ondixtest {

using namespace ondix;

// The state a CanvasRun owns, made before the host that refers to it.
struct OwnedState
{
    ExperimentState state;
};

// A real experiment whose frames are drawn on a canvas, as the main window does
// it: the scripted host with the window's defaults, the retarded-angle formula
// unless another is chosen, every continue question answered Yes. The run ends
// (as when the window is closed) after the frame for which stopAfter returns
// true.
class CanvasRun : private OwnedState, public ScriptedHost
{
public:
    CanvasRun() : ScriptedHost(state)
    {
        afterAnswers = Reply::Yes;
        drawing = [this] { frame(); };
    }
    CanvasRun(const CanvasRun&) = delete;
    CanvasRun& operator=(const CanvasRun&) = delete;
    virtual ~CanvasRun() = default;

    DrawingSurface canvas{canvasWidth, canvasHeight};
    FrameLayers layers;
    bool drawFrames = true;
    std::function<bool(const ExperimentState&)> stopAfter;
    std::function<void(const CanvasRun&)> beforeFrame;

    int framesInPeriod = 0;
    std::optional<ExperimentState> beforeLastFrame;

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
        openWindows = 1;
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

protected:
    virtual void drawFrame() { ondix::DrawFrame(s, canvas, layers); }

private:
    void frame()
    {
        if (s.k != lastK_) framesInPeriod = 0, lastK_ = s.k;
        ++framesInPeriod;
        beforeLastFrame = s;
        if (beforeFrame) beforeFrame(*this);
        if (drawFrames)
            drawFrame();
        else
            keepFrameRecords();
        // No window left: the run ends at its next pump.
        if (stopAfter && stopAfter(s)) openWindows = 0;
    }

    // What a frame writes into the state, for runs that skip the drawing.
    void keepFrameRecords()
    {
        if (!(Real(s.sgnVX2) * s.Xn2(s.k) > Real(s.sgnVX2) * s.X2)) s.RwPrev = s.Rw;
        s.markerStep = s.Tc * s.VX2 / s.scale;
    }

    std::int32_t lastK_ = -1;
};

} // namespace ondixtest
