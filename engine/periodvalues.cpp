#include "engine/periodvalues.h"

#include "engine/doppler.h"
#include "engine/numbertext.h"

namespace ondix {

namespace {

// The received frequency by the Doppler formula for the angles of period j.
Real doppler(const ExperimentState& s, std::int32_t j)
{
    return dopplerFrequency(s.Qn1(j), s.V1, s.Qn2(j), s.V2, s.Vs, s.v0, s.degPerRad);
}

// The shock-wave factors W1 (receiver) and W2 (source) for the angles of period j.
Real shockFactor(Real angle, Real speed, const ExperimentState& s)
{
    const Real sine = sin(angle / s.degPerRad);
    const Real cosine = cos(angle / s.degPerRad);
    const Real across = sine * speed / s.Vs;
    return sqrt(1 - across * across) - cosine * speed / s.Vs;
}
Real W1(const ExperimentState& s, std::int32_t j)
{
    return shockFactor(s.Qn1(j), s.V1, s);
}
Real W2(const ExperimentState& s, std::int32_t j)
{
    return shockFactor(s.Qn2(j), s.V2, s);
}

using Step = PeriodValues::Step;

// v1n(i) and v1k(i) by the formula of this moment, each stored as computed.
void computeFrequencies(ExperimentState& s, std::int32_t i, FormulaSource& formula,
                        PeriodValues& row)
{
    const std::int32_t next = checkedAdd(i, 1);
    auto byDoppler = [&] {
        row.reached = Step::v1n;
        row.v1n = s.v1n(i) = doppler(s, i);
        row.reached = Step::v1k;
        row.v1k = s.v1k(i) = doppler(s, next);
    };
    // In ShockWave either box replaces the square-root form by the Doppler
    // formula; the form is then not computed, so that its failure cannot end a
    // report whose values it would not give.
    if (formula.mode() != FormulaMode::ShockWave || formula.dopplerReplacesShockWave()) {
        byDoppler();
        return;
    }
    row.reached = Step::v1n;
    s.v1n(i) = W1(s, i) * s.v0;
    row.v1n = s.v1n(i) = s.v1n(i) / W2(s, i);
    row.reached = Step::v1k;
    s.v1k(i) = W1(s, next) * s.v0;
    row.v1k = s.v1k(i) = s.v1k(i) / W2(s, next);
}

TimePlace cut(const ExperimentState& s, const TimePlace& r)
{
    return {cutDecimals(r.T, s.roundFactor), cutDecimals(r.X, s.roundFactor),
            cutDecimals(r.Y, s.roundFactor)};
}

} // namespace

Real observedFrequency(const PeriodTables& tables, Real v0, std::int32_t i)
{
    const std::int32_t prev = checkedSub(i, 1);
    const std::int32_t next = checkedAdd(i, 1);
    return (v0 * (tables.Tn2(next) - tables.Tn2(i))) / (tables.Tk1(i) - tables.Tk1(prev));
}

Real observedFrequency(const ExperimentState& s, std::int32_t i)
{
    return observedFrequency(s, s.v0, i);
}

void EvaluatePeriod(ExperimentState& s, std::int32_t i, FormulaSource& formula, PeriodValues& row)
{
    row = PeriodValues{};
    row.i = i;
    const std::int32_t prev = checkedSub(i, 1);
    const std::int32_t next = checkedAdd(i, 1);
    row.Q = s.Q(i), row.Qn1 = s.Qn1(i), row.Qn2 = s.Qn2(i);
    // The end of transmission of period i is the start of period i + 1.
    row.recorded = {{s.Tn2(i), s.Xn2(i), s.Yn2(i)},
                    {s.Tn2(next), s.Xn2(next), s.Yn2(next)},
                    {s.Tk1(prev), s.Xk1(prev), s.Yk1(prev)},
                    {s.Tk1(i), s.Xk1(i), s.Yk1(i)}};
    row.printed = {cut(s, row.recorded.emission), cut(s, row.recorded.emissionEnd),
                   cut(s, row.recorded.previousArrival), cut(s, row.recorded.arrival)};

    row.reached = Step::dT;
    s.dT(i) = s.Tk1(i) - s.Tk1(prev);
    row.dT = s.dT(i);

    row.reached = Step::v;
    row.v = observedFrequency(s, i);

    computeFrequencies(s, i, formula, row);

    row.reached = Step::v1;
    s.v1(i) = (s.v1n(i) + s.v1k(i)) / 2;
    row.v1 = s.v1(i);
    row.reached = Step::Done;
}

std::vector<PeriodValues> EvaluatePeriods(const ExperimentState& s, FormulaChoice formula)
{
    std::vector<PeriodValues> rows;
    ChosenFormula chosen(formula);
    // A copy, so that what the evaluation stores never reaches the experiment.
    ExperimentState scratch = s;
    std::int32_t n = 0;
    try {
        n = checkedSub(s.lastClosed, 1);
    } catch (const Failure&) {
        return rows; // as the report, which fails before its first period
    }
    for (std::int32_t i = 1; i <= n; ++i) {
        PeriodValues& row = rows.emplace_back();
        try {
            EvaluatePeriod(scratch, i, chosen, row);
        } catch (const Failure&) {
            break;
        }
    }
    return rows;
}

bool FormulaChoice::checked(CheckBox box) const
{
    switch (box) {
    case CheckBox::Check1:
        return check1;
    case CheckBox::Check2:
        return check2;
    case CheckBox::Check3:
        return check3;
    }
    return false;
}

void FormulaChoice::setChecked(CheckBox box, bool on)
{
    switch (box) {
    case CheckBox::Check1:
        check1 = on;
        break;
    case CheckBox::Check2:
        check2 = on;
        if (on) check3 = false;
        break;
    case CheckBox::Check3:
        check3 = on;
        if (on) check2 = false;
        break;
    }
}

} // namespace ondix
