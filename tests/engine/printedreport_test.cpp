#include "engine/printedreport.h"

#include <gtest/gtest.h>

using namespace ondix;

namespace {

TEST(PrintedLines, SplitAtEachLineBreakAndAFinalOneAddsNoLine)
{
    struct Case
    {
        QString text;
        QStringList lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {" a \r\n\r\n b ", {" a ", "", " b "}}, // blanks kept
        {"a\nb\rc", {"a\nb\rc"}},               // only CR LF breaks a line
    };
    for (const Case& c : cases)
        EXPECT_EQ(printedLines(c.text), c.lines) << c.text.toStdString();
}

TEST(PrintedReport, KeepsTheLastLegendAndTheLastReport)
{
    PrintedReport r;
    EXPECT_TRUE(r.isEmpty());
    r.print(ReportPart::legendFirstLine(), "L1\r\n");
    r.print(ReportPart::legendRest(), "L2\r\nL3\r\n");
    EXPECT_EQ(r.legend(), (QStringList{"L1", "L2", "L3"}));
    EXPECT_TRUE(r.report().isEmpty());

    // The first report: two blocks and its table.
    r.print(ReportPart::block(1), "B1\r\n");
    r.print(ReportPart::block(2), "B2\r\n");
    r.print(ReportPart::closingTable(2), "T\r\n");
    EXPECT_EQ(r.report(), (QStringList{"B1", "B2", "T"}));

    // A later report of the same experiment replaces it; the legend stays.
    const std::uint64_t before = r.revision();
    r.print(ReportPart::closingTable(0), "T'\r\n");
    EXPECT_GT(r.revision(), before);
    EXPECT_EQ(r.lines(), (QStringList{"L1", "L2", "L3", "T'"}));
    EXPECT_EQ(r.utf8Text(), QByteArray("L1\nL2\nL3\nT'\n"));

    // A new start drops both.
    r.print(ReportPart::legendFirstLine(), "N\r\n");
    EXPECT_EQ(r.lines(), (QStringList{"N"}));
}

// Each part after a legend and a report of two blocks: whether it begins a new
// experiment or a new report, and on which side its lines go.
TEST(PrintedReport, FilesEachPartOnItsSide)
{
    struct Case
    {
        ReportPart part;
        QStringList legend, report;
    };
    const Case cases[] = {
        {ReportPart::legendFirstLine(), {"X"}, {}},
        {ReportPart::legendRest(), {"L", "X"}, {"B1", "B2"}},
        {ReportPart::block(1), {"L"}, {"X"}},
        {ReportPart::block(2), {"L"}, {"B1", "B2", "X"}},
        {ReportPart::block(99), {"L"}, {"B1", "B2", "X"}},
        {ReportPart::closingTable(0), {"L"}, {"X"}},
        {ReportPart::closingTable(1), {"L"}, {"B1", "B2", "X"}},
        {ReportPart::closingTable(98), {"L"}, {"B1", "B2", "X"}},
    };
    for (const Case& c : cases) {
        PrintedReport r;
        r.print(ReportPart::legendFirstLine(), "L\r\n");
        r.print(ReportPart::block(1), "B1\r\n");
        r.print(ReportPart::block(2), "B2\r\n");
        const std::uint64_t before = r.revision();
        r.print(c.part, "X\r\n");
        const std::string what =
            std::to_string(int(c.part.kind)) + ' ' + std::to_string(c.part.period);
        EXPECT_EQ(r.legend(), c.legend) << what;
        EXPECT_EQ(r.report(), c.report) << what;
        EXPECT_EQ(r.revision(), before + 1) << what;
    }
}

TEST(PrintedReport, SavesUtf8WithLineFeeds)
{
    PrintedReport r;
    r.print(ReportPart::legendFirstLine(), "        1- приемник\r\n");
    r.print(ReportPart::closingTable(0), "№ периода \r\n");
    EXPECT_EQ(r.utf8Text(), QStringLiteral("        1- приемник\n№ периода \n").toUtf8());
}

} // namespace
