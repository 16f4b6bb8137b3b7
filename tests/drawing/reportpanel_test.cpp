#include "drawing/reportpanel.h"
#include "drawing/scene.h"
#include "engine/failure.h"
#include "tests/support/guiapp.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ondix;

TEST(ReportPanel, EachPartHasItsPlace)
{
    struct Case
    {
        ReportPart part;
        double y;
    };
    const Case cases[] = {
        {ReportPart::legendFirstLine(), 599.9},
        {ReportPart::legendRest(), 599.3},
        // The blocks from nine units below the top, ten units apart.
        {ReportPart::block(1), 591},
        {ReportPart::block(2), 581},
        {ReportPart::block(3), 571},
        {ReportPart::block(98), -379},
        // The table in the band after the last block, the first without one.
        {ReportPart::closingTable(0), 591},
        {ReportPart::closingTable(1), 581},
        {ReportPart::closingTable(2), 571},
        {ReportPart::closingTable(98), -389},
    };
    for (const Case& c : cases) {
        const ReportPosition at = reportPosition(c.part);
        EXPECT_EQ(at.x, 0) << int(c.part.kind) << ' ' << c.part.period;
        EXPECT_EQ(at.y, c.y) << int(c.part.kind) << ' ' << c.part.period;
    }
}

TEST(ReportPanel, ABandBeyondTheIntegerRangeIsAFailure)
{
    constexpr std::int32_t most = std::numeric_limits<std::int32_t>::max();
    for (const ReportPart part : {ReportPart::block(most / 10 + 1), ReportPart::block(-most / 10),
                                  ReportPart::closingTable(most)})
        EXPECT_THROW(reportPosition(part), Failure) << int(part.kind) << ' ' << part.period;
    // The last band whose top fits.
    EXPECT_EQ(reportPosition(ReportPart::block(most / 10)).y, 601.0 - 10.0 * (most / 10));
}

// A part printed on the panel lies where a print from its position lies, and
// leaves the print position below its last line.
TEST(ReportPanel, PrintsThePartFromItsPosition)
{
    guiApp();
    const QString text = QStringLiteral("A\r\nB");
    for (const ReportPart part : {ReportPart::legendRest(), ReportPart::block(2)}) {
        DrawingSurface printed(reportWidth, 1000), expected(reportWidth, 1000);
        SetUpReportPanel(printed);
        SetUpReportPanel(expected);
        printed.CurrentX = 5, printed.CurrentY = 100; // where a print before it left off
        printReportPart(printed, part, text);
        expected.CurrentX = 0;
        expected.CurrentY = reportPosition(part).y;
        expected.PrintText(text);
        EXPECT_EQ(printed.image(), expected.image()) << int(part.kind);
        EXPECT_EQ(printed.CurrentX, expected.CurrentX);
        EXPECT_EQ(printed.CurrentY, expected.CurrentY);
        EXPECT_LT(printed.CurrentY.value(), reportPosition(part).y);
    }
}

} // namespace
