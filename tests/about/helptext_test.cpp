#include "engine/linebreak.h"
#include "ui/about/helptext.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace ondix {
namespace {

const QString crlf = QStringLiteral("\r\n");

TEST(HelpText, FormulaLinesStandDirectlyUnderOneAnotherBetweenBlankLines)
{
    const QString block =
        "\r\n\r\n"
        "  v1(i) = v0 * [1 - V1 * Cos(Qn1(i)) / Vs] / [1 - V2 * Cos(Qn2(i)) / Vs]\r\n"
        "  v0 - частота передатчика\r\n"
        "  V1, V2 - скорости приемника и источника\r\n"
        "  Vs - скорость распространения сигнала\r\n"
        "  Qn1(i), Qn2(i) - углы между лучом зрения с передатчика на приемник (сиреневые линии) "
        "в момент начала приема i-го условного периода и векторами скоростей, соответственно, "
        "приемника и источника.\r\n\r\n";
    const QString text = buildHelpText();
    EXPECT_EQ(text.count(block), 1);
}

TEST(HelpText, LineBreaksAreCrLfPairsOnly)
{
    const QString text = buildHelpText();
    EXPECT_GT(text.count(crlf), 0);
    EXPECT_EQ(text.count(u'\r'), text.count(crlf));
    EXPECT_EQ(text.count(u'\n'), text.count(crlf));
    EXPECT_EQ(text.count(crlf + crlf + crlf), 0);
}

// Split at the line breaks, the text shows its structure: "T" for a line of
// text, "_" for the empty line between two breaks. Most pieces end with a
// blank line; pieces 4/5, 10 to 14 and 22/23 follow each other directly, and
// pieces 7 and 8 share one line: 23 lines of text for 24 pieces.
TEST(HelpText, PiecesFollowEachOtherWithTheirLineBreaks)
{
    const QStringList lines = buildHelpText().split(crlf);
    QString shape;
    for (const QString& line : lines)
        shape += line.isEmpty() ? u'_' : u'T';
    EXPECT_EQ(shape, "T_T_T_TT_T_T_T_TTTTT_T_T_T_T_T_T_T_TT_T");
}

TEST(HelpText, EachLineOpensWithItsIndent)
{
    // Pieces 1..24 with 7 and 8 on one line.
    const int indents[] = {3, 2, 2, 2, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 2, 0, 2, 2, 2, 2, 0, 0};
    QStringList lines = buildHelpText().split(crlf);
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), int(std::size(indents)));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i].left(40).toStdString());
        const int blanks = int(lines[i].size() - lines[i].trimmed().size());
        EXPECT_EQ(lines[i].indexOf(lines[i].trimmed()), indents[i]);
        // Nothing but the indent: no trailing blanks but piece 7's, which
        // lies inside the shared line.
        EXPECT_EQ(blanks, indents[i]);
    }
}

TEST(HelpText, EndsWithTheGreetingWithoutALineBreak)
{
    const QString text = buildHelpText();
    EXPECT_FALSE(text.endsWith(u'\n'));
    EXPECT_FALSE(text.endsWith(u'\r'));
    const QString last = text.split(crlf).last();
    EXPECT_FALSE(last.trimmed().isEmpty());
    EXPECT_FALSE(last.startsWith(u' '));
    // Directly after the blank line that ends piece 23.
    EXPECT_TRUE(text.endsWith(crlf + crlf + last));
}

TEST(HelpText, NamesTheControlsByTheirCaptions)
{
    const char* captions[] = {
        "<по формуле>",
        "<Фрелана>",
        "<Лоренца>",
        "<Кварена>",
        "<+К>",
        "<+Л>",
        "<Калькулятор>",
        "<Начать эксперимент>",
        "<Auto>",
        "<Остановить>",
        "<Продолжить>",
        "<NC0 шагов>",
        "<Очистить рисунки>",
        "<Сохранить картинку №>",
        "<масштаб, м/см>",
        "<Формула для расчета>",
        "<Рассчитать частоту приема>",
        "<v1, Гц>",
        "<About>",
        "<Выход>",
    };
    const QString text = buildHelpText();
    for (const char* caption : captions)
        EXPECT_TRUE(text.contains(QString::fromUtf8(caption))) << caption;
}

TEST(HelpText, IsBuiltAfreshEachTime)
{
    const QString first = buildHelpText();
    EXPECT_EQ(buildHelpText(), first);
    EXPECT_EQ(first.count("Qn1(i), Qn2(i) - углы"), 1);
}

} // namespace
} // namespace ondix
