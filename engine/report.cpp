#include "experiment.h"

#include "numbertext.h"

#include <QCoreApplication>

namespace ondix {

namespace {

QString integer(std::int32_t n)
{
    return integerText(n);
}

// Times and coordinates in the blocks: cut toward zero to six decimals.
QString trunc6(const ExperimentState& s, Real x)
{
    return numberText(cutDecimals(x, s.roundFactor));
}

QString plain(Real x)
{
    return numberText(x);
}

// The received frequency by the Doppler formula for the angles of period j:
// each bracket is the cosine times the speed, divided by Vs, subtracted from 1.
Real doppler(const ExperimentState& s, std::int32_t j)
{
    const Real c1 = cos(s.Qn1(j) / s.degPerRad);
    const Real c2 = cos(s.Qn2(j) / s.degPerRad);
    return ((1 - c1 * s.V1 / s.Vs) * s.v0) / (1 - c2 * s.V2 / s.Vs);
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

// v1n(i) and v1k(i) by the formula the window selects at this moment.
void computeFrequencies(ExperimentState& s, ExperimentHost& host, std::int32_t i)
{
    const std::int32_t next = checkedAdd(i, 1);
    if (host.formulaMode() != FormulaMode::ShockWave) {
        s.v1n(i) = doppler(s, i);
        s.v1k(i) = doppler(s, next);
        return;
    }
    s.v1n(i) = W1(s, i) * s.v0;
    s.v1n(i) = s.v1n(i) / W2(s, i);
    s.v1k(i) = W1(s, next) * s.v0;
    s.v1k(i) = s.v1k(i) / W2(s, next);
    // Either box replaces the square-root form, which has been computed (and may
    // have failed) all the same.
    const bool check2 = host.checkValue(QStringLiteral("Check2")) == 1;
    const bool check3 = host.checkValue(QStringLiteral("Check3")) == 1;
    if (check2 || check3) {
        s.v1n(i) = doppler(s, i);
        s.v1k(i) = doppler(s, next);
    }
}

// The report's lines are whole translatable lines (context "Report"): a line
// with numbers has placeholders, which one multi-argument arg() fills in one
// pass, so that a number is never read as a placeholder itself.

// A line without numbers, marked for translation with QT_TRANSLATE_NOOP.
QString line(const char* text)
{
    return QCoreApplication::translate("Report", text) + crlf;
}

// One line of a time and two coordinates of index `index`, each cut to six
// decimals: the pattern's %1 is the index, %2 to %4 the three values.
QString recordLine(const ExperimentState& s, const QString& pattern, std::int32_t index, Real tv,
                   Real xv, Real yv)
{
    return pattern.arg(integer(index), trunc6(s, tv), trunc6(s, xv), trunc6(s, yv)) + crlf;
}

// Lines 1 to 12 of the block of period i.
QString blockHead(const ExperimentState& s, std::int32_t i)
{
    const std::int32_t prev = checkedSub(i, 1);
    const std::int32_t next = checkedAdd(i, 1);
    const QString n = integer(i);
    //: %1: the number of the conditional period.
    QString text = QCoreApplication::translate(
                       "Report", "             обрабатываем сигналы условного периода № %1")
                       .arg(n) +
                   crlf;
    text += line(QT_TRANSLATE_NOOP("Report",
                                   " координаты и время источника и приемника для начала и конца"));
    //: Start of transmission of period %1: its time %2 and the source's X %3 and Y %4.
    text += recordLine(s,
                       QCoreApplication::translate(
                           "Report", " Tn2(%1) = %2        Xn2(%1) = %3        Yn2(%1) = %4"),
                       i, s.Tn2(i), s.Xn2(i), s.Yn2(i));
    // The end of transmission of period i is the start of period i + 1.
    //: End of transmission of period %1: its time %2 and the source's X %3 and Y %4.
    text += recordLine(s,
                       QCoreApplication::translate(
                           "Report", " Tk2(%1) = %2       Xk2(%1) = %3         Yk2(%1) = %4"),
                       i, s.Tn2(next), s.Xn2(next), s.Yn2(next));
    //: End of reception of period %1: its time %2 and the receiver's X %3 and Y %4.
    const QString reception = QCoreApplication::translate(
        "Report", " Tk1(%1) = %2        Xk1(%1) = %3        Yk1(%1) = %4");
    text += recordLine(s, reception, prev, s.Tk1(prev), s.Xk1(prev), s.Yk1(prev));
    text += recordLine(s, reception, i, s.Tk1(i), s.Xk1(i), s.Yk1(i));
    text += crlf;
    //: %1: the line-of-sight angle to the X axis, degrees.
    text += QCoreApplication::translate("Report",
                                        " угол луча зрения в начале приема условного периода = %1")
                .arg(plain(s.Q(i))) +
            crlf;
    //: %1: the period's number, %2: the angle in degrees.
    text += QCoreApplication::translate("Report", " отклонение скорости приемника Qn1(%1) = %2")
                .arg(n, plain(s.Qn1(i))) +
            crlf;
    //: %1: the period's number, %2: the angle in degrees.
    text += QCoreApplication::translate("Report", " отклонение скорости источника  Qn2(%1) = %2")
                .arg(n, plain(s.Qn2(i))) +
            crlf;
    text += crlf;
    text += line(QT_TRANSLATE_NOOP(
        "Report", " наблюдаемый условный период на приемнике и реальная частота "));
    return text;
}

// Lines 13 to 15: the observed period and frequency.
QString observedLines(const ExperimentState& s, std::int32_t i)
{
    const std::int32_t prev = checkedSub(i, 1);
    const QString n = integer(i);
    //: %1 and %2: the period's number and its predecessor's, %3: the observed period.
    QString text = QCoreApplication::translate("Report", " dT= Tk1(%1) - Tk1(%2) = %3")
                       .arg(n, integer(prev), plain(s.Tk1(i) - s.Tk1(prev))) +
                   crlf;
    //: %1: the period's number, %2: the observed frequency.
    text += QCoreApplication::translate("Report", " v(%1) = Nv0/dT= %2")
                .arg(n, plain(observedFrequency(s, i))) +
            crlf;
    text += crlf;
    return text;
}

// Lines 16 to 20: the computed frequencies.
QString computedLines(const ExperimentState& s, std::int32_t i)
{
    const QString n = integer(i);
    QString text =
        line(QT_TRANSLATE_NOOP("Report", " расчетная реальная частота принимаемого сигнала  "));
    //: %1: the period's number, %2: the frequency at the start of the period.
    text +=
        QCoreApplication::translate("Report", " частота в начале условного периода v1n(%1) = %2")
            .arg(n, plain(s.v1n(i))) +
        crlf;
    //: %1: the period's number, %2: the frequency at the end of the period.
    text +=
        QCoreApplication::translate("Report", " частота в конце условного периода   v1k(%1) = %2")
            .arg(n, plain(s.v1k(i))) +
        crlf;
    //: %1: the period's number, %2: the mean of the two frequencies.
    text += QCoreApplication::translate(
                "Report", "                        v1(%1) = (v1n(i) + v1k(i)) / 2  = %2")
                .arg(n, plain(s.v1(i))) +
            crlf;
    text += crlf;
    return text;
}

QString closingTable(const ExperimentState& s, std::int32_t n)
{
    //: The header of the closing table; its rows are laid out below it.
    QString text = line(QT_TRANSLATE_NOOP(
        "Report", "№ периода      угол       наблюдаемая частота     расчетная частота "));
    //: A row of the closing table under its header: %1 the period's number, %2 the
    //: line-of-sight angle, %3 the observed and %4 the computed frequency.
    const QString row =
        QCoreApplication::translate("Report", "   %1         %2         %3        %4");
    for (std::int32_t i = 1; i <= n; ++i)
        text += row.arg(integer(i), numberText(cutDecimals(s.Q(i), 100)),
                        plain(observedFrequency(s, i)), plain(s.v1(i))) +
                crlf;
    return text;
}

// The y of a printed band: 601 - 10 m.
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
        for (std::int32_t i = 1; i <= n; ++i) {
            QString text = blockHead(s, i);
            s.dT(i) = s.Tk1(i) - s.Tk1(checkedSub(i, 1));
            text += observedLines(s, i);
            computeFrequencies(s, host, i);
            s.v1(i) = (s.v1n(i) + s.v1k(i)) / 2;
            text += computedLines(s, i);
            host.printOnReport(0, bandTop(i), text);
        }
        const QString table = closingTable(s, n);
        host.printOnReport(0, bandTop(n >= 1 ? checkedAdd(n, 1) : 1), table);
        host.reportBuilt();
    } catch (const Failure&) {
        host.showMessage(messages::report(), messages::title());
    }
}

} // namespace ondix
