#include "drawing/reportpanel.h"

#include "engine/real.h"

namespace ondix {

namespace {

// The top of band m: the first, at m = 1, nine units below the panel's top.
double bandTop(std::int32_t m)
{
    return checkedSub(601, checkedMul(10, m));
}

} // namespace

ReportPosition reportPosition(const ReportPart& part)
{
    switch (part.kind) {
    case ReportPart::Kind::LegendFirstLine:
        return {0, 599.9};
    case ReportPart::Kind::LegendRest:
        return {0, 599.3};
    case ReportPart::Kind::Block:
        return {0, bandTop(part.period)};
    case ReportPart::Kind::Table:
        break;
    }
    // The band after the last block.
    return {0, bandTop(checkedAdd(part.period, 1))};
}

void printReportPart(DrawingSurface& panel, const ReportPart& part, const QString& text)
{
    const ReportPosition at = reportPosition(part);
    panel.CurrentX = at.x;
    panel.CurrentY = at.y;
    panel.PrintText(text);
}

} // namespace ondix
