/*
 * Supplies the cells, headers and clipboard text of the period table. A static list of columns
 * ties each name to its getters and to the evaluation step it depends on; three more columns are
 * worked out from the exact experiment, matched by period number. Display requests go through
 * cellText, while tooltips and copying go through fullText, which reads at full precision.
 * setPeriods compares the new rows with those held, and from that chooses between a reset, an
 * insertion and a removal.
 */
#include "ui/results/periodtablemodel.h"

#include "engine/numbertext.h"
#include "engine/records.h"

#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace ondix {

QString failureText()
{
    // A free function, yet translated in the context of PeriodTableModel, so its translation has
    // to be filed under that class.
    return PeriodTableModel::tr("ошибка");
}

namespace {

using Step = PeriodValues::Step;

// A column: the value shown (as the report prints it), the value copied (at
// full precision) and the step of the evaluation that computes it.
struct Column
{
    const char* name;
    // Null for column i, whose number is no Real: cellText and fullText must answer column 0
    // before they reach these pointers.
    Real (*shown)(const PeriodValues&);
    Real (*copied)(const PeriodValues&);
    Step step;
};

// Q, Qn1 and Qn2 are read before anything is computed; the records are cut
// first of all.
const Column columns[] = {
    {"i", nullptr, nullptr, Step::Records},
    {"Q", [](const PeriodValues& p) { return p.Q; }, [](const PeriodValues& p) { return p.Q; },
     Step::Records},
    {"Qn1", [](const PeriodValues& p) { return p.Qn1; },
     [](const PeriodValues& p) { return p.Qn1; }, Step::Records},
    {"Qn2", [](const PeriodValues& p) { return p.Qn2; },
     [](const PeriodValues& p) { return p.Qn2; }, Step::Records},
    {"Tn2", [](const PeriodValues& p) { return p.printed.emission.T; },
     [](const PeriodValues& p) { return p.recorded.emission.T; }, Step::Records},
    {"Tk1", [](const PeriodValues& p) { return p.printed.arrival.T; },
     [](const PeriodValues& p) { return p.recorded.arrival.T; }, Step::Records},
    {"Xk1", [](const PeriodValues& p) { return p.printed.arrival.X; },
     [](const PeriodValues& p) { return p.recorded.arrival.X; }, Step::Records},
    {"Yk1", [](const PeriodValues& p) { return p.printed.arrival.Y; },
     [](const PeriodValues& p) { return p.recorded.arrival.Y; }, Step::Records},
    {"dT", [](const PeriodValues& p) { return p.dT; }, [](const PeriodValues& p) { return p.dT; },
     Step::dT},
    {"v", [](const PeriodValues& p) { return p.v; }, [](const PeriodValues& p) { return p.v; },
     Step::v},
    {"v1n", [](const PeriodValues& p) { return p.v1n; },
     [](const PeriodValues& p) { return p.v1n; }, Step::v1n},
    {"v1k", [](const PeriodValues& p) { return p.v1k; },
     [](const PeriodValues& p) { return p.v1k; }, Step::v1k},
    {"v1", [](const PeriodValues& p) { return p.v1; }, [](const PeriodValues& p) { return p.v1; },
     Step::v1},
};
// 13 columns, numbered 0 to 12, so the exact ones are 13, 14 and 15 and the total is 16.
constexpr int steppedColumns = int(std::size(columns));
// After them, from the exact experiment: v*, v1*, (v - v*) / v*.
const char* const exactColumnNames[] = {"v*", "v1*", "(v-v*)/v*"};
constexpr int columnTotal = steppedColumns + int(std::size(exactColumnNames));

// Whether the cell has a value: Q, Qn1 and Qn2 always, the others once their
// step is passed.
bool hasValue(const PeriodValues& p, int column)
{
    // Counts on the order of the list above: 0 to 3 are i, Q, Qn1 and Qn2. Only for columns below
    // steppedColumns, as the list is indexed unchecked.
    if (column <= 3) return true;
    return p.has(columns[column].step);
}

bool failedHere(const PeriodValues& p, int column)
{
    // Tn2, Tk1, Xk1 and Yk1 share Step::Records, so a period stopped there shows the failure in
    // all four.
    return column > 3 && p.reached == columns[column].step;
}

QString localeNumber(double x)
{
    // Only the decimal point is exchanged; no group separators are put in, so the digits stay in
    // one run.
    QString text = QString::fromStdString(cNumber(x));
    return text.replace(u'.', QLocale().decimalPoint());
}

} // namespace

const QStringList& PeriodTableModel::columnNames()
{
    // Built at the first call and kept, so the returned reference stays valid.
    static const QStringList names = [] {
        QStringList n;
        for (const Column& c : columns)
            n << QString::fromLatin1(c.name);
        for (const char* name : exactColumnNames)
            n << QString::fromUtf8(name);
        return n;
    }();
    return names;
}

const PeriodValues* exactPeriod(const std::vector<PeriodValues>& exact, std::int32_t i)
{
    // Period 0 must be turned away before the subtraction below, which would wrap round to the
    // largest size_t.
    if (i < 1 || std::size_t(i) > exact.size()) return nullptr;
    // Found by position, not by a search: the exact rows must run from period 1 without gaps, so
    // that period 3 is exact[2]. The pointer returned leads into the caller's vector and lasts
    // only until that changes.
    const PeriodValues& p = exact[std::size_t(i) - 1];
    return p.has(Step::v) ? &p : nullptr;
}

std::optional<Real> stepError(const PeriodValues& stepped, const PeriodValues* exact)
{
    // Of the exact period only the zero is checked: a pointer from exactPeriod already has its v
    // computed.
    if (!exact || !stepped.has(Step::v) || exact->v == 0) return std::nullopt;
    // A signed fraction, not a percentage: v = 1.5 against v* = 1.25 gives 0.2.
    const double error = (stepped.v.value() - exact->v.value()) / exact->v.value();
    if (!std::isfinite(error)) return std::nullopt;
    return Real(error);
}

std::optional<StepError> largestStepError(const std::vector<PeriodValues>& stepped,
                                          const std::vector<PeriodValues>& exact)
{
    std::optional<StepError> worst;
    for (const PeriodValues& p : stepped) {
        const std::optional<Real> e = stepError(p, exactPeriod(exact, p.i));
        if (!e) continue;
        const Real size = std::abs(e->value());
        // Strictly greater, so of equal errors the earliest row is kept: -0.5 in period 2 and 0.5
        // in period 3 report period 2.
        if (!worst || size > worst->error) worst = StepError{p.i, size};
    }
    return worst;
}

std::optional<Real> PeriodTableModel::exactValue(int row, int column) const
{
    const PeriodValues& p = periods_.at(std::size_t(row));
    const PeriodValues* x = exactPeriod(exact_, p.i);
    if (!x) return std::nullopt;
    // Expects a column from steppedColumns on: 13 gives v*, 14 gives v1*, and the rest fall to the
    // step's error.
    switch (column - steppedColumns) {
    case 0:
        return x->v;
    case 1:
        if (!x->has(Step::v1)) return std::nullopt;
        return x->v1;
    default:
        return stepError(p, x);
    }
}

void PeriodTableModel::setPeriods(const std::vector<PeriodValues>& periods,
                                  const std::vector<PeriodValues>& exact)
{
    // A row stays as it was when its period and its exact period do.
    const auto sameRow = [&](std::size_t k) {
        if (!(periods_[k] == periods[k])) return false;
        // Compares with the exact rows still held, so exact_ may be replaced only after the rows
        // have been counted.
        const PeriodValues* before = exactPeriod(exact_, periods_[k].i);
        const PeriodValues* now = exactPeriod(exact, periods[k].i);
        return before == nullptr ? now == nullptr : now != nullptr && *before == *now;
    };
    const std::size_t old = periods_.size();
    const std::size_t common = std::min(old, periods.size());
    std::size_t same = 0;
    // Counts the unchanged rows at the top. With 3 rows held and 5 coming, same = 3 means that
    // rows were only added; same = 1 means that row 1 differs and the table is reset.
    while (same < common && sameRow(same))
        ++same;

    if (same < common) {
        // Rows changed: a new start, another formula, a failure.
        beginResetModel();
        periods_ = periods;
        exact_ = exact;
        endResetModel();
        return;
    }
    exact_ = exact;
    if (periods.size() > old) {
        // Qt wants the first and last new row, both included: from 3 rows to 5 these are 3 and 4.
        // The call must come before periods_ changes, because rowCount reads its size.
        beginInsertRows({}, int(old), int(periods.size()) - 1);
        periods_ = periods;
        endInsertRows();
    } else if (periods.size() < old) {
        beginRemoveRows({}, int(periods.size()), int(old) - 1);
        periods_ = periods;
        endRemoveRows();
    }
}

int PeriodTableModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: a cell, as a parent, has no rows below it.
    return parent.isValid() ? 0 : int(periods_.size());
}

int PeriodTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : columnTotal;
}

QString PeriodTableModel::cellText(int row, int column) const
{
    const PeriodValues& p = periods_.at(std::size_t(row));
    if (column == 0) return integerText(p.i);
    // Must come before the list is indexed, since these columns lie beyond its end.
    if (column >= steppedColumns) {
        const std::optional<Real> x = exactValue(row, column);
        return x ? numberText(*x) : QString();
    }
    // Asked before hasValue, which would leave the cell of a step not passed empty and hide the
    // failure.
    if (failedHere(p, column)) return failureText();
    if (!hasValue(p, column)) return {};
    return numberText(columns[column].shown(p));
}

QString PeriodTableModel::fullText(int row, int column) const
{
    const PeriodValues& p = periods_.at(std::size_t(row));
    if (column == 0) return integerText(p.i);
    if (column >= steppedColumns) {
        const std::optional<Real> x = exactValue(row, column);
        return x ? localeNumber(x->value()) : QString();
    }
    // A failed value is left empty here, where cellText shows a word, so copied cells hold only
    // numbers or nothing.
    if (!hasValue(p, column)) return {};
    return localeNumber(columns[column].copied(p).value());
}

QVariant PeriodTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnTotal) return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::ToolTipRole:
        return fullText(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return {};
    }
}

QVariant PeriodTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Horizontal && section >= 0 && section < columnTotal)
        return columnNames().at(section);
    return {};
}

QString PeriodTableModel::tabSeparated(const QModelIndexList& selection) const
{
    if (selection.isEmpty()) return {};
    // Starts as an inside-out rectangle: if no index counts, bottom stays -1, the loops don't run
    // and the text is empty.
    int top = rowCount(), bottom = -1, left = columnTotal, right = -1;
    QSet<QPair<int, int>> chosen;
    for (const QModelIndex& i : selection) {
        // Row and column numbers of another model would point at unrelated cells here.
        if (i.model() != this || !i.isValid()) continue;
        top = std::min(top, i.row()), bottom = std::max(bottom, i.row());
        left = std::min(left, i.column()), right = std::max(right, i.column());
        chosen.insert({i.row(), i.column()});
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left) text += u'\t';
            // Gaps keep their tabs, so columns stay aligned. With Q of row 0 and Qn1 of row 1
            // selected, the first line is Q and a tab, the second a tab and Qn1.
            if (chosen.contains({r, c})) text += fullText(r, c);
        }
        text += u'\n';
    }
    return text;
}

} // namespace ondix
