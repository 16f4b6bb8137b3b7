#include "engine/experiment.h"

#include "engine/linebreak.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/quietsteps.h"
#include "engine/report.h"
#include "engine/reportpart.h"
#include "engine/vectorstate.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ondix {

namespace {

// The legend printed into the report panel when an experiment starts: its first
// line, then the rest, one entry a line (two where an entry says \n).
QString legendLine1()
{
    return QCoreApplication::translate(
        "Legend", "        1- приемник  2- источник  i - нимер условного периода");
}

QString legendRest(Real QV1, Real QV2)
{
    const QString entries[] = {
        QCoreApplication::translate("Legend",
                                    " Tn2(i)- время начала передачи сигнала i-го периода"),
        QCoreApplication::translate("Legend", " Tk1(i)- время конца приема сигнала i-го периода"),
        QCoreApplication::translate(
            "Legend", " Tn1(i)- время при приеме сигнала i-го периода, когда источник \n"
                      "                     начал передачу сигнала следующего периода"),
        QCoreApplication::translate(
            "Legend", " Xn2(i)- коорд. источника в начале передачи сигнала i-го периода"),
        QCoreApplication::translate(
            "Legend", " Xn1(i)- коорд. приемника в начале передачи сигнала i+1-го периода"),
        QCoreApplication::translate(
            "Legend", " Xk2(i)- коорд. источника в тот момент времени, когда сигнал от \n"
                      "                           начала i-го периода достиг приемника"),
        QCoreApplication::translate(
            "Legend", " Xk1(i)- координата приемника в конце приема сигнала i-го периода"),
        //: %1: the direction of the receiver's velocity, degrees.
        QCoreApplication::translate("Legend", " QV1= %1 - угол между скоростью приемника и осью X")
            .arg(numberText(cutDecimals(QV1, 100))),
        QCoreApplication::translate(
            "Legend", " Qn1(i) - угол между лучом зрения с источника и скоростью приемника "),
        //: %1: the direction of the source's velocity, degrees.
        QCoreApplication::translate("Legend", " QV2= %1 - угол между скоростью источника и осью X")
            .arg(numberText(cutDecimals(QV2, 100))),
        QCoreApplication::translate(
            "Legend", " Qn2(i) - угол между лучом зрения с источника и скоростью источника "),
        QCoreApplication::translate("Legend",
                                    " Nv0 - количество периодов передатчика в условном периоде "),
    };
    QString text;
    for (QString entry : entries)
        text += entry.replace(u'\n', crlf) + crlf;
    return text;
}

} // namespace

void ReadInputs(ExperimentState& s, ExperimentHost& host, InputBox& box)
{
    const NumberReader read;
    for (InputBox next : inputReadingOrder) {
        box = next;
        const InputBoxRow& row = inputBox(box);
        const QString text = host.inputText(box);
        if (row.reading == Reading::Integer) {
            s.NC0 = read.integer(text);
            continue;
        }
        const Real x = read.number(text);
        // Refused as a text that is no number, before it is stored.
        if (row.reading == Reading::Positive && !(x > 0)) fail();
        s.*row.number = x;
    }
}

namespace {

std::int16_t signOf(Real v)
{
    std::int16_t sign = 1;
    if (v < 0) sign = -1;
    return sign;
}

// The cleared tables, the fixed quantities, and the receiver moved back by one
// conditional period. The report's own tables (dT, v1n, v1k, v1) are not
// cleared: the report writes each period's entries before it reads them, and
// the entries past the last report keep what an earlier run left, as the
// tables' CSV shows them.
void fixedQuantities(ExperimentState& s)
{
    for (int i = 0; i <= 100; ++i) {
        s.Q(i) = 0, s.Qn1(i) = 0, s.Qn2(i) = 0, s.Tn1(i) = 0, s.Tn2(i) = 0, s.Tk1(i) = 0;
        s.Xn1(i) = 0, s.Xn2(i) = 0, s.Xk1(i) = 0, s.Xk2(i) = 0;
        s.Yn1(i) = 0, s.Yn2(i) = 0, s.Yk1(i) = 0, s.Yk2(i) = 0;
    }
    s.dx = s.X1 - s.X2;
    s.dy = s.Y1 - s.Y2;
    s.V1 = sqrt(s.VX1 * s.VX1 + s.VY1 * s.VY1);
    s.V2 = sqrt(s.VX2 * s.VX2 + s.VY2 * s.VY2);
    // The factor makes Tc slightly longer than the first wavefront's true travel
    // time, so that its arrival test is already true at the step where t reaches Tc.
    s.R0 = sqrt(s.dx * s.dx + s.dy * s.dy) * 1.00000001;
    s.Tc = s.R0 / s.Vs;
    s.Nv0 = s.v0 / 0.2;

    s.Xn1(1) = s.X1, s.Yn1(1) = s.Y1;
    s.Xn2(1) = s.X2, s.Yn2(1) = s.Y2;
    s.Xn2(0) = s.X2, s.Yn2(0) = s.Y2;

    // The input position is where the receiver will be at time Tc.
    s.X1 = s.X1 - s.VX1 * s.Tc;
    s.Y1 = s.Y1 - s.VY1 * s.Tc;
    s.Xn1(0) = s.X1, s.Yn1(0) = s.Y1;
    s.Tn1(0) = 0;

    s.sgnVX1 = signOf(s.VX1);
    s.sgnVX2 = signOf(s.VX2);
    s.sgnVY2 = signOf(s.VY2);
}

void velocityDirections(ExperimentState& s)
{
    s.QV1 = DirectionAngle(s.VX1, s.VY1, s.degPerRad);
    s.QV2 = DirectionAngle(s.VX2, s.VY2, s.degPerRad);
}

void directionEntries(ExperimentState& s)
{
    for (int i = 0; i <= 100; ++i) {
        s.Qn1(i) = s.QV1;
        s.Qn2(i) = s.QV2;
    }
    s.k = 1;
}

// The run variables and the fixed schedule; products are formed left to right.
void schedule(ExperimentState& s)
{
    s.stopRequested = 0, s.arrived = 0, s.lastClosed = 0;
    s.Rw = 0, s.RwPrev = 0, s.t = 0, s.tPrev = 0;
    s.Tn2(1) = 0;
    for (int i = 1; i <= 100; ++i) {
        s.Tn1(i) = i * s.Tc;
        s.Tn2(i) = (i - 1) * s.Tc;
        s.Xn1(i) = i * s.Tc * s.VX1 + s.Xn1(0);
        s.Yn1(i) = i * s.Tc * s.VY1 + s.Yn1(0);
        s.Xn2(i) = (i - 1) * s.Tc * s.VX2 + s.Xn2(1);
        s.Yn2(i) = (i - 1) * s.Tc * s.VY2 + s.Yn2(1);
    }
}

// The fixed quantities, the cleared tables with the fixed emission schedule,
// the receiver moved back by one conditional period, and the legend.
void setUp(ExperimentState& s, ExperimentHost& host)
{
    fixedQuantities(s);
    // A host that shows no report (a sweep) is spared the legend's text too.
    const bool legend = host.showsReport();
    if (legend) host.printOnReport(ReportPart::legendFirstLine(), legendLine1() + crlf);
    velocityDirections(s);
    if (legend) host.printOnReport(ReportPart::legendRest(), legendRest(s.QV1, s.QV2));
    directionEntries(s);
    host.setOutputText(OutputBox::Text20, integerText(s.k));
    schedule(s);
}

// The display: the current values into the output boxes, then the frame.
void display(ExperimentState& s, ExperimentHost& host)
{
    host.setOutputText(OutputBox::Text13, numberText(s.X1));
    host.setOutputText(OutputBox::Text15, numberText(s.Y1));
    host.setOutputText(OutputBox::Text14, numberText(s.X2));
    host.setOutputText(OutputBox::Text16, numberText(s.Y2));
    s.stepCount = 0;
    host.setOutputText(OutputBox::Text17, numberText(s.t));
    host.setOutputText(OutputBox::Text18, numberText(s.R));
    host.DrawFrame();
}

// From the point where wavefront k left the source to where the receiver met it.
Real retardedAngle(const ExperimentState& s)
{
    const std::int32_t k = s.k;
    return DirectionAngle(s.Xk1(checkedSub(k, 1)) - s.Xn2(k), s.Yk1(checkedSub(k, 1)) - s.Yn2(k),
                          s.degPerRad);
}

// The close of period k, when its wavefront has passed the receiver.
void closePeriod(ExperimentState& s, ExperimentHost& host)
{
    const auto before = [&s] { return checkedSub(s.k, 1); };
    const auto after = [&s] { return checkedAdd(s.k, 1); };

    s.Tk1(before()) = s.t;
    s.Xk1(before()) = s.X1;
    s.Yk1(before()) = s.Y1;
    s.Xk2(s.k) = s.X2;
    s.Yk2(s.k) = s.Y2;

    if (host.formulaChoice().mode == FormulaMode::ShockWave) {
        // The next period starts now, from where the bodies are.
        s.Tn1(s.k) = s.t;
        s.Xn1(s.k) = s.X1;
        s.Yn1(s.k) = s.Y1;
        s.Tn2(after()) = s.t;
        s.Xn2(after()) = s.X2;
        s.Yn2(after()) = s.Y2;
    }

    const FormulaMode mode = host.formulaChoice().mode;
    if (mode == FormulaMode::Retarded) {
        s.Q(s.k) = retardedAngle(s);
    } else {
        // Source and receiver at the same moment Tn1(k).
        s.Q(s.k) =
            DirectionAngle(s.Xn1(s.k) - s.Xn2(after()), s.Yn1(s.k) - s.Yn2(after()), s.degPerRad);
        if (mode == FormulaMode::ShockWave && host.formulaChoice().check2)
            s.Q(s.k) = retardedAngle(s);
    }
    s.Qn1(s.k) = s.Q(s.k) - s.QV1;
    s.Qn2(s.k) = s.Q(s.k) - s.QV2;

    if (host.formulaChoice().mode != FormulaMode::ShockWave && !host.formulaChoice().check1) {
        // Jump to the scheduled start of period k + 1, forward or back.
        s.tGap = s.t - s.tPrev;
        s.t = (s.Tc + s.t) - s.tGap;
        s.tPrev = s.t;
        s.X1 = s.Xn1(s.k);
        s.Y1 = s.Yn1(s.k);
        s.X2 = s.Xn2(after());
        s.Y2 = s.Yn2(after());
    }

    s.answer = replyCode(Reply::Yes);
    // The tables end at the last period, a setup's story may end earlier,
    // and a run to the next close ends at any: no question.
    if (s.k == lastPeriod || s.k == host.closingPeriod() || s.stopAtNextClose)
        s.answer = replyCode(Reply::No);
    else if (!host.formulaChoice().check1)
        s.answer = replyCode(host.askYesNo(messages::continueQuestion(), messages::title()));
    if (s.answer != replyCode(Reply::Yes)) s.stopRequested = 1;
    s.lastClosed = s.k;
    if (s.stopRequested == 0) s.k = after();
    host.setOutputText(OutputBox::Text20, integerText(s.k));
    s.arrived = 0;
    s.Rw = 0;
    s.RwPrev = 0;
    s.stopAtNextClose = false;
    host.periodClosed();
}

// Whether wavefronts follow the fixed schedule in Auto mode: neither the shock
// wave nor manual mode. Read afresh at every call, as the window may change it.
bool autoSchedule(ExperimentHost& host)
{
    return host.formulaChoice().mode != FormulaMode::ShockWave && host.formulaChoice().check1;
}

// The wavefront's growth. In Auto mode on the fixed schedule a wavefront leaves
// the source at its scheduled emission time Tn2(k), which may come before or
// after the previous arrival, so its radius is the distance the signal has run
// since then. Otherwise (the shock wave, or manual mode, where every period
// starts at its emission time by the boundary jump) it grows by one step.
void growWavefront(ExperimentState& s, ExperimentHost& host)
{
    if (autoSchedule(host)) {
        if (s.t > s.Tn2(s.k))
            s.Rw = s.Vs * (s.t - s.Tn2(s.k));
        else
            s.Rw = 0;
        return;
    }
    s.Rw = s.Vs * s.dt + s.Rw;
}

// One step of the loop: time and bodies advance, the wavefront grows and is
// tested against the receiver, then the display and the close when due.
void step(ExperimentState& s, ExperimentHost& host)
{
    s.t = s.t + s.dt;
    s.stepCount = checkedAdd(s.stepCount, 1);
    s.X1 = s.VX1 * s.dt + s.X1;
    s.Y1 = s.VY1 * s.dt + s.Y1;
    s.X2 = s.VX2 * s.dt + s.X2;
    s.Y2 = s.VY2 * s.dt + s.Y2;
    s.dx = s.X1 - s.Xn2(s.k);
    s.dy = s.Y1 - s.Yn2(s.k);
    s.R = sqrt(s.dx * s.dx + s.dy * s.dy);
    growWavefront(s, host);
    if (s.Rw > s.R) s.arrived = 1;
    // A display is due once NC0 steps have passed since the last one; the count
    // carries over between runs, so a lowered NC0 displays at the next step.
    if (s.NC0 > 0 && s.stepCount >= s.NC0) display(s, host);
    if (s.arrived == 1) closePeriod(s, host);
}

// A runs counter for the stepping loops on the stack.
class RunDepth
{
public:
    explicit RunDepth(ExperimentState& s) : s_(s) { ++s_.runDepth; }
    ~RunDepth() { --s_.runDepth; }
    RunDepth(const RunDepth&) = delete;
    RunDepth& operator=(const RunDepth&) = delete;

private:
    ExperimentState& s_;
};

// Steps in which only time passes (no display due, no arrival, no failure),
// computed in plain doubles. They are the same operations in the same order
// as the checked step, so they give the same bits; the step at which anything
// else would happen is left to the checked step, which then fails at the very
// statement or calls the host. Makes at most `most` steps; returns how many.
std::int64_t quietSteps(ExperimentState& s, bool autoSchedule, std::int64_t most)
{
    if (s.arrived != 0 || static_cast<std::uint32_t>(s.k) >= PeriodTable::size) return 0;
    // The host's calls may have run library code that leaves the upper halves
    // of the vector registers in use; the loop below is plain SSE, which would
    // then wait on them at every instruction.
    clearUpperVectorHalves();
    const QuietMotion m = {
        s.dt.value(),  s.Vs.value(),       s.VX1.value(),      s.VY1.value(),      s.VX2.value(),
        s.VY2.value(), s.Xn2(s.k).value(), s.Yn2(s.k).value(), s.Tn2(s.k).value(), autoSchedule};
    QuietPoint p = {s.t.value(),  s.X1.value(), s.Y1.value(), s.X2.value(), s.Y2.value(),
                    s.Rw.value(), s.dx.value(), s.dy.value(), s.R.value()};
    // A display is due at the step that brings the count to NC0.
    if (s.NC0 > 0) most = std::min<std::int64_t>(most, std::int64_t(s.NC0) - s.stepCount - 1);
    most = std::min<std::int64_t>(most, std::numeric_limits<std::int32_t>::max() - s.stepCount);

    // Long stretches go by leaps, each followed by the single step that
    // crosses a power of two; where no leap is sure (near an arrival or the
    // end of `most`), a burst of single steps before the next try.
    constexpr std::int64_t burst = 32;
    std::int64_t n = 0;
    bool quiet = true;
    while (quiet && n < most) {
        const std::int64_t leapt = leapQuietSteps(m, p, most - n);
        n += leapt;
        for (const std::int64_t end = std::min(most, n + (leapt > 0 ? 1 : burst)); n < end; ++n) {
            if (!quietStep(m, p)) {
                quiet = false;
                break;
            }
        }
    }
    s.t = p.t, s.X1 = p.X1, s.Y1 = p.Y1, s.X2 = p.X2, s.Y2 = p.Y2;
    s.dx = p.dx, s.dy = p.dy, s.R = p.R, s.Rw = p.Rw;
    s.stepCount = checkedAdd(s.stepCount, std::int32_t(n));
    return n;
}

// The loop; with a step limit it requests the stop itself at the end of that
// many of its own steps (a nested run counts its steps apart). While the host
// promises pumps that run nothing, the steps between them go the quiet way.
void runLoop(ExperimentState& s, ExperimentHost& host, std::int64_t stepLimit)
{
    const RunDepth depth(s);
    std::int64_t steps = 0;
    for (;;) {
        // A stop already requested ends the run after the next step.
        std::int64_t idle = s.stopRequested == 0 ? host.idlePumps() : 0;
        if (idle > 0) {
            if (stepLimit > 0) idle = std::min(idle, stepLimit - steps - 1);
            const std::int64_t made = quietSteps(s, autoSchedule(host), idle);
            steps += made;
            host.skipPumps(made);
        }
        try {
            step(s, host);
        } catch (const Failure&) {
            s.stopAtNextClose = false;
            host.showMessage(messages::computing(), messages::title());
            host.runBroken();
            return;
        }
        if (stepLimit > 0 && ++steps == stepLimit) s.stopRequested = 1;
        if (s.stopRequested == 1) {
            // A stop before the close asked for is a stop all the same.
            s.stopAtNextClose = false;
            BuildReport(s, host);
            return;
        }
        // No window left: the run ends silently, without a report.
        if (host.pumpEvents() == 0) return;
    }
}

// A press of Start, Continue or NC0 steps while the most runs are already on
// the stack does nothing, so that pressing again and again cannot exhaust it.
bool mayStartRun(const ExperimentState& s, ExperimentHost& host)
{
    if (s.runDepth < maxRunDepth) return true;
    host.showStatus(messages::tooManyRuns());
    return false;
}

} // namespace

void StartExperiment(ExperimentState& s, ExperimentHost& host)
{
    if (!mayStartRun(s, host)) return;
    InputBox box = InputBox::Text1;
    try {
        ReadInputs(s, host, box);
    } catch (const Failure&) {
        host.showMessage(messages::input(), messages::title());
        host.selectInput(box);
        return;
    }
    try {
        setUp(s, host);
    } catch (const Failure&) {
        host.showMessage(messages::computing(), messages::title());
        host.runBroken();
        return;
    }
    RunExperiment(s, host);
}

void PrepareExperiment(ExperimentState& s)
{
    fixedQuantities(s);
    velocityDirections(s);
    directionEntries(s);
    schedule(s);
}

void RunExperiment(ExperimentState& s, ExperimentHost& host)
{
    runLoop(s, host, 0);
}

void StopExperiment(ExperimentState& s)
{
    s.stopRequested = 1;
}

namespace {

// NC0 read again from Text10; false (after the input message) when it is no integer.
bool rereadNC0(ExperimentState& s, ExperimentHost& host)
{
    try {
        s.NC0 = readInteger(host.inputText(InputBox::Text10));
        return true;
    } catch (const Failure&) {
        host.showMessage(messages::input(), messages::title());
        host.selectInput(InputBox::Text10);
        return false;
    }
}

// Before Continue or NC0 steps run on: after a stop at a close the period just
// closed is done, so the run goes on with the next one, as after a Yes. When
// that close was the last period's, the tables are full and nothing runs.
bool resumePeriod(ExperimentState& s, ExperimentHost& host)
{
    if (s.k < 1 || s.lastClosed != s.k) return true;
    if (s.k == lastPeriod) {
        host.showMessage(messages::tablesFull(), messages::title());
        return false;
    }
    try {
        s.k = checkedAdd(s.k, 1);
    } catch (const Failure&) {
        host.showMessage(messages::computing(), messages::title());
        host.runBroken();
        return false;
    }
    host.setOutputText(OutputBox::Text20, integerText(s.k));
    return true;
}

} // namespace

void ContinueExperiment(ExperimentState& s, ExperimentHost& host)
{
    if (!mayStartRun(s, host) || !rereadNC0(s, host) || !resumePeriod(s, host)) return;
    s.stopRequested = 0;
    RunExperiment(s, host);
}

void RunToNextClose(ExperimentState& s, ExperimentHost& host)
{
    if (s.runDepth > 0) {
        s.stopAtNextClose = true;
        return;
    }
    if (s.k < 1) {
        // Nothing to go on with: a new experiment, to the close of its first period.
        s.stopAtNextClose = true;
        StartExperiment(s, host);
        s.stopAtNextClose = false;
        return;
    }
    if (!mayStartRun(s, host) || !rereadNC0(s, host) || !resumePeriod(s, host)) return;
    s.stopRequested = 0;
    s.stopAtNextClose = true;
    RunExperiment(s, host);
    s.stopAtNextClose = false;
}

void RunNC0Steps(ExperimentState& s, ExperimentHost& host)
{
    if (!mayStartRun(s, host) || !rereadNC0(s, host) || !resumePeriod(s, host)) return;
    s.stopRequested = 0;
    runLoop(s, host, s.NC0 < 1 ? 1 : s.NC0);
}

} // namespace ondix
