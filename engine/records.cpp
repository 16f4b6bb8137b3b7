/*
 * Pairs names with member pointers, so that callers can walk an experiment's state or its tables
 * without naming the members themselves. The accessors return views of the constant arrays here,
 * not copies. The CSV writer takes its header and its rows from the same column list, which keeps
 * every number under its own name.
 */
#include "engine/records.h"

#include <array>
#include <charconv>

namespace ondix {

std::int32_t StateField::integer(const ExperimentState& s) const
{
    // A 16-bit member widens without loss. A Real field matches neither type and makes std::get
    // throw std::bad_variant_access, so check isReal() first.
    if (const auto* m = std::get_if<std::int32_t ExperimentState::*>(&member)) return s.*(*m);
    return s.*std::get<std::int16_t ExperimentState::*>(member);
}

namespace {

using S = ExperimentState;

// The size must follow the list: too many entries do not compile, but too few leave trailing ones
// with an empty name and a null member pointer.
const std::array<StateField, 38> fields{{
    {"k", &S::k},
    {"t", &S::t},
    {"tPrev", &S::tPrev},
    {"tGap", &S::tGap},
    {"X1", &S::X1},
    {"Y1", &S::Y1},
    {"X2", &S::X2},
    {"Y2", &S::Y2},
    {"VX1", &S::VX1},
    {"VY1", &S::VY1},
    {"VX2", &S::VX2},
    {"VY2", &S::VY2},
    {"V1", &S::V1},
    {"V2", &S::V2},
    {"dt", &S::dt},
    {"scale", &S::scale},
    {"Vs", &S::Vs},
    {"v0", &S::v0},
    {"NC0", &S::NC0},
    {"R0", &S::R0},
    {"Tc", &S::Tc},
    {"Nv0", &S::Nv0},
    {"QV1", &S::QV1},
    {"QV2", &S::QV2},
    {"sgnVX1", &S::sgnVX1},
    {"sgnVX2", &S::sgnVX2},
    {"sgnVY2", &S::sgnVY2},
    {"dx", &S::dx},
    {"dy", &S::dy},
    {"R", &S::R},
    {"Rw", &S::Rw},
    {"RwPrev", &S::RwPrev},
    {"stepCount", &S::stepCount},
    {"arrived", &S::arrived},
    {"stopRequested", &S::stopRequested},
    {"answer", &S::answer},
    {"markerStep", &S::markerStep},
    {"lastClosed", &S::lastClosed},
}};

const std::array<StateField, 3> constants{{
    {"Pi", &S::Pi},
    {"degPerRad", &S::degPerRad},
    {"roundFactor", &S::roundFactor},
}};

using T = PeriodTables;

const std::array<TableColumn, 18> columns{{
    {"Tn2", &T::Tn2},
    {"Xn2", &T::Xn2},
    {"Yn2", &T::Yn2},
    {"Tn1", &T::Tn1},
    {"Xn1", &T::Xn1},
    {"Yn1", &T::Yn1},
    {"Tk1", &T::Tk1},
    {"Xk1", &T::Xk1},
    {"Yk1", &T::Yk1},
    {"Xk2", &T::Xk2},
    {"Yk2", &T::Yk2},
    {"Q", &T::Q},
    {"Qn1", &T::Qn1},
    {"Qn2", &T::Qn2},
    {"dT", &T::dT},
    {"v1n", &T::v1n},
    {"v1k", &T::v1k},
    {"v1", &T::v1},
}};

} // namespace

std::span<const StateField> stateFields()
{
    return fields;
}

std::span<const StateField> stateConstants()
{
    return constants;
}

std::span<const TableColumn> tableColumns()
{
    return columns;
}

void appendCNumber(std::string& text, double x)
{
    // to_chars with a precision is printf's %.17g in the "C" locale.
    char buf[32];
    // The longest result takes 24 characters (sign, 17 digits, point, e-308), so the buffer
    // suffices and the error code is not needed. 0.1 becomes 0.10000000000000001.
    const auto end = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, 17).ptr;
    text.append(buf, end);
}

std::string cNumber(double x)
{
    std::string text;
    appendCNumber(text, x);
    return text;
}

QByteArray tablesCsv(const PeriodTables& tables)
{
    std::string csv = "i";
    for (const TableColumn& c : columns) {
        csv += ',';
        csv += c.name;
    }
    csv += '\n';
    for (int i = 0; i < PeriodTable::size; ++i) {
        csv += std::to_string(i);
        for (const TableColumn& c : columns) {
            csv += ',';
            csv += cNumber((tables.*c.table)(i).value());
        }
        csv += '\n';
    }
    // This constructor copies the bytes, so the result outlives the local string.
    return QByteArray(csv.data(), static_cast<qsizetype>(csv.size()));
}

} // namespace ondix
