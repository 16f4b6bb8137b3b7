#pragma once

#include <cstdint>

namespace ondix {

// What a print on the report panel is: when an experiment starts, the legend's
// first line and then the rest of the legend; in a report, the block of each
// reported period in order, then the closing table. The engine says which part
// it prints; the panel alone places it (drawing/reportpanel.h), and a reader of
// the printed text files it by its part (engine/printedreport.h).
struct ReportPart
{
    enum class Kind { LegendFirstLine, LegendRest, Block, Table };

    Kind kind = Kind::LegendFirstLine;
    // A block: its period's number, from 1. The closing table: the last period
    // reported above it, 0 when the report has no block.
    std::int32_t period = 0;

    static constexpr ReportPart legendFirstLine() { return {Kind::LegendFirstLine}; }
    static constexpr ReportPart legendRest() { return {Kind::LegendRest}; }
    static constexpr ReportPart block(std::int32_t period) { return {Kind::Block, period}; }
    static constexpr ReportPart closingTable(std::int32_t lastPeriod)
    {
        return {Kind::Table, lastPeriod};
    }

    constexpr bool isLegend() const
    {
        return kind == Kind::LegendFirstLine || kind == Kind::LegendRest;
    }
    // The first print of a report: the block of period 1, or the table of a
    // report without a block.
    constexpr bool opensReport() const
    {
        return (kind == Kind::Block && period == 1) || (kind == Kind::Table && period == 0);
    }

    friend constexpr bool operator==(const ReportPart&, const ReportPart&) = default;
};

} // namespace ondix
