#include "engine/experimenthost.h"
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
    r.print(legendTop, "L1\r\n");
    r.print(599.3, "L2\r\nL3\r\n");
    EXPECT_EQ(r.legend(), (QStringList{"L1", "L2", "L3"}));
    EXPECT_TRUE(r.report().isEmpty());

    // The first report: two blocks and its table.
    r.print(firstBandTop, "B1\r\n");
    r.print(581, "B2\r\n");
    r.print(571, "T\r\n");
    EXPECT_EQ(r.report(), (QStringList{"B1", "B2", "T"}));

    // A later report of the same experiment replaces it; the legend stays.
    const std::uint64_t before = r.revision();
    r.print(firstBandTop, "T'\r\n");
    EXPECT_GT(r.revision(), before);
    EXPECT_EQ(r.lines(), (QStringList{"L1", "L2", "L3", "T'"}));
    EXPECT_EQ(r.utf8Text(), QByteArray("L1\nL2\nL3\nT'\n"));

    // A new start drops both.
    r.print(legendTop, "N\r\n");
    EXPECT_EQ(r.lines(), (QStringList{"N"}));
}

TEST(PrintedReport, SavesUtf8WithLineFeeds)
{
    PrintedReport r;
    r.print(legendTop, "        1- приемник\r\n");
    r.print(firstBandTop, "№ периода \r\n");
    EXPECT_EQ(r.utf8Text(), QStringLiteral("        1- приемник\n№ периода \n").toUtf8());
}

} // namespace
