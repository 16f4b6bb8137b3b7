#pragma once

#include "engine/experimentstate.h"
#include "engine/inputboxes.h"

#include <cstdint>
#include <vector>

// The evaluation of the periods whose reception has ended: what the report
// prints for each of them and what the results window shows. Both go through
// EvaluatePeriod, so that they cannot drift apart.
namespace ondix {

// The formula the computed frequencies follow, asked at the moment it is
// needed: the mode once per period, and in ShockWave, before any formula,
// whether +К (Check2) or +Л (Check3) replaces the square-root form by the
// Doppler formula.
class FormulaSource
{
public:
    virtual ~FormulaSource() = default;
    virtual FormulaMode mode() = 0;
    virtual bool dopplerReplacesShockWave() = 0;
};

// The choice of formula as the window's controls hold it: the option button,
// +К (Check2), +Л (Check3) and Auto (Check1).
struct FormulaChoice
{
    FormulaMode mode = FormulaMode::Retarded;
    bool check2 = false; // +К
    bool check3 = false; // +Л
    bool check1 = false; // Auto

    bool checked(CheckBox box) const;
    // Checks or clears a box. +К and +Л exclude each other: checking one
    // clears the other.
    void setChecked(CheckBox box, bool on);
    // Whether the choice keeps that rule.
    bool consistent() const { return !(check2 && check3); }

    friend bool operator==(const FormulaChoice&, const FormulaChoice&) = default;
};

// The formula of a choice made once.
class ChosenFormula final : public FormulaSource
{
public:
    explicit ChosenFormula(FormulaChoice choice) : choice_(choice) {}
    FormulaMode mode() override { return choice_.mode; }
    bool dopplerReplacesShockWave() override { return choice_.check2 || choice_.check3; }

private:
    FormulaChoice choice_;
};

// A moment and a body's place then.
struct TimePlace
{
    Real T, X, Y;

    friend bool operator==(const TimePlace&, const TimePlace&) = default;
};

// The times and places of a period's block: the source at the start of its
// transmission (Tn2, Xn2, Yn2 of i) and at its end, the start of period i + 1;
// the receiver at the end of the previous period's reception and of its own
// (Tk1, Xk1, Yk1 of i - 1 and of i).
struct PeriodRecords
{
    TimePlace emission, emissionEnd, previousArrival, arrival;

    friend bool operator==(const PeriodRecords&, const PeriodRecords&) = default;
};

// One period as the report evaluates it: its records, and what is computed
// from them in this order. A failure stops the evaluation at the value being
// computed; `reached` names it, and the values from it on are not valid.
struct PeriodValues
{
    enum class Step { Records, dT, v, v1n, v1k, v1, Done };

    std::int32_t i = 0;
    Real Q, Qn1, Qn2;
    PeriodRecords recorded; // as the tables hold them
    PeriodRecords printed;  // cut toward zero to six decimals, as the block shows them
    Real dT;                // Tk1(i) - Tk1(i-1), stored in the tables
    Real v;                 // the observed frequency, not stored
    Real v1n, v1k, v1;      // the computed frequencies, stored
    Step reached = Step::Records;

    bool failed() const { return reached != Step::Done; }
    // Whether the value of that step has been computed.
    bool has(Step step) const { return step < reached; }

    friend bool operator==(const PeriodValues&, const PeriodValues&) = default;
};

// The frequency the receiver observes in period i: the transmitter periods
// emitted between wavefronts i and i + 1, v0 (Tn2(i+1) - Tn2(i)), over the
// interval between their arrivals, Tk1(i) - Tk1(i-1). Fails as the report does
// (an index outside the tables, a zero interval, an overflow).
Real observedFrequency(const PeriodTables& tables, Real v0, std::int32_t i);
Real observedFrequency(const ExperimentState& s, std::int32_t i);

// Evaluates period i of s into s, as the report does, and tells the row what
// it computed. Each value is stored as soon as it is computed (dT(i), then
// v1n(i) and v1k(i), then v1(i)), so a failure keeps what came before it:
// dT(i) when v1n(i) fails; in the shock-wave form the numerator W1 v0 when the
// division by W2 fails. Throws Failure at the failing operation.
void EvaluatePeriod(ExperimentState& s, std::int32_t i, FormulaSource& formula, PeriodValues& row);

// The periods whose reception has ended, 1..lastClosed-1, evaluated as a
// report with that formula would evaluate them, on a copy of s: the state is
// never changed. The evaluation stops at a period that fails; that period is
// the last row, failed.
std::vector<PeriodValues> EvaluatePeriods(const ExperimentState& s, FormulaChoice formula);

} // namespace ondix
