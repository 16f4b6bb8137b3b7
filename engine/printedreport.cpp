#include "engine/printedreport.h"

#include "engine/experimenthost.h"
#include "engine/linebreak.h"

namespace ondix {

QStringList printedLines(const QString& text)
{
    QStringList lines;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(crlf, from);
        if (end < 0) {
            if (from < text.size() || from == 0) lines.append(text.mid(from));
            return lines;
        }
        lines.append(text.mid(from, end - from));
        from = end + crlf.size();
    }
}

void PrintedReport::print(double y, const QString& text)
{
    ++revision_;
    if (y == legendTop) {
        legend_.clear();
        report_.clear();
    } else if (y == firstBandTop) {
        report_.clear();
    }
    // The legend's prints lie above the first band, the report's at it and below.
    QStringList& part = y > firstBandTop ? legend_ : report_;
    part.append(printedLines(text));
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
