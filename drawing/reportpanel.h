#pragma once

#include "drawing/drawingsurface.h"
#include "engine/reportpart.h"

#include <QString>

namespace ondix {

// Where a part of the text begins on the report panel, in the panel's user
// units (SetUpReportPanel: y 600 at the top, falling downwards): the print
// position, CurrentX and CurrentY, of the part's first line.
struct ReportPosition
{
    double x = 0, y = 0;
};

// The legend at the top: its first line at y = 599.9, the rest at 599.3. The
// report in bands ten units apart from y = 591 down: the block of period i in
// band i (601 - 10 i), the closing table in the band after the last block, the
// first when there is none. A band beyond the 32-bit range is a Failure.
ReportPosition reportPosition(const ReportPart& part);

// The part's text printed on the panel from its position on: CurrentX and
// CurrentY set to it, then PrintText, with the Failure PrintText may throw.
void printReportPart(DrawingSurface& panel, const ReportPart& part, const QString& text);

} // namespace ondix
