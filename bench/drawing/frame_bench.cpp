#include "drawing/scenefollow.h"
#include "drawing/scenepicture.h"
#include "tests/drawing/canvasrun.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>

namespace {

using namespace ondixtest;

// A real run with the window's defaults, stopped at the 100th frame of period
// k: the state as that frame finds it, on a canvas where it has been drawn
// once. (The run itself keeps the frames' records without drawing them: a run
// to period 99 has some 39000 frames.)
const CanvasRun& runTo(std::int32_t k)
{
    static std::map<std::int32_t, std::unique_ptr<CanvasRun>> runs;
    auto& run = runs[k];
    if (!run) {
        run = std::make_unique<CanvasRun>();
        run->drawFrames = false;
        run->runToFrame(k, 100);
        if (!run->messages.empty() || run->s.k != k) std::abort();
        ExperimentState st = *run->beforeLastFrame;
        DrawFrame(st, run->canvas, run->layers);
    }
    return *run;
}

// A frame of period k drawn whole, as the first frame of a period is (and,
// before the layers, every frame was).
void BM_DrawFrameWhole(benchmark::State& state)
{
    const CanvasRun& run = runTo(std::int32_t(state.range(0)));
    ExperimentState st = *run.beforeLastFrame;
    DrawingSurface canvas = run.canvas;
    SineCurveCache sineCurve = run.layers.sineCurve();
    for (auto _ : state) {
        DrawFrame(st, canvas, sineCurve);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["sine points"] = double((st.k - 1) * 2000);
}
BENCHMARK(BM_DrawFrameWhole)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// The frames that follow in period k, as the window draws them: each 20 steps
// on from the last (the bodies and the wavefront moved on, NC0 = 20), drawn by
// their moving parts over the layers. Every 200 frames the state goes back.
void BM_DrawFrameByTheLayers(benchmark::State& state)
{
    const CanvasRun& run = runTo(std::int32_t(state.range(0)));
    const ExperimentState start = *run.beforeLastFrame;
    ExperimentState st = start;
    DrawingSurface canvas = run.canvas;
    FrameLayers layers;
    DrawFrame(st, canvas, layers);
    int frame = 0;
    for (auto _ : state) {
        if (++frame == 200) st = start, frame = 0;
        const Real steps = Real(20) * st.dt;
        st.X1 = st.VX1 * steps + st.X1, st.Y1 = st.VY1 * steps + st.Y1;
        st.X2 = st.VX2 * steps + st.X2, st.Y2 = st.VY2 * steps + st.Y2;
        st.Rw = st.Vs * steps + st.Rw;
        DrawFrame(st, canvas, layers);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
    state.counters["whole"] = double(layers.wholeFrames());
}
BENCHMARK(BM_DrawFrameByTheLayers)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMicrosecond);

// The first frame after the sine curve's inputs have changed (a new experiment
// with other inputs): every point is computed again.
void BM_DrawFrameComputingTheSineCurve(benchmark::State& state)
{
    const CanvasRun& run = runTo(std::int32_t(state.range(0)));
    ExperimentState st = *run.beforeLastFrame;
    DrawingSurface canvas = run.canvas;
    SineCurveCache sineCurve;
    for (auto _ : state) {
        sineCurve = {};
        DrawFrame(st, canvas, sineCurve);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawFrameComputingTheSineCurve)
    ->Arg(1)
    ->Arg(50)
    ->Arg(99)
    ->Unit(benchmark::kMicrosecond);

// The default experiment in Auto mode, NC0 = 20, from the start to the close
// of its last period, every frame drawn as the window draws it: the time of
// the frames alone, their mean over the run and over the last period.
class TimedRun : public CanvasRun
{
public:
    TimedRun() { formula.check1 = true; }

    double seconds = 0, lastPeriodSeconds = 0;
    long long lastPeriodFrames = 0;

protected:
    void drawFrame() override
    {
        const auto begin = std::chrono::steady_clock::now();
        ondix::DrawFrame(s, canvas, layers);
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        seconds += took;
        if (s.k == lastPeriod) lastPeriodSeconds += took, ++lastPeriodFrames;
    }
};

void BM_FramesOfTheDefaultAutoRun(benchmark::State& state)
{
    double seconds = 0, lastPeriodSeconds = 0;
    long long frames = 0, lastPeriodFrames = 0, wholeFrames = 0;
    for (auto _ : state) {
        TimedRun run;
        run.start();
        if (!run.messages.empty() || run.s.k != lastPeriod) state.SkipWithError("run failed");
        state.SetIterationTime(run.seconds);
        seconds += run.seconds, lastPeriodSeconds += run.lastPeriodSeconds;
        frames += run.frames, lastPeriodFrames += run.lastPeriodFrames;
        wholeFrames += run.layers.wholeFrames();
    }
    state.counters["frames"] = double(frames) / double(state.iterations());
    state.counters["mean_frame_us"] = seconds / double(frames) * 1e6;
    state.counters["mean_frame_k99_us"] = lastPeriodSeconds / double(lastPeriodFrames) * 1e6;
    state.counters["whole_frames"] = double(wholeFrames) / double(state.iterations());
}
BENCHMARK(BM_FramesOfTheDefaultAutoRun)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

void BM_DrawGrid(benchmark::State& state)
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    for (auto _ : state) {
        DrawGrid(canvas);
        benchmark::DoNotOptimize(canvas.image().constBits());
    }
}
BENCHMARK(BM_DrawGrid)->Unit(benchmark::kMicrosecond);

// A period block of the report on the report panel: 20 lines, every one new
// to the panel (as in the first report of an experiment).
void BM_PrintNewReportBlock(benchmark::State& state)
{
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    int block = 0;
    for (auto _ : state) {
        QString text;
        for (int line = 0; line < 20; ++line)
            text += QStringLiteral("        Xn2(%1)= %2  Yn2(%1)= %3\r\n")
                        .arg(block)
                        .arg(numberText(block * 50.0000003 + line))
                        .arg(numberText(line * 0.001));
        panel.CurrentX = 0;
        panel.CurrentY = 591 - 10 * (block % 50);
        panel.PrintText(text);
        ++block;
    }
}
BENCHMARK(BM_PrintNewReportBlock)->Unit(benchmark::kMicrosecond);

// A scene frame at 1920 x 1080: a source at 10 m/s that has emitted 200
// conditional fronts, every 2.5 s, the receiver beside it, all followed in
// view; with the transmitter's fronts (argument 1) at 0.2 Hz and at least 16
// in a conditional period, thinned to what the view can hold.
void BM_SceneFrame(benchmark::State& state)
{
    using namespace ondix::scene;
    Model m;
    m.Vs = 20, m.v0 = 0.2, m.Tc = 2.5;
    m.t = 200 * m.Tc;
    m.sourceVelocity = {10, 0}, m.receiverVelocity = {6, 0};
    m.source = m.sourceVelocity * m.t, m.receiver = QPointF(56.6, 50) + m.receiverVelocity * m.t;
    m.receiverStart = {56.6, 50};
    for (int i = 1; i <= 200; ++i) {
        const double emitted = (i - 1) * m.Tc;
        m.fronts.push_back({i, m.sourceVelocity * emitted, emitted});
        if (i < 200) m.meetings.push_back({i, m.receiver - QPointF(6 * (200 - i), 0), emitted + 3});
    }
    m.period = 200;
    m.emission = m.fronts.back().centre;
    m.frequencies = Frequencies{199, 0.1771, 0.1769};
    const QSize size(1920, 1080);
    // Zoomed out to show the whole path, as the follow would after a fit.
    const QRectF view =
        fitView({m.sourceStart, m.source, m.receiverStart, m.receiver}, QSizeF(size));
    const Options options{state.range(0) == 1};
    // As the window's backing store holds it: opaque.
    QImage image(size, QImage::Format_RGB32);
    std::size_t transmitter = 0;
    for (auto _ : state) {
        QPainter p(&image);
        paintScene(p, size, m, view, options);
        p.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    if (options.allFronts)
        transmitter = transmitterFronts(m, view, 10 * view.width() / size.width()).size();
    state.counters["fronts"] = double(m.fronts.size());
    state.counters["transmitter fronts"] = double(transmitter);
}
BENCHMARK(BM_SceneFrame)->ArgName("allFronts")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
