#include "experiment.h"

#include "numbertext.h"
#include "periodvalues.h"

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
// for each period, the two boxes after the square-root form.
class HostFormula final : public FormulaSource
{
public:
    explicit HostFormula(ExperimentHost& host) : host_(host) {}
    FormulaMode mode() override { return host_.formulaMode(); }
    bool dopplerReplacesShockWave() override
    {
        const bool check2 = host_.checkValue(QStringLiteral("Check2")) == 1;
        const bool check3 = host_.checkValue(QStringLiteral("Check3")) == 1;
        return check2 || check3;
    }

private:
    ExperimentHost& host_;
};

// One line of a block: a time and a place, already cut to six decimals, each
// after its label and the index.
QString recordLine(const QString& t, const QString& x, const QString& y, std::int32_t index,
                   const TimePlace& r)
{
    const QString n = integer(index);
    return t + n + QStringLiteral(") = ") + plain(r.T) + x + n + QStringLiteral(") = ") +
           plain(r.X) + y + n + QStringLiteral(") = ") + plain(r.Y) + crlf;
}

// Lines 1 to 12 of the block of period i.
QString blockHead(const PeriodValues& row)
{
    const std::int32_t i = row.i;
    const std::int32_t prev = i - 1; // the evaluation has checked it
    const QString n = integer(i);
    QString text =
        QStringLiteral("             обрабатываем сигналы условного периода № ") + n + crlf;
    text += QStringLiteral(" координаты и время источника и приемника для начала и конца") + crlf;
    text += recordLine(QStringLiteral(" Tn2("), QStringLiteral("        Xn2("),
                       QStringLiteral("        Yn2("), i, row.printed.emission);
    // Labelled with i: the end of transmission of period i.
    text += recordLine(QStringLiteral(" Tk2("), QStringLiteral("       Xk2("),
                       QStringLiteral("         Yk2("), i, row.printed.emissionEnd);
    text += recordLine(QStringLiteral(" Tk1("), QStringLiteral("        Xk1("),
                       QStringLiteral("        Yk1("), prev, row.printed.previousArrival);
    text += recordLine(QStringLiteral(" Tk1("), QStringLiteral("        Xk1("),
                       QStringLiteral("        Yk1("), i, row.printed.arrival);
    text += crlf;
    text += QStringLiteral(" угол луча зрения в начале приема условного периода = ") +
            plain(row.Q) + crlf;
    text += QStringLiteral(" отклонение скорости приемника Qn1(") + n + QStringLiteral(") = ") +
            plain(row.Qn1) + crlf;
    text += QStringLiteral(" отклонение скорости источника  Qn2(") + n + QStringLiteral(") = ") +
            plain(row.Qn2) + crlf;
    text += crlf;
    text += QStringLiteral(" наблюдаемый условный период на приемнике и реальная частота ") + crlf;
    return text;
}

// Lines 13 to 15: the observed period and frequency.
QString observedLines(const PeriodValues& row)
{
    const QString n = integer(row.i);
    QString text = QStringLiteral(" dT= Tk1(") + n + QStringLiteral(") - Tk1(") +
                   integer(row.i - 1) + QStringLiteral(") = ") + plain(row.dT) + crlf;
    text += QStringLiteral(" v(") + n + QStringLiteral(") = Nv0/dT= ") + plain(row.v) + crlf;
    text += crlf;
    return text;
}

// Lines 16 to 20: the computed frequencies.
QString computedLines(const PeriodValues& row)
{
    const QString n = integer(row.i);
    QString text = QStringLiteral(" расчетная реальная частота принимаемого сигнала  ") + crlf;
    text += QStringLiteral(" частота в начале условного периода v1n(") + n +
            QStringLiteral(") = ") + plain(row.v1n) + crlf;
    text += QStringLiteral(" частота в конце условного периода   v1k(") + n +
            QStringLiteral(") = ") + plain(row.v1k) + crlf;
    text += QStringLiteral("                        v1(") + n +
            QStringLiteral(") = (v1n(i) + v1k(i)) / 2  = ") + plain(row.v1) + crlf;
    text += crlf;
    return text;
}

QString closingTable(const std::vector<PeriodValues>& rows)
{
    QString text =
        QStringLiteral("№ периода      угол       наблюдаемая частота     расчетная частота ") +
        crlf;
    for (const PeriodValues& row : rows)
        text += QStringLiteral("   ") + integer(row.i) + QStringLiteral("         ") +
                numberText(cutDecimals(row.Q, 100)) + QStringLiteral("         ") + plain(row.v) +
                QStringLiteral("        ") + plain(row.v1) + crlf;
    return text;
}

// The y of a printed band: 601 - 10 m; the first, firstBandTop, at m = 1.
double bandTop(std::int32_t m)
{
    return checkedSub(601, checkedMul(10, m));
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

void BuildReport(ExperimentState& s, ExperimentHost& host)
{
    try {
        // Period lastClosed has not ended its reception yet: that is the
        // arrival of the next wavefront.
        const std::int32_t n = checkedSub(s.lastClosed, 1);
        HostFormula formula(host);
        std::vector<PeriodValues> rows;
        for (std::int32_t i = 1; i <= n; ++i) {
            PeriodValues& row = rows.emplace_back();
            EvaluatePeriod(s, i, formula, row);
            host.printOnReport(0, bandTop(i),
                               blockHead(row) + observedLines(row) + computedLines(row));
        }
        host.printOnReport(0, bandTop(n >= 1 ? checkedAdd(n, 1) : 1), closingTable(rows));
        host.reportBuilt();
    } catch (const Failure&) {
        host.showMessage(messages::report, messages::title);
    }
}

} // namespace ondix
