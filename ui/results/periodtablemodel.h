#pragma once

#include "engine/periodvalues.h"

#include <QAbstractTableModel>
#include <QModelIndexList>
#include <QStringList>
#include <optional>
#include <vector>

namespace ondix {

// The text of a value whose computation failed, in the installed language.
QString failureText();

// The exact experiment's period i among its rows, when its observed frequency
// v* has been computed; null otherwise.
const PeriodValues* exactPeriod(const std::vector<PeriodValues>& exact, std::int32_t i);

// The step's own error of a period, (v - v*) / v*: where both frequencies are
// computed and v* is not 0.
std::optional<Real> stepError(const PeriodValues& stepped, const PeriodValues* exact);

// The largest |v - v*| / v* of the periods, and its period.
struct StepError
{
    std::int32_t i = 0;
    Real error;
};
std::optional<StepError> largestStepError(const std::vector<PeriodValues>& stepped,
                                          const std::vector<PeriodValues>& exact);

// The evaluated periods as a table: one row for each, the columns i, Q, Qn1,
// Qn2, Tn2, Tk1, Xk1, Yk1, dT, v, v1n, v1k, v1, and from the exact experiment
// of the same periods v*, v1* and the step's error (v - v*) / v*. A cell shows its value as the
// report prints it, in the user's locale: times and places cut to six
// decimals, the rest with up to 15 significant digits. Of a period whose
// evaluation failed, the value that failed reads "ошибка" and the later ones
// are empty.
class PeriodTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    static const QStringList& columnNames();

    // New rows; rows that stay as they were keep their selection.
    void setPeriods(const std::vector<PeriodValues>& periods,
                    const std::vector<PeriodValues>& exact = {});
    const std::vector<PeriodValues>& periods() const { return periods_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The cell as shown, and as copied: the recorded or computed value with 17
    // significant digits, enough to read back the same double, and the
    // locale's decimal separator; empty where there is no value.
    QString cellText(int row, int column) const;
    QString fullText(int row, int column) const;
    // The cells of the selection's bounding rectangle as copied for a
    // spreadsheet: cells apart by tabs, rows ending in LF; a cell inside the
    // rectangle but not selected is empty.
    QString tabSeparated(const QModelIndexList& selection) const;

private:
    // The value of an exact column, when there is one.
    std::optional<Real> exactValue(int row, int column) const;

    std::vector<PeriodValues> periods_;
    std::vector<PeriodValues> exact_;
};

} // namespace ondix
