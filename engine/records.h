#pragma once

#include "engine/experimentstate.h"

#include <QByteArray>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// The experiment's state and tables as named records: one list of the state's
// fields and one of the per-period tables, for everything that writes or
// checks them by name (the runner's state lines, the tables' CSV, tests).
namespace ondix {

// A field of the state: a double or a 32- or 16-bit integer member.
struct StateField
{
    std::string_view name;
    std::variant<Real ExperimentState::*, std::int32_t ExperimentState::*,
                 std::int16_t ExperimentState::*>
        member;

    bool isReal() const { return std::holds_alternative<Real ExperimentState::*>(member); }
    Real real(const ExperimentState& s) const { return s.*std::get<0>(member); }
    std::int32_t integer(const ExperimentState& s) const;
};

// The fields that describe an experiment, in the order the runner prints them:
// k t tPrev tGap X1 Y1 X2 Y2 VX1 VY1 VX2 VY2 V1 V2 dt scale Vs v0 NC0 R0 Tc Nv0
// QV1 QV2 sgnVX1 sgnVX2 sgnVY2 dx dy R Rw RwPrev stepCount arrived
// stopRequested answer markerStep lastClosed.
std::span<const StateField> stateFields();

// The constants the window sets when it loads (Pi, degPerRad, roundFactor).
std::span<const StateField> stateConstants();

// A per-period table and its name.
struct TableColumn
{
    std::string_view name;
    PeriodTable PeriodTables::*table;
};

// All eighteen tables, in the order of the CSV: Tn2 Xn2 Yn2 Tn1 Xn1 Yn1 Tk1 Xk1
// Yk1 Xk2 Yk2 Q Qn1 Qn2 dT v1n v1k v1.
std::span<const TableColumn> tableColumns();

// A double as C's %.17g in the "C" locale, whatever the process's C locale:
// enough digits to read back the same double; negative zero is "-0".
std::string cNumber(double x);
// The same appended to a text, which saves a string for each number.
void appendCNumber(std::string& text, double x);

// The per-period tables as CSV: a header "i,Tn2,...,v1" and one row for each
// period index 0..100, numbers by cNumber, lines ending in LF.
QByteArray tablesCsv(const PeriodTables& tables);

} // namespace ondix
