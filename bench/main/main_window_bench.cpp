// The default experiment (Retarded, Auto) run in the real main window on the
// off-screen platform: the cost of a step when the event pump finds nothing to
// do (with the results window closed and open), the cost of a displayed step
// (outputs, frame, repaint) by period, and the cost of bringing the results
// window up to date at the close of a period.

#include "engine/experiment.h"
#include "ui/main/form1.h"
#include "ui/results/frequencyplot.h"
#include "ui/results/resultswindow.h"
#include "ui/scene/scenewindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <map>
#include <sys/resource.h>

using namespace ondix;

namespace {

QApplication& app()
{
    static int argc = 1;
    static char name[] = "main_window_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    long long paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A count of the main window's event pumps and an action at each.
struct Pumps
{
    long long pumps = 0;
    std::function<void()> onPump;
};

class PumpedHost : public ControlsHost
{
public:
    PumpedHost(const Controls& controls, HostWindow& window, Pumps& pumps)
        : ControlsHost(controls, window), pumps_(pumps)
    {
    }

    int pumpEvents() override
    {
        ++pumps_.pumps;
        if (pumps_.onPump) pumps_.onPump();
        return ControlsHost::pumpEvents();
    }

private:
    Pumps& pumps_;
};

// The main window with its pumps counted; the count comes first, so that it is
// there when the window makes its host.
class PumpedForm1 : public Pumps, public Form1
{
public:
    PumpedForm1()
        : Form1(nullptr, [pumps = static_cast<Pumps*>(this)](const ControlsHost::Controls& controls,
                                                             ondix::HostWindow& window) {
              return std::make_unique<PumpedHost>(controls, window, *pumps);
          })
    {
    }
};

// The main window, shown, in Auto mode, its run driven and timed by pump counts.
class Window
{
public:
    Window()
    {
        form.show();
        QApplication::processEvents();
        form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
        form.findChild<QWidget*>(QStringLiteral("Picture1"))->installEventFilter(&canvasPaints);
        form.onPump = [this] { onPump(); };
    }

    void setNC0(int n)
    {
        form.findChild<QLineEdit*>(QStringLiteral("Text10"))->setText(QString::number(n));
    }
    void click(const char* name) { form.findChild<QPushButton*>(QString::fromUtf8(name))->click(); }

    // A fresh experiment run without display until period k has begun.
    void startAtPeriod(int k)
    {
        setNC0(0);
        periodToReach = k;
        click("Command1");
        periodToReach = 0;
    }
    // Continues the run and times the steps between two pumps, the first
    // after `skip` pumps (so that the run is under way), then stops it. The
    // report is built outside the timed steps.
    double timeSteps(long long skip, long long steps)
    {
        timedFrom = form.pumps + skip;
        timedTo = timedFrom + steps;
        click("Command3");
        timedFrom = timedTo = -1;
        return std::chrono::duration<double>(end - begin).count();
    }

private:
    struct Application
    {
        Application() { app(); }
    } application_; // before the window

public:
    PumpedForm1 form;
    PaintCounter canvasPaints;
    long long paintsWhileTimed = 0;

private:
    void onPump()
    {
        const long long n = form.pumps;
        if (periodToReach > 0 && form.state().k >= periodToReach) StopExperiment(form.state());
        if (n == timedFrom) {
            paintsAtBegin = canvasPaints.paints;
            begin = std::chrono::steady_clock::now();
        }
        if (n == timedTo) {
            end = std::chrono::steady_clock::now();
            paintsWhileTimed = canvasPaints.paints - paintsAtBegin;
            StopExperiment(form.state());
        }
    }

    int periodToReach = 0;
    long long timedFrom = -1, timedTo = -1, paintsAtBegin = 0;
    std::chrono::steady_clock::time_point begin, end;
};

double residentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// NC0 = 0: no display, so a step is the model's arithmetic and one event pump
// that finds nothing pending. With the results window open (argument 1), the
// timed steps also cross the closes of about four periods, each of which
// brings the window up to date; with the scene open too (argument 2) the
// scene takes in each close and repaints at the screen's pace.
void BM_PumpBoundStep(benchmark::State& bs)
{
    Window w;
    if (bs.range(0) >= 1) w.form.openResults();
    if (bs.range(0) >= 2) w.form.openScene();
    QApplication::processEvents();
    constexpr long long steps = 20000;
    w.startAtPeriod(1);
    long long paints = 0;
    for (auto _ : bs) {
        if (w.form.state().k > 50) w.startAtPeriod(1);
        w.setNC0(0);
        bs.SetIterationTime(w.timeSteps(10, steps));
        paints += w.paintsWhileTimed;
    }
    bs.SetItemsProcessed(bs.iterations() * steps);
    // Seconds per step, printed with an SI prefix ("1.3us").
    bs.counters["time/step"] = benchmark::Counter(
        double(bs.iterations() * steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bs.counters["paints"] = double(paints);
    bs.counters["maxRSS_MB"] = residentMegabytes();
}
BENCHMARK(BM_PumpBoundStep)
    ->ArgName("results")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// NC0 = 20 in period k: every 20th step writes the six outputs and draws the
// frame, whose sine curve grows with the periods behind it; the canvas is
// repainted in the pump that follows.
void BM_DisplayedStep(benchmark::State& bs)
{
    const int k = static_cast<int>(bs.range(0));
    Window w;
    constexpr long long displays = 40;
    long long paints = 0;
    for (auto _ : bs) {
        w.startAtPeriod(k);
        w.setNC0(20);
        // The step count goes on across runs and is far past 20 by now; a
        // display comes only when it equals NC0.
        w.form.state().stepCount = 0;
        bs.SetIterationTime(w.timeSteps(20, displays * 20));
        if (w.form.state().k != k) bs.SkipWithError("the timed steps left the period");
        paints += w.paintsWhileTimed;
    }
    const double total = double(bs.iterations() * displays);
    bs.counters["time/display"] =
        benchmark::Counter(total, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    bs.counters["paints/display"] = double(paints) / total;
    bs.counters["maxRSS_MB"] = residentMegabytes();
}
BENCHMARK(BM_DisplayedStep)->DenseRange(1, 10)->UseManualTime()->Unit(benchmark::kMillisecond);

// The results window at the close of period 98 or 99 of a full Auto run: its
// refresh (the evaluation of 97 or 98 periods, the table's new row, the plot's
// new points) and the events of the next pump, with the tab shown (0 the plot,
// 1 the table, 2 the report). Closes that follow one another within the
// window's repaint interval are painted together at its end (painted:0); a
// close after a quiet interval is painted in that pump (painted:1).
void BM_ResultsUpdateAtClose(benchmark::State& bs)
{
    Window w;
    w.setNC0(0);
    w.click("Command1"); // runs to the close of period 99 and reports
    if (w.form.state().lastClosed != lastPeriod) bs.SkipWithError("the run did not reach 99");
    w.form.openResults();
    ResultsWindow* results = w.form.resultsWindow();
    results->tabs()->setCurrentIndex(int(bs.range(0)));
    const bool painted = bs.range(1) == 1;
    QApplication::processEvents();
    ExperimentState& s = w.form.state();
    double refreshTime = 0;
    long long paints = 0;
    PaintCounter counter;
    results->plot()->installEventFilter(&counter);
    results->tableView()->viewport()->installEventFilter(&counter);
    for (auto _ : bs) {
        if (painted) {
            // Past the interval, with everything held painted.
            const auto quiet = std::chrono::steady_clock::now() +
                               std::chrono::milliseconds(ResultsWindow::repaintInterval + 5);
            while (std::chrono::steady_clock::now() < quiet || results->repaintHeld())
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const long long paintsBefore = counter.paints;
        // Every other close adds the last period's row; the others take it away.
        s.lastClosed = s.lastClosed == lastPeriod ? lastPeriod - 1 : lastPeriod;
        const auto begin = std::chrono::steady_clock::now();
        w.form.host().periodClosed();
        const auto mid = std::chrono::steady_clock::now();
        QApplication::processEvents();
        // The table lays its rows out in a later pass of the event loop, and
        // repaints then.
        for (int pass = 0; painted && counter.paints == paintsBefore && pass < 20; ++pass)
            QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        refreshTime += std::chrono::duration<double>(mid - begin).count();
        paints += counter.paints - paintsBefore;
        bs.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
    bs.counters["periods"] = double(results->periods().size());
    bs.counters["refresh_us"] = refreshTime / double(bs.iterations()) * 1e6;
    bs.counters["paints"] = double(paints) / double(bs.iterations());
}
BENCHMARK(BM_ResultsUpdateAtClose)
    ->ArgNames({"tab", "painted"})
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ResultsUpdateAtClose)
    ->ArgNames({"tab", "painted"})
    ->ArgsProduct({{0, 1, 2}, {1}})
    ->Iterations(30)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Counts the paint events of every widget of the application.
class AllPaints : public QObject
{
public:
    AllPaints() { QApplication::instance()->installEventFilter(this); }
    ~AllPaints() override { QApplication::instance()->removeEventFilter(this); }
    std::map<QString, long long> byName;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) ++byName[watched->objectName()];
        return false;
    }
};

// The default experiment as a user runs it: a click on Auto, a click on
// Start, and the wall time until the run has returned with its report and
// the window shows it. On a real screen (QT_QPA_PLATFORM=xcb under a window
// manager, tools/window-bench.sh) it includes every repaint of the run.
void BM_DefaultAutoRun(benchmark::State& bs)
{
    app();
    double seconds = 0, lastRun = 0;
    AllPaints paints;
    for (auto _ : bs) {
        Form1 form;
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) bs.SkipWithError("the window was not shown");
        // With the scene, the how-to page and the results window open beside
        // it (argument 1).
        if (bs.range(0) == 1) {
            form.openScene();
            form.findChild<QAction*>(QStringLiteral("actionHowTo"))->trigger();
            form.openResults();
            if (!QTest::qWaitForWindowExposed(form.sceneWindow()))
                bs.SkipWithError("the scene was not shown");
        }
        QTest::mouseClick(form.findChild<QCheckBox*>(QStringLiteral("Check1")), Qt::LeftButton);
        paints.byName.clear();
        const auto begin = std::chrono::steady_clock::now();
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
        QApplication::processEvents();
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (form.state().k != lastPeriod) bs.SkipWithError("the run did not reach its end");
        bs.SetIterationTime(took);
        seconds += took, lastRun = took;
    }
    bs.counters["wall_s"] = seconds / double(bs.iterations());
    const auto perSecond = [&](const char* name) {
        return double(paints.byName[QString::fromUtf8(name)]) / lastRun;
    };
    // The last run's paints, per second of its wall time.
    bs.counters["canvas_paints/s"] = perSecond("Picture1");
    bs.counters["report_paints/s"] = perSecond("picMain");
    bs.counters["Text17_paints/s"] = perSecond("Text17");
    bs.counters["scene_paints/s"] = perSecond("sceneCanvas");
    bs.counters["screen_Hz"] = QApplication::primaryScreen()->refreshRate();
    bs.counters["maxRSS_MB"] = residentMegabytes();
}
BENCHMARK(BM_DefaultAutoRun)
    ->ArgName("scene")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
