#include "engine/report.h"

#include "engine/linebreak.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/periodvalues.h"
#include "engine/reportpart.h"

#include <QCoreApplication>
#include <vector>

namespace ondix {

namespace {

QString integer(std::int32_t n)
{
    return integerText(n);
}

QString plain(Real x)
{
    return numberText(x);
}

// The formula as the window selects it when the report asks: the mode once
// for each period, in ShockWave the two boxes before the formula.
class HostFormula final : public FormulaSource
{
public:
    explicit HostFormula(ExperimentHost& host) : host_(host) {}
    FormulaMode mode() override { return host_.formulaChoice().mode; }
    bool dopplerReplacesShockWave() override
    {
        const FormulaChoice choice = host_.formulaChoice();
        return choice.check2 || choice.check3;
    }

private:
    ExperimentHost& host_;
};

// The report's lines are whole translatable lines (context "Report"): a line
// with numbers has placeholders, which one multi-argument arg() fills in one
// pass, so that a number is never read as a placeholder itself.

// A line without numbers, marked for translation with QT_TRANSLATE_NOOP.
QString line(const char* text)
{
    return QCoreApplication::translate("Report", text) + crlf;
}

// One line of a time and a place of index `index`, already cut to six
// decimals: the pattern's %1 is the index, %2 to %4 the three values.
QString recordLine(const QString& pattern, std::int32_t index, const TimePlace& r)
{
    return pattern.arg(integer(index), plain(r.T), plain(r.X), plain(r.Y)) + crlf;
}

// Lines 1 to 12 of the block of period i.
QString blockHead(const PeriodValues& row)
{
    const std::int32_t i = row.i;
    const std::int32_t prev = i - 1; // the evaluation has checked it
    const QString n = integer(i);
    //: %1: the number of the conditional period.
    QString text = QCoreApplication::translate(
                       "Report", "             обрабатываем сигналы условного периода № %1")
                       .arg(n) +
                   crlf;
    text += line(QT_TRANSLATE_NOOP("Report",
                                   " координаты и время источника и приемника для начала и конца"));
    //: Start of transmission of period %1: its time %2 and the source's X %3 and Y %4.
    text += recordLine(QCoreApplication::translate(
                           "Report", " Tn2(%1) = %2        Xn2(%1) = %3        Yn2(%1) = %4"),
                       i, row.printed.emission);
    // Labelled with i: the end of transmission of period i.
    //: End of transmission of period %1: its time %2 and the source's X %3 and Y %4.
    text += recordLine(QCoreApplication::translate(
                           "Report", " Tk2(%1) = %2       Xk2(%1) = %3         Yk2(%1) = %4"),
                       i, row.printed.emissionEnd);
    //: End of reception of period %1: its time %2 and the receiver's X %3 and Y %4.
    const QString reception = QCoreApplication::translate(
        "Report", " Tk1(%1) = %2        Xk1(%1) = %3        Yk1(%1) = %4");
    text += recordLine(reception, prev, row.printed.previousArrival);
    text += recordLine(reception, i, row.printed.arrival);
    text += crlf;
    //: %1: the line-of-sight angle to the X axis, degrees.
    text += QCoreApplication::translate("Report",
                                        " угол луча зрения в начале приема условного периода = %1")
                .arg(plain(row.Q)) +
            crlf;
    //: %1: the period's number, %2: the angle in degrees.
    text += QCoreApplication::translate("Report", " отклонение скорости приемника Qn1(%1) = %2")
                .arg(n, plain(row.Qn1)) +
            crlf;
    //: %1: the period's number, %2: the angle in degrees.
    text += QCoreApplication::translate("Report", " отклонение скорости источника  Qn2(%1) = %2")
                .arg(n, plain(row.Qn2)) +
            crlf;
    text += crlf;
    text += line(QT_TRANSLATE_NOOP(
        "Report", " наблюдаемый условный период на приемнике и реальная частота "));
    return text;
}

// Lines 13 to 15: the observed period and frequency.
QString observedLines(const PeriodValues& row)
{
    const QString n = integer(row.i);
    //: %1 and %2: the period's number and its predecessor's, %3: the observed period.
    QString text = QCoreApplication::translate("Report", " dT= Tk1(%1) - Tk1(%2) = %3")
                       .arg(n, integer(row.i - 1), plain(row.dT)) +
                   crlf;
    //: %1: the period's number, %2: the observed frequency.
    text +=
        QCoreApplication::translate("Report", " v(%1) = Nv0/dT= %2").arg(n, plain(row.v)) + crlf;
    text += crlf;
    return text;
}

// Lines 16 to 20: the computed frequencies.
QString computedLines(const PeriodValues& row)
{
    const QString n = integer(row.i);
    QString text =
        line(QT_TRANSLATE_NOOP("Report", " расчетная реальная частота принимаемого сигнала  "));
    //: %1: the period's number, %2: the frequency at the start of the period.
    text +=
        QCoreApplication::translate("Report", " частота в начале условного периода v1n(%1) = %2")
            .arg(n, plain(row.v1n)) +
        crlf;
    //: %1: the period's number, %2: the frequency at the end of the period.
    text +=
        QCoreApplication::translate("Report", " частота в конце условного периода   v1k(%1) = %2")
            .arg(n, plain(row.v1k)) +
        crlf;
    //: %1: the period's number, %2: the mean of the two frequencies.
    text += QCoreApplication::translate(
                "Report", "                        v1(%1) = (v1n(i) + v1k(i)) / 2  = %2")
                .arg(n, plain(row.v1)) +
            crlf;
    text += crlf;
    return text;
}

QString closingTable(const std::vector<PeriodValues>& rows)
{
    //: The header of the closing table; its rows are laid out below it.
    QString text = line(QT_TRANSLATE_NOOP(
        "Report", "№ периода      угол       наблюдаемая частота     расчетная частота "));
    //: A row of the closing table under its header: %1 the period's number, %2 the
    //: line-of-sight angle, %3 the observed and %4 the computed frequency.
    const QString pattern =
        QCoreApplication::translate("Report", "   %1         %2         %3        %4");
    for (const PeriodValues& row : rows)
        text += pattern.arg(integer(row.i), numberText(cutDecimals(row.Q, 100)), plain(row.v),
                            plain(row.v1)) +
                crlf;
    return text;
}

} // namespace

void BuildReport(ExperimentState& s, ExperimentHost& host)
{
    try {
        // Period lastClosed has not ended its reception yet: that is the
        // arrival of the next wavefront.
        const std::int32_t n = checkedSub(s.lastClosed, 1);
        HostFormula formula(host);
        const bool printed = host.showsReport();
        std::vector<PeriodValues> rows;
        for (std::int32_t i = 1; i <= n; ++i) {
            PeriodValues& row = rows.emplace_back();
            EvaluatePeriod(s, i, formula, row);
            if (printed)
                host.printOnReport(ReportPart::block(i),
                                   blockHead(row) + observedLines(row) + computedLines(row));
        }
        const std::int32_t lastReported = n >= 1 ? n : 0;
        if (printed) host.printOnReport(ReportPart::closingTable(lastReported), closingTable(rows));
        host.reportBuilt();
    } catch (const Failure&) {
        host.showMessage(messages::report(), messages::title());
        host.runBroken();
    }
}

} // namespace ondix
