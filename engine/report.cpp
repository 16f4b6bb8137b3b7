#include "experiment.h"

#include "numbertext.h"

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

// Three times and coordinates of one line of a block: " T", "X", "Y" labels.
QString recordLine(const ExperimentState& s, const QString& t, const QString& x, const QString& y,
                   std::int32_t index, Real tv, Real xv, Real yv)
{
    const QString n = integer(index);
    return t + n + QStringLiteral(") = ") + trunc6(s, tv) + x + n + QStringLiteral(") = ") +
           trunc6(s, xv) + y + n + QStringLiteral(") = ") + trunc6(s, yv) + crlf;
}

// Lines 1 to 12 of the block of period i.
QString blockHead(const ExperimentState& s, std::int32_t i)
{
    const std::int32_t prev = checkedSub(i, 1);
    const std::int32_t next = checkedAdd(i, 1);
    const QString n = integer(i);
    QString text =
        QStringLiteral("             обрабатываем сигналы условного периода № ") + n + crlf;
    text += QStringLiteral(" координаты и время источника и приемника для начала и конца") + crlf;
    text += recordLine(s, QStringLiteral(" Tn2("), QStringLiteral("        Xn2("),
                       QStringLiteral("        Yn2("), i, s.Tn2(i), s.Xn2(i), s.Yn2(i));
    // The end of transmission of period i is the start of period i + 1.
    text += recordLine(s, QStringLiteral(" Tk2("), QStringLiteral("       Xk2("),
                       QStringLiteral("         Yk2("), i, s.Tn2(next), s.Xn2(next), s.Yn2(next));
    text += recordLine(s, QStringLiteral(" Tk1("), QStringLiteral("        Xk1("),
                       QStringLiteral("        Yk1("), prev, s.Tk1(prev), s.Xk1(prev),
                       s.Yk1(prev));
    text += recordLine(s, QStringLiteral(" Tk1("), QStringLiteral("        Xk1("),
                       QStringLiteral("        Yk1("), i, s.Tk1(i), s.Xk1(i), s.Yk1(i));
    text += crlf;
    text += QStringLiteral(" угол луча зрения в начале приема условного периода = ") +
            plain(s.Q(i)) + crlf;
    text += QStringLiteral(" отклонение скорости приемника Qn1(") + n + QStringLiteral(") = ") +
            plain(s.Qn1(i)) + crlf;
    text += QStringLiteral(" отклонение скорости источника  Qn2(") + n + QStringLiteral(") = ") +
            plain(s.Qn2(i)) + crlf;
    text += crlf;
    text += QStringLiteral(" наблюдаемый условный период на приемнике и реальная частота ") + crlf;
    return text;
}

// Lines 13 to 15: the observed period and frequency.
QString observedLines(const ExperimentState& s, std::int32_t i)
{
    const std::int32_t prev = checkedSub(i, 1);
    const QString n = integer(i);
    QString text = QStringLiteral(" dT= Tk1(") + n + QStringLiteral(") - Tk1(") + integer(prev) +
                   QStringLiteral(") = ") + plain(s.Tk1(i) - s.Tk1(prev)) + crlf;
    text += QStringLiteral(" v(") + n + QStringLiteral(") = Nv0/dT= ") +
            plain(observedFrequency(s, i)) + crlf;
    text += crlf;
    return text;
}

// Lines 16 to 20: the computed frequencies.
QString computedLines(const ExperimentState& s, std::int32_t i)
{
    const QString n = integer(i);
    QString text = QStringLiteral(" расчетная реальная частота принимаемого сигнала  ") + crlf;
    text += QStringLiteral(" частота в начале условного периода v1n(") + n +
            QStringLiteral(") = ") + plain(s.v1n(i)) + crlf;
    text += QStringLiteral(" частота в конце условного периода   v1k(") + n +
            QStringLiteral(") = ") + plain(s.v1k(i)) + crlf;
    text += QStringLiteral("                        v1(") + n +
            QStringLiteral(") = (v1n(i) + v1k(i)) / 2  = ") + plain(s.v1(i)) + crlf;
    text += crlf;
    return text;
}

QString closingTable(const ExperimentState& s, std::int32_t n)
{
    QString text =
        QStringLiteral("№ периода      угол       наблюдаемая частота     расчетная частота ") +
        crlf;
    for (std::int32_t i = 1; i <= n; ++i)
        text += QStringLiteral("   ") + integer(i) + QStringLiteral("         ") +
                numberText(cutDecimals(s.Q(i), 100)) + QStringLiteral("         ") +
                plain(observedFrequency(s, i)) + QStringLiteral("        ") + plain(s.v1(i)) +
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
        host.showMessage(messages::report, messages::title);
    }
}

} // namespace ondix
