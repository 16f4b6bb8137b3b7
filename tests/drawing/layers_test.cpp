// The window's frames, drawn by their moving parts over layers of the still
// ones, against the frame drawn whole (referenceframe.h): after every frame of
// long stretches of real runs, the same canvas byte for byte, the same RwPrev
// and markerStep, the same failures.

#include "tests/drawing/canvasrun.h"
#include "tests/drawing/referenceframe.h"
#include "tests/support/guiapp.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using namespace ondixtest;

bool sameBytes(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.format() == b.format() && a.sizeInBytes() == b.sizeInBytes() &&
           std::memcmp(a.constBits(), b.constBits(), std::size_t(a.sizeInBytes())) == 0;
}

bool sameBits(Real a, Real b)
{
    const double x = a.value(), y = b.value();
    return std::memcmp(&x, &y, sizeof x) == 0;
}

// A run whose chosen frames are drawn twice: by the layers on the canvas, and
// whole on a copy of the canvas as it stood before the frame, from a copy of
// the state. Every other frame is drawn by the layers only.
class TwinRun : public CanvasRun
{
public:
    std::function<bool(std::int32_t k, int frameInPeriod)> compared;
    int comparedFrames = 0, differing = 0, failures = 0;
    std::string firstDifference;

protected:
    void drawFrame() override
    {
        if (!compared || !compared(s.k, framesInPeriod)) {
            CanvasRun::drawFrame();
            return;
        }
        ExperimentState whole = s;
        DrawingSurface wholeCanvas = canvas;
        bool wholeFailed = false, failed = false;
        try {
            referenceDrawFrame(whole, wholeCanvas, wholeSine_);
        } catch (const Failure&) {
            wholeFailed = true;
        }
        try {
            CanvasRun::drawFrame();
        } catch (const Failure&) {
            failed = true;
        }
        ++comparedFrames;
        failures += failed ? 1 : 0;
        if (failed != wholeFailed || !sameBytes(canvas.image(), wholeCanvas.image()) ||
            !sameBits(s.RwPrev, whole.RwPrev) || !sameBits(s.markerStep, whole.markerStep)) {
            if (differing++ == 0)
                firstDifference = "k " + std::to_string(s.k) + ", frame " +
                                  std::to_string(framesInPeriod) + " of the period";
        }
        if (failed) fail();
    }

private:
    SineCurveCache wholeSine_;
};

struct Situation
{
    const char* name;
    FormulaMode mode = FormulaMode::Retarded;
    bool autoMode = false, plusK = false;
    QList<std::pair<InputBox, QString>> inputs = {}; // over the window's defaults
    std::function<bool(std::int32_t k, int frameInPeriod)> compared;
    // Where the run is ended (as by closing the window); k = 0: at its end.
    std::int32_t stopK = 0;
    int stopFrame = 0;
    // Before a frame, as a click in the pump between two frames would.
    std::function<void(TwinRun&)> beforeFrame = {};
    // After the run has ended: another run on the same canvas.
    std::function<void(TwinRun&)> then = {};
};

std::ostream& operator<<(std::ostream& out, const Situation& s)
{
    return out << s.name;
}

const Situation situations[] = {
    {.name = "DefaultAuto",
     .autoMode = true,
     .compared = [](std::int32_t k, int) { return k <= 2 || k == 50 || k >= 98; }},
    {.name = "DefaultManual",
     .compared = [](std::int32_t k,
                    int frame) { return k <= 2 || ((k == 40 || k == 99) && frame <= 300); }},
    {.name = "LorentzAuto",
     .mode = FormulaMode::Lorentz,
     .autoMode = true,
     .compared = [](std::int32_t k, int) { return k <= 3 || k >= 98; }},
    {.name = "LorentzManual",
     .mode = FormulaMode::Lorentz,
     .compared = [](std::int32_t k, int) { return k <= 5; },
     .stopK = 6,
     .stopFrame = 1},
    {.name = "ShockWave",
     .mode = FormulaMode::ShockWave,
     .compared = [](std::int32_t k, int) { return k <= 4 || k == 30; },
     .stopK = 31,
     .stopFrame = 1},
    {.name = "ShockWaveWithRetardedAngle",
     .mode = FormulaMode::ShockWave,
     .autoMode = true,
     .plusK = true,
     .compared = [](std::int32_t k, int) { return k <= 4; },
     .stopK = 5,
     .stopFrame = 1},
    // Both surfaces cleared and the grid drawn again, in the middle of a
    // period and just before the first frame of the next.
    {.name = "ClearedInTheMiddle",
     .compared = [](std::int32_t k, int) { return k >= 2 && k <= 4; },
     .stopK = 5,
     .stopFrame = 1,
     .beforeFrame =
         [](TwinRun& run) {
             if ((run.s.k == 3 && run.framesInPeriod == 120) ||
                 (run.s.k == 4 && run.framesInPeriod == 1)) {
                 DrawingSurface panel(reportWidth, reportHeight);
                 ClearDrawings(panel, run.canvas);
             }
         }},
    // A second experiment with another scale, over the first one's picture,
    // started in the same period with the same records.
    {.name = "ChangedScale",
     .autoMode = true,
     .compared = [](std::int32_t k, int) { return k <= 3; },
     .stopK = 1,
     .stopFrame = 200,
     .then =
         [](TwinRun& run) {
             run.inputs[InputBox::Text19] = "4";
             run.startAgain();
         }},
    // Both bodies moving to the left: the wavefront held until the source has
    // passed its start, the receiver's numbers to the right.
    {.name = "MovingLeft",
     .inputs = {{InputBox::Text2, "150"}, {InputBox::Text4, "-10"}, {InputBox::Text3, "-6"}},
     .compared = [](std::int32_t k, int) { return k <= 4; },
     .stopK = 5,
     .stopFrame = 1},
    // Both bodies moving across the grid's lines: each frame's paths leave
    // pixels of the last frame's, on the grid or beside it.
    {.name = "Oblique",
     .autoMode = true,
     .inputs = {{InputBox::Text7, "3"}, {InputBox::Text8, "2"}},
     .compared = [](std::int32_t k, int) { return k <= 4; },
     .stopK = 5,
     .stopFrame = 1},
    // The source moving along Y only: the marker step is 0, every sine point
    // and source period number at one x.
    {.name = "SourceAlongY",
     .mode = FormulaMode::Lorentz,
     .inputs = {{InputBox::Text4, "0"}, {InputBox::Text8, "4"}},
     .compared = [](std::int32_t k, int) { return k <= 4; },
     .stopK = 5,
     .stopFrame = 1},
    // A frame at every step: paths that grow by less than a pixel, and a
    // wavefront so small that its erase circles come within a pixel of its
    // centre, there off the grid lines.
    {.name = "FrameAtEveryStep",
     .inputs = {{InputBox::Text10, "1"}},
     .compared = [](std::int32_t k, int frame) { return k == 1 && frame <= 700; },
     .stopK = 1,
     .stopFrame = 700},
    {.name = "FrameAtEveryStepOffTheGrid",
     .inputs = {{InputBox::Text10, "1"},
                {InputBox::Text2, "12,5"},
                {InputBox::Text6, "27,5"},
                {InputBox::Text8, "1"}},
     .compared = [](std::int32_t k, int frame) { return k == 1 && frame <= 500; },
     .stopK = 1,
     .stopFrame = 500},
};

class LayeredFrames : public ::testing::TestWithParam<Situation>
{
protected:
    void SetUp() override { guiApp(); }
};

TEST_P(LayeredFrames, AreTheFramesDrawnWholeFrameByFrame)
{
    const Situation& c = GetParam();
    TwinRun run;
    run.formula.mode = c.mode;
    run.formula.check1 = c.autoMode;
    run.formula.check2 = c.plusK;
    for (const auto& [box, text] : c.inputs)
        run.inputs[box] = text;
    run.compared = c.compared;
    if (c.beforeFrame) run.beforeFrame = [&c, &run](const CanvasRun&) { c.beforeFrame(run); };
    if (c.stopK > 0)
        run.runToFrame(c.stopK, c.stopFrame);
    else
        run.start();
    if (c.then) c.then(run);

    EXPECT_EQ(run.messagePrompts(), QStringList());
    EXPECT_EQ(run.differing, 0) << "first at " << run.firstDifference;
    EXPECT_GE(run.comparedFrames, 400);
    EXPECT_EQ(run.failures, 0);
    // The layers did draw most of the frames.
    EXPECT_GT(run.layers.movingFrames(), 10 * run.layers.wholeFrames());
}

INSTANTIATE_TEST_SUITE_P(Runs, LayeredFrames, ::testing::ValuesIn(situations),
                         [](const auto& info) { return std::string(info.param.name); });

// Three frames on from the state and the canvas as they are, each 0.5 m
// further, against the frame drawn whole; the number of the first that
// differs, or 0.
int firstFrameUnlikeTheWhole(ExperimentState& st, CanvasRun& run)
{
    SineCurveCache sine;
    for (int frame = 1; frame <= 3; ++frame) {
        st.X1 = st.X1 + 0.5, st.Y1 = st.Y1 + 0.5, st.X2 = st.X2 + 0.5, st.Rw = st.Rw + 0.5;
        ExperimentState whole = st;
        DrawingSurface wholeCanvas = run.canvas;
        referenceDrawFrame(whole, wholeCanvas, sine);
        DrawFrame(st, run.canvas, run.layers);
        if (!sameBytes(run.canvas.image(), wholeCanvas.image()) ||
            !sameBits(st.markerStep, whole.markerStep) || !sameBits(st.RwPrev, whole.RwPrev))
            return frame;
    }
    return 0;
}

TEST(LayeredFrames, EveryInputOfTheStillPartsIsDrawnWhenItChanges)
{
    guiApp();
    // After 50 frames of period 3 drawn by the layers, one input of the still
    // parts changes: the next frame is drawn whole, the two after it over the
    // new layers.
    struct Case
    {
        const char* what;
        std::function<void(ExperimentState&, DrawingSurface&)> change;
        QList<std::pair<InputBox, QString>> inputs = {};
    };
    const Case cases[] = {
        {"scale", [](ExperimentState& st, DrawingSurface&) { st.scale = 4; }},
        // The marker step is then 0 at either scale.
        {"scale, the source at rest along X",
         [](ExperimentState& st, DrawingSurface&) { st.scale = 4; },
         {{InputBox::Text4, "0"}}},
        {"period", [](ExperimentState& st, DrawingSurface&) { st.k = 2; }},
        {"sign of VX1", [](ExperimentState& st, DrawingSurface&) { st.sgnVX1 = -1; }},
        {"sign of VX2", [](ExperimentState& st, DrawingSurface&) { st.sgnVX2 = -1; }},
        {"frequency", [](ExperimentState& st, DrawingSurface&) { st.Nv0 = st.Nv0 * 2; }},
        {"conditional period", [](ExperimentState& st, DrawingSurface&) { st.Tc = st.Tc * 1.5; }},
        {"source speed", [](ExperimentState& st, DrawingSurface&) { st.VX2 = 12; }},
        {"Tn1(0)", [](ExperimentState& st, DrawingSurface&) { st.Tn1(0) = 3; }},
        {"Tn2(3)", [](ExperimentState& st, DrawingSurface&) { st.Tn2(3) = st.Tn2(3) + 1; }},
        {"Tk1(1)", [](ExperimentState& st, DrawingSurface&) { st.Tk1(1) = st.Tk1(1) + 1; }},
        {"Xn1(2)", [](ExperimentState& st, DrawingSurface&) { st.Xn1(2) = st.Xn1(2) + 7; }},
        {"Yn1(1)", [](ExperimentState& st, DrawingSurface&) { st.Yn1(1) = st.Yn1(1) - 7; }},
        {"Xn2(3)", [](ExperimentState& st, DrawingSurface&) { st.Xn2(3) = st.Xn2(3) + 7; }},
        {"Yn2(2)", [](ExperimentState& st, DrawingSurface&) { st.Yn2(2) = st.Yn2(2) + 7; }},
        {"Xk1(0)", [](ExperimentState& st, DrawingSurface&) { st.Xk1(0) = st.Xk1(0) - 7; }},
        {"Yk1(1)", [](ExperimentState& st, DrawingSurface&) { st.Yk1(1) = st.Yk1(1) - 7; }},
        {"Xk2(1)", [](ExperimentState& st, DrawingSurface&) { st.Xk2(1) = st.Xk2(1) - 7; }},
        {"Yk2(2)", [](ExperimentState& st, DrawingSurface&) { st.Yk2(2) = st.Yk2(2) + 7; }},
        {"a source reception hidden again",
         [](ExperimentState& st, DrawingSurface&) { st.X2 = st.Xk2(2) - 2; }},
        // The paths start at index 0, the line of time 0 at the source's
        // index 1; the two hold one point, unless changed apart. The source
        // moves off the axis, so that its path leaves every point of it.
        {"the source's start apart from period 1's",
         [](ExperimentState& st, DrawingSurface&) {
             st.Xn2(1) = st.Xn2(1) + 3, st.Yn2(1) = st.Yn2(1) + 9;
         },
         {{InputBox::Text8, "2"}}},
        // The source's path runs through the period numbers on the axis.
        {"the canvas's font",
         [](ExperimentState&, DrawingSurface& canvas) {
             canvas.setFont(DrawingSurface::surfaceFont(9));
         }},
    };
    for (const Case& c : cases) {
        CanvasRun run;
        for (const auto& [box, text] : c.inputs)
            run.inputs[box] = text;
        run.runToFrame(3, 50);
        ExperimentState st = run.s;
        c.change(st, run.canvas);
        const std::int64_t whole = run.layers.wholeFrames(), moving = run.layers.movingFrames();
        EXPECT_EQ(firstFrameUnlikeTheWhole(st, run), 0) << c.what;
        EXPECT_EQ(run.layers.wholeFrames(), whole + 1) << c.what;
        EXPECT_EQ(run.layers.movingFrames(), moving + 2) << c.what;
    }
}

// The counts of whole and moving frames start at none: a run's first frame
// is drawn whole, the next ones moving.
TEST(LayeredFrames, CountTheFramesFromNone)
{
    guiApp();
    CanvasRun run;
    EXPECT_EQ(run.layers.wholeFrames(), 0);
    EXPECT_EQ(run.layers.movingFrames(), 0);
    run.runToFrame(1, 3);
    EXPECT_EQ(run.layers.wholeFrames(), 1);
    EXPECT_EQ(run.layers.movingFrames(), 2);
}

TEST(LayeredFrames, LabelsFollowALocaleChangedBetweenFrames)
{
    guiApp();
    // Frames with a decimal point, then one with the comma, whose tail the
    // point's pixels do not cover.
    const QLocale russian;
    QLocale::setDefault(QLocale::c());
    CanvasRun run; // its input texts in that locale
    run.runToFrame(3, 50);
    QLocale::setDefault(russian);
    ExperimentState st = run.s, whole = st;
    DrawingSurface wholeCanvas = run.canvas;
    SineCurveCache sine;
    referenceDrawFrame(whole, wholeCanvas, sine);
    DrawFrame(st, run.canvas, run.layers);
    EXPECT_TRUE(sameBytes(run.canvas.image(), wholeCanvas.image()));
}

TEST(LayeredFramesOfAWholeRun, EndWithTheCanvasOfFramesDrawnWhole)
{
    guiApp();
    // The default Auto run to the close of its last period, once drawn by the
    // layers, once every frame drawn whole.
    class WholeRun : public CanvasRun
    {
        void drawFrame() override { referenceDrawFrame(s, canvas, sine_); }
        SineCurveCache sine_;
    };
    CanvasRun layered;
    WholeRun whole;
    for (CanvasRun* run : {static_cast<CanvasRun*>(&layered), static_cast<CanvasRun*>(&whole)}) {
        run->formula.check1 = true;
        run->start();
    }
    EXPECT_EQ(layered.s.k, lastPeriod);
    EXPECT_GT(layered.frames, 20000);
    EXPECT_EQ(layered.frames, whole.frames);
    EXPECT_TRUE(sameBytes(layered.canvas.image(), whole.canvas.image()));
}

TEST(LayeredFrames, AFailingFrameLeavesTheCanvasOfTheFrameDrawnWhole)
{
    guiApp();
    // A frame of period 3 that cannot be drawn, after 50 frames drawn by the
    // layers: it fails, and leaves what the frame drawn whole leaves.
    struct Case
    {
        const char* what;
        std::function<void(ExperimentState&)> change;
    };
    const Case cases[] = {
        {"receiver beyond every pixel", [](ExperimentState& st) { st.X1 = 1e300; }},
        {"source beyond every pixel", [](ExperimentState& st) { st.Y2 = -1e300; }},
        {"wavefront beyond every pixel", [](ExperimentState& st) { st.Rw = 1e300; }},
        {"previous wavefront beyond every pixel", [](ExperimentState& st) { st.RwPrev = 1e300; }},
        {"a record beyond every pixel", [](ExperimentState& st) { st.Xk1(1) = 1e300; }},
        {"a marker step that overflows", [](ExperimentState& st) { st.VX2 = 1e308; }},
        {"scale 0", [](ExperimentState& st) { st.scale = 0; }},
        {"a period outside the tables", [](ExperimentState& st) { st.k = 101; }},
    };
    for (const Case& c : cases) {
        CanvasRun run;
        run.runToFrame(3, 50);
        ASSERT_GT(run.layers.movingFrames(), 40) << c.what;
        ExperimentState st = run.s;
        st.X1 = st.X1 + 0.5, st.X2 = st.X2 + 0.5, st.Rw = st.Rw + 0.5;
        c.change(st);
        ExperimentState whole = st;
        DrawingSurface wholeCanvas = run.canvas;
        SineCurveCache sine;
        EXPECT_THROW(referenceDrawFrame(whole, wholeCanvas, sine), Failure) << c.what;

        EXPECT_THROW(DrawFrame(st, run.canvas, run.layers), Failure) << c.what;
        EXPECT_TRUE(sameBytes(run.canvas.image(), wholeCanvas.image())) << c.what;
        EXPECT_TRUE(sameBits(st.RwPrev, whole.RwPrev)) << c.what;
        EXPECT_TRUE(sameBits(st.markerStep, whole.markerStep)) << c.what;
    }
}

} // namespace
