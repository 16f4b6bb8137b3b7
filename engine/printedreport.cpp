/*
 * Cuts each printed text into lines and appends them to the legend or the report, first emptying
 * whatever that print supersedes.
 */
#include "engine/printedreport.h"

#include "engine/linebreak.h"

namespace ondix {

QStringList printedLines(const QString& text)
{
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(crlf, from);
        if (end < 0) {
            // `from` is still 0 only when no separator was found. For "a" followed by CR LF it
            // ends at 3, the text's size, so nothing follows "a".
            if (from < text.size() || from == 0) lines.append(text.mid(from));
            return lines;
        }
        lines.append(text.mid(from, end - from));
        from = end + crlf.size();
    }
}

void PrintedReport::print(const ReportPart& part, const QString& text)
{
    ++revision_;
    if (part.kind == ReportPart::Kind::LegendFirstLine) {
        legend_.clear();
        report_.clear();
    } else if (part.opensReport()) {
        // The legend stays, and clearing comes before the append below, so the opening print's own
        // lines are kept.
        report_.clear();
    }
    (part.isLegend() ? legend_ : report_).append(printedLines(text));
}

QStringList PrintedReport::lines() const
{
    return legend_ + report_;
}

QByteArray PrintedReport::utf8Text() const
{
    QByteArray text;
    for (const QStringList* part : {&legend_, &report_})
        for (const QString& line : *part) {
            text += line.toUtf8();
            text += '\n';
        }
    return text;
}

} // namespace ondix
