/*
 * Prints text on DrawingSurface objects and checks the resulting pixels and print position. A
 * typical test sets CurrentX and CurrentY, calls PrintText or PrintNumber, and reads the image
 * back through pixelsOf and inkOf, either as a set of black pixels or as the rectangle around
 * them. Printing moves the position, so it is set again before a print that must land in a known
 * place. Pixel sets are compared as QSet because the order in which the pixels are listed does not
 * matter.
 */
#include "drawing/scene.h"
#include "tests/drawing/probe.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ondixtest;

constexpr QRgb red = qRgb(255, 0, 0);

class Text : public ::testing::Test
{
protected:
    void SetUp() override { guiApp(); }

    // With this scale one unit is one pixel and y grows downwards, so print positions can be
    // compared directly with pixel coordinates and lineHeight(). The report panel differs: its y
    // grows upwards.
    static DrawingSurface pixelSurface(int width, int height)
    {
        DrawingSurface d(width, height);
        d.SetScale(0, 0, width, height);
        return d;
    }
};

// Unites one-pixel rectangles, since a union ignores a null one. Points (2,3) and (5,4) give left
// 2, right 5, top 3 and bottom 4. An empty list gives the null rectangle, whose left and top are
// 0.
QRect boundsOf(const QList<QPoint>& points)
{
    QRect r;
    for (const QPoint& p : points)
        r |= QRect(p, QSize(1, 1));
    return r;
}

TEST_F(Text, GlyphsOnlyInTheTextColourWithoutAntialiasing)
{
    DrawingSurface d = pixelSurface(300, 40);
    d.DrawLine(0, 12, 299, 12, red); // through the middle of the line of text
    d.CurrentX = 5, d.CurrentY = 5;
    d.PrintText(QStringLiteral("Xn2(3)= 20,5 приемник № Tk1(0)"));

    EXPECT_FALSE(pixelsOf(d.image(), black).isEmpty());
    // Smoothed glyph edges would blend black with white or red and leave a fourth colour.
    EXPECT_TRUE(pixelsWhere(d.image(), [](QRgb c) {
                    return c != white && c != black && c != red;
                }).isEmpty());
    // No box behind the glyphs: the line shows between them.
    int redInText = 0;
    // The loop looks at 140 columns of the red line. More than 50 still red means no filled
    // background hid it; fewer than 140 means glyphs really cross it, so the first check is not
    // met by text printed elsewhere.
    for (int x = 10; x < 150; ++x)
        redInText += d.image().pixel(x, 12) == red;
    EXPECT_GT(redInText, 50);
    EXPECT_LT(redInText, 140);
}

TEST_F(Text, PrintingAgainOverItselfChangesNothing)
{
    DrawingSurface d = pixelSurface(300, 40);
    d.DrawCircle(40, 12, 9, red);
    // The position is set inside the lambda because PrintText leaves CurrentX at 0 and CurrentY a
    // line lower. Blended edge pixels would grow darker with every pass; solid ones stay the same.
    const auto print = [&d] {
        d.CurrentX = 5, d.CurrentY = 5;
        d.PrintText(QStringLiteral("Xk1(1)= 110 Tn2(2)= 5"));
    };
    print();
    const QImage once = d.image();
    for (int i = 0; i < 5; ++i)
        print();
    EXPECT_EQ(d.image(), once);
}

TEST_F(Text, TopLeftCornerOfTheLineAtThePrintPosition)
{
    DrawingSurface d = pixelSurface(200, 60);
    d.CurrentX = 20, d.CurrentY = 30;
    d.PrintText(QStringLiteral("ЖXg"));
    // The left bound leaves two pixels for the blank margin a glyph may carry. The g has a
    // descender, so the bottom bound also shows that descenders stay within the line height.
    const QRect ink = boundsOf(pixelsOf(d.image(), black));
    EXPECT_GE(ink.left(), 20);
    EXPECT_LE(ink.left(), 22);
    EXPECT_GE(ink.top(), 30);
    EXPECT_LT(ink.top(), 30 + d.lineHeight() / 2);
    EXPECT_LT(ink.bottom(), 30 + d.lineHeight());
}

TEST_F(Text, EachLineBreakStartsAtTheLeftEdgeOneLineLower)
{
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    const int lh = panel.lineHeight();

    // The report's own example: "A" at (0, 599.3), "B" one line lower.
    panel.CurrentX = 0, panel.CurrentY = 599.3;
    panel.PrintText(QStringLiteral("A\r\nB"));
    // B is measured at A's position and then moved down by whole pixels, so the second line must
    // lie exactly lh rows lower, with no rounding from panel units.
    QList<QPoint> expected = inkOf(panel, 0, 599.3, QStringLiteral("A"));
    for (const QPoint& p : inkOf(panel, 0, 599.3, QStringLiteral("B")))
        expected.push_back(p + QPoint(0, lh));
    const QList<QPoint> drawn = pixelsOf(panel.image(), black);
    EXPECT_EQ(QSet<QPoint>(drawn.begin(), drawn.end()),
              QSet<QPoint>(expected.begin(), expected.end()));
    // The panel's top is y = 600, so 599.3 lies 0.7 * 16383 / 600, about 19.1 pixels, below the
    // edge.
    EXPECT_GE(boundsOf(drawn).top(), 19);

    // After the last line the break is made once more.
    const double unitsPerLine = lh * 600.0 / reportHeight;
    EXPECT_EQ(panel.CurrentX, 0);
    EXPECT_NEAR(panel.CurrentY.value(), 599.3 - 2 * unitsPerLine, 1e-9);

    // Lines after a break start at the left edge, not below the first one.
    DrawingSurface d = pixelSurface(200, 60);
    d.CurrentX = 50, d.CurrentY = 10;
    d.PrintText(QStringLiteral("AAA\r\nBBB"));
    QList<QPoint> first, second;
    // Rows above 10 + lineHeight() belong to AAA, the others to BBB. The left bounds then show
    // that only the first line keeps the starting x of 50.
    for (const QPoint& p : pixelsOf(d.image(), black))
        (p.y() < 10 + d.lineHeight() ? first : second).push_back(p);
    EXPECT_GE(boundsOf(first).left(), 50);
    EXPECT_LE(boundsOf(second).left(), 2);
    EXPECT_GE(boundsOf(second).top(), 10 + d.lineHeight());

    // A text that begins with a break has an empty first line.
    DrawingSurface f = pixelSurface(100, 60);
    f.CurrentX = 30, f.CurrentY = 7;
    f.PrintText(QStringLiteral("\r\nB"));
    const QList<QPoint> onlyB = inkOf(f, 0, 7 + f.lineHeight(), QStringLiteral("B"));
    const QList<QPoint> printed = pixelsOf(f.image(), black);
    EXPECT_EQ(QSet<QPoint>(printed.begin(), printed.end()),
              QSet<QPoint>(onlyB.begin(), onlyB.end()));

    struct Case
    {
        QString text;
        // Line heights by which CurrentY advances: the number of breaks plus one. A, break, break,
        // B has two breaks, so it ends at 7 + 3 * lineHeight().
        int lines;
    };
    const Case cases[] = {{"", 1}, {"A", 1}, {"A\r\n", 2}, {"A\r\n\r\nB", 3}, {"\r\n", 2}};
    for (const Case& c : cases) {
        DrawingSurface e = pixelSurface(100, 100);
        e.CurrentX = 30, e.CurrentY = 7;
        e.PrintText(c.text);
        EXPECT_EQ(e.CurrentX, 0) << c.text.toStdString();
        EXPECT_EQ(e.CurrentY, 7 + c.lines * e.lineHeight()) << c.text.toStdString();
    }
}

TEST_F(Text, NumbersHaveABlankOrMinusBeforeAndABlankAfter)
{
    struct Case
    {
        std::int32_t n;
        const char* text;
    };
    // Zero counts as non-negative and gets the blank. The smallest value is listed because its
    // magnitude, 2147483648, does not fit in an int32, so formatting it by negation would
    // overflow.
    const Case cases[] = {{5, " 5 "},
                          {-3, "-3 "},
                          {0, " 0 "},
                          {40, " 40 "},
                          {std::numeric_limits<std::int32_t>::min(), "-2147483648 "},
                          {std::numeric_limits<std::int32_t>::max(), " 2147483647 "}};
    for (const Case& c : cases) {
        DrawingSurface number = pixelSurface(200, 30), text = pixelSurface(200, 30);
        number.CurrentX = text.CurrentX = 10;
        number.CurrentY = text.CurrentY = 5;
        number.PrintNumber(c.n);
        text.PrintText(QString::fromLatin1(c.text));
        EXPECT_EQ(number.image(), text.image()) << c.n;
        EXPECT_EQ(number.CurrentY, text.CurrentY);
        EXPECT_EQ(number.CurrentX, text.CurrentX);
    }
    // The leading blank moves the digit right of the print position.
    DrawingSurface five = pixelSurface(100, 30), bare = pixelSurface(100, 30);
    five.CurrentX = bare.CurrentX = 10;
    five.CurrentY = bare.CurrentY = 5;
    five.PrintNumber(5);
    bare.PrintText(QStringLiteral("5"));
    // At least two pixels of difference are needed, so a one-pixel shift does not pass for a
    // blank.
    EXPECT_GT(boundsOf(pixelsOf(five.image(), black)).left(),
              boundsOf(pixelsOf(bare.image(), black)).left() + 1);
}

TEST_F(Text, FontsFitTheirSurfacesAndHaveCyrillic)
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    // Labels stand one canvas unit (19 pixels) apart.
    EXPECT_LT(canvas.lineHeight(), 19);
    // A report block's 20 lines fit its 10 units of 16383 / 600 pixels.
    EXPECT_LE(20 * panel.lineHeight(), 10 * reportHeight / 600);

    for (const DrawingSurface* d : {&canvas, &panel}) {
        // QFontInfo reports the font actually in use, not the one requested, so a silent
        // substitution fails here.
        EXPECT_EQ(QFontInfo(d->font()).family(), QStringLiteral("DejaVu Sans"));
        const QFontMetrics metrics(d->font());
        // Ё is included because its code lies outside the contiguous range from А to я.
        for (QChar c : QStringLiteral("приемникисточникЁЖЩ"))
            EXPECT_TRUE(metrics.inFont(c)) << int(c.unicode());
    }
}

TEST_F(Text, TextOffTheImageIsClippedWithoutFailure)
{
    DrawingSurface d = pixelSurface(60, 30);
    const QImage blank = d.image();
    // One unit is one pixel here, so 2e9 is a pixel coordinate just inside the int limit of
    // 2147483647, leaving little room for adding offsets.
    const double far[][2] = {{1e6, 5}, {-1e6, 5}, {5, 1e9}, {5, -1e9}, {2e9, -2e9}};
    for (const auto& p : far) {
        d.CurrentX = p[0], d.CurrentY = p[1];
        EXPECT_NO_THROW(d.PrintText(QStringLiteral("Xn2(99)= 990 приемник")));
    }
    EXPECT_EQ(d.image(), blank);

    // Partly over the left and the bottom edge: the rest of the glyphs shows.
    d.CurrentX = -8, d.CurrentY = 22;
    d.PrintText(QStringLiteral("WWWW"));
    const QList<QPoint> ink = pixelsOf(d.image(), black);
    EXPECT_FALSE(ink.isEmpty());
    // Ink in column 0 shows that the W starting at -8 is cut at the edge, not left out as a whole.
    EXPECT_EQ(boundsOf(ink).left(), 0);

    // Partly over the top edge: every row inside shows, the first one too.
    const QList<QPoint> whole = inkOf(d, 20, 10, QStringLiteral("ШЖ"));
    ASSERT_FALSE(whole.isEmpty());
    const int top = boundsOf(whole).top();
    for (int cut : {0, 3}) {
        // If the top ink row is 12 and cut is 3, shift is -15: the text is printed at y = -5 and
        // row 12 lands on row -3, so three rows are lost. With cut 0 the top row lands on row 0
        // and must still show.
        const int shift = -(top + cut); // the top ink row lands on row -cut
        DrawingSurface edge = pixelSurface(60, 30);
        edge.CurrentX = 20, edge.CurrentY = 10 + shift;
        edge.PrintText(QStringLiteral("ШЖ"));
        QSet<QPoint> expected;
        for (const QPoint& p : whole)
            if (p.y() + shift >= 0) expected.insert(p + QPoint(0, shift));
        const QList<QPoint> shown = pixelsOf(edge.image(), black);
        EXPECT_EQ(QSet<QPoint>(shown.begin(), shown.end()), expected) << cut;
    }
}

} // namespace
