#include "engine/exactexperiment.h"

#include "engine/experiment.h"
#include "engine/messages.h"

#include <algorithm>
#include <utility>

namespace ondix {

namespace {

struct Vec
{
    Real x, y;
};

// Receiver minus source at time T. The receiver is at its input position at
// time Tc and the source at its own at time 0, so the difference starts from
// the difference of the input positions (dx, dy), which keeps every digit of
// a geometry far from the origin.
Vec separation(const ExperimentState& s, Real T)
{
    const Real sinceTc = T - s.Tc;
    return {(s.dx + s.VX1 * sinceTc) - s.VX2 * T, (s.dy + s.VY1 * sinceTc) - s.VY2 * T};
}

// The least delay u >= from after the emission at which the receiver, at
// D + V1 u from the emission point, is on or inside the front of radius Vs u:
// where |D + V1 u|^2 - (Vs u)^2 = a u^2 + b u + c is at most 0. False when
// there is none: a receiver that outruns the front.
bool arrivalDelay(const Vec& D, const ExperimentState& s, Real from, Real& u)
{
    const Real a = (s.VX1 * s.VX1 + s.VY1 * s.VY1) - s.Vs * s.Vs;
    const Real b = 2 * (D.x * s.VX1 + D.y * s.VY1);
    const Real c = D.x * D.x + D.y * D.y;
    if ((a * from + b) * from + c <= 0) {
        u = from;
        return true;
    }
    if (a == 0) {
        if (!(b < 0)) return false;
        u = -c / b;
        return true;
    }
    const Real disc = b * b - 4 * a * c;
    if (disc < 0) return false;
    const Real root = sqrt(disc);
    // Both roots without cancellation: q = -(b + sign(b) root) / 2, q / a, c / q.
    const Real q = b < 0 ? (root - b) / 2 : -(b + root) / 2;
    if (q == 0) return false; // a double root at 0, which `from` has passed
    Real near = q / a, far = c / q;
    if (far < near) std::swap(near, far);
    // Outside the front at `from`, the receiver meets it at the next root.
    if (near > from) {
        u = near;
        return true;
    }
    if (far > from) {
        u = far;
        return true;
    }
    return false;
}

// The records of the arrival of front j at time ta, u after its emission from
// where the receiver was then at D: the reception, the source then, in
// ShockWave the start of the next period, and the line-of-sight angle.
void recordArrival(ExperimentState& s, const FormulaChoice& formula, std::int32_t j, Real ta,
                   const Vec& D, Real u)
{
    const std::int32_t before = checkedSub(j, 1);
    const std::int32_t after = checkedAdd(j, 1);
    s.Tk1(before) = ta;
    s.Xk1(before) = s.Xn1(0) + s.VX1 * ta;
    s.Yk1(before) = s.Yn1(0) + s.VY1 * ta;
    s.Xk2(j) = s.Xn2(1) + s.VX2 * ta;
    s.Yk2(j) = s.Yn2(1) + s.VY2 * ta;
    const bool shockWave = formula.mode == FormulaMode::ShockWave;
    if (shockWave) {
        s.Tn1(j) = ta;
        s.Xn1(j) = s.Xk1(before);
        s.Yn1(j) = s.Yk1(before);
        s.Tn2(after) = ta;
        s.Xn2(after) = s.Xk2(j);
        s.Yn2(after) = s.Yk2(j);
    }
    if (formula.mode == FormulaMode::Retarded || (shockWave && formula.check2)) {
        // From the emission point to where the receiver met the front.
        s.Q(j) = DirectionAngle(D.x + s.VX1 * u, D.y + s.VY1 * u, s.degPerRad);
    } else {
        // From the source to the receiver at the same moment Tn1(j).
        const Vec line = separation(s, s.Tn1(j));
        s.Q(j) = DirectionAngle(line.x, line.y, s.degPerRad);
    }
    s.Qn1(j) = s.Q(j) - s.QV1;
    s.Qn2(j) = s.Q(j) - s.QV2;
}

// Fronts 1..fronts from their emission to their arrival; 0, or the first
// front that never arrives.
std::int32_t solveFronts(ExperimentState& s, const FormulaChoice& formula, std::int32_t fronts)
{
    // In Auto on the fixed schedule the loop looks for front j only once front
    // j - 1 has arrived, which may be after front j has reached the receiver.
    const bool afterPrevious = formula.check1 && formula.mode != FormulaMode::ShockWave;
    Real previous = 0;
    for (std::int32_t j = 1; j <= fronts; ++j) {
        const Real te = s.Tn2(j);
        const Vec D = separation(s, te);
        Real from = 0;
        if (afterPrevious && j > 1 && previous > te) from = previous - te;
        Real u;
        if (!arrivalDelay(D, s, from, u)) return j;
        const Real ta = te + u;
        recordArrival(s, formula, j, ta, D, u);
        previous = ta;
    }
    return 0;
}

// Texts and boxes that stand as they were given; nothing is shown.
class GivenInputs final : public ExperimentHost
{
public:
    GivenInputs(const InputTexts& texts, FormulaChoice formula) : texts_(texts), formula_(formula)
    {
    }
    QString inputText(InputBox box) override { return texts_[box]; }
    void setOutputText(OutputBox, const QString&) override {}
    FormulaChoice formulaChoice() override { return formula_; }
    Reply askYesNo(const QString&, const QString&) override { return Reply::No; }
    void showMessage(const QString&, const QString&) override {}
    int pumpEvents() override { return 1; }
    void printOnReport(const ReportPart&, const QString&) override {}
    void DrawFrame() override {}

private:
    const InputTexts& texts_;
    FormulaChoice formula_;
};

} // namespace

ExactExperiment ExactRun(const InputTexts& texts, FormulaChoice formula, std::int32_t periods)
{
    GivenInputs host(texts, formula);
    return ExactRun(host, periods);
}

ExactExperiment ExactRun(ExperimentHost& host, std::int32_t periods)
{
    ExactExperiment run;
    ExperimentState& s = run.s;
    s.setConstants();
    InputBox box = InputBox::Text1;
    try {
        ReadInputs(s, host, box);
    } catch (const Failure&) {
        run.failure = messages::input();
        return run;
    }
    const FormulaChoice formula = host.formulaChoice();
    try {
        PrepareExperiment(s);
        const std::int32_t fronts = checkedAdd(periods, 1);
        if (const std::int32_t never = solveFronts(s, formula, fronts); never != 0) {
            run.failure = messages::frontNeverArrives(never);
            return run;
        }
        // As after the close of the last front, whose period is not evaluated.
        s.k = s.lastClosed = fronts;
    } catch (const Failure&) {
        run.failure = messages::computing();
        return run;
    }
    ChosenFormula source(formula);
    run.rows.reserve(std::size_t(std::max(periods, 0)));
    for (std::int32_t i = 1; i <= periods; ++i) {
        PeriodValues& row = run.rows.emplace_back();
        try {
            EvaluatePeriod(s, i, source, row);
        } catch (const Failure&) {
            run.failure = messages::report();
            break;
        }
    }
    return run;
}

} // namespace ondix
