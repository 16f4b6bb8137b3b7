#pragma once

#include "engine/reportpart.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace ondix {

// A text printed on the report panel as lines: split at each CR LF, a final
// CR LF adding no line; an empty text is one empty line.
QStringList printedLines(const QString& text);

// The text of the last run as the report panel was given it: the legend of the
// experiment's last start, then the last report. The panel draws every print
// over the earlier ones; this keeps the text of the latest of each, line by
// line, as the host hands it on.
class PrintedReport
{
public:
    // A print of a part: the legend's first line begins a new experiment and
    // drops the old text; the first print of a report begins a new report
    // after the legend; the other prints go on the legend or the report they
    // belong to.
    void print(const ReportPart& part, const QString& text);

    const QStringList& legend() const { return legend_; }
    const QStringList& report() const { return report_; }
    // The legend's lines, then the report's.
    QStringList lines() const;
    // Every line followed by LF, in UTF-8: the text of a saved report.
    QByteArray utf8Text() const;
    bool isEmpty() const { return legend_.isEmpty() && report_.isEmpty(); }

    // Grows at every print, so that a reader sees when the text has changed.
    std::uint64_t revision() const { return revision_; }

private:
    QStringList legend_;
    QStringList report_;
    std::uint64_t revision_ = 0;
};

} // namespace ondix
