#include "drawing/scene.h"
#include "tests/drawing/probe.h"

#include <QPainter>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using namespace ondixtest;

constexpr QRgb red = qRgb(255, 0, 0);

// A surface measured in pixels: x from 0 at the left, y from 0 at the top.
DrawingSurface pixelSurface(int width, int height)
{
    DrawingSurface d(width, height);
    // With the right edge at width and the bottom edge at height, both extents equal the image
    // size, so the conversion factor is 1 and a whole unit is a pixel index.
    d.SetScale(0, 0, width, height);
    return d;
}

TEST(SurfaceFrame, MapsUserUnitsToPixelsAsTheScaleSays)
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    // The arguments are the edges left, top, right, bottom. The extents are their differences: 40
    // - (-1) = 41 and -4 - 14 = -18, and the negative height is what makes y grow upward.
    canvas.SetScale(-1, 14, 40, -4);
    EXPECT_EQ(canvas.ScaleLeft, -1);
    EXPECT_EQ(canvas.ScaleTop, 14);
    EXPECT_EQ(canvas.ScaleWidth, 41);
    EXPECT_EQ(canvas.ScaleHeight, -18);

    // 779 / 41 = 342 / 18 = 19 pixels a unit; y grows upward.
    struct Case
    {
        double x, y;
        QPoint pixel;
    };
    // Halves go up, below zero too: 389.5 and 85.5 to 390 and 86, -389.5 and
    // -85.5 to -389 and -85.
    const Case cases[] = {
        {-1, 14, {0, 0}},       {0, 0, {19, 266}},      {40, -4, {779, 342}},
        {20, 5, {399, 171}},    {19.5, 9.5, {390, 86}}, {-21.5, 18.5, {-389, -85}},
        {-1.02, 14.02, {0, 0}}, {-2, 15, {-19, -19}},
    };
    // For example (20, 5) gives (20 + 1) * 19 = 399 and (5 - 14) * -19 = 171. Positions off the
    // canvas are converted like the others, not clamped: (-2, 15) becomes (-19, -19).
    for (const Case& c : cases)
        EXPECT_EQ(canvas.pixelOf(c.x, c.y), c.pixel) << c.x << ", " << c.y;

    // The report panel: a unit of y is 16383 / 600 pixels.
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    EXPECT_EQ(panel.ScaleLeft, 0);
    EXPECT_EQ(panel.ScaleTop, 600);
    EXPECT_EQ(panel.ScaleWidth, 10);
    EXPECT_EQ(panel.ScaleHeight, -600);
    EXPECT_EQ(panel.pixelOf(0, 599.3), QPoint(0, 19)); // 0.7 * 27.305 = 19.11
    EXPECT_EQ(panel.pixelOf(0, 591), QPoint(0, 246));  // 9 * 27.305 = 245.7
}

TEST(SurfaceFrame, SettingTheScaleKeepsWhatWasDrawn)
{
    DrawingSurface d = pixelSurface(30, 20);
    d.DrawPoint(5, 5, red);
    const QImage before = d.image();
    // A scale applies only to calls made after it. Pixels already set stay where they are, even
    // when the new frame is flipped and far smaller.
    d.SetScale(-1, 1, 1, -1);
    EXPECT_EQ(d.image(), before);
}

TEST(SurfaceFailures, UnusableCoordinatesFailWithoutDrawing)
{
    guiApp();
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* what;
        std::function<void(DrawingSurface&)> draw;
    };
    // One unit is one pixel here, so the values reach the 32-bit limit unscaled. 2147483647.6
    // rounds to 2147483648, one above the top; cutting off the fraction instead would let it
    // through. -2147483648.6 rounds to -2147483649, one below the bottom.
    const Case cases[] = {
        {"infinite x", [=](DrawingSurface& d) { d.DrawPoint(inf, 5, red); }},
        {"invalid y", [=](DrawingSurface& d) { d.DrawPoint(5, nan, red); }},
        {"x beyond 32 bits", [](DrawingSurface& d) { d.DrawPoint(1e300, 5, red); }},
        {"x rounding past the top of 32 bits",
         [](DrawingSurface& d) { d.DrawPoint(2147483647.6, 5, red); }},
        {"y below 32 bits", [](DrawingSurface& d) { d.DrawPoint(5, -2147483648.6, red); }},
        {"line end beyond 32 bits", [](DrawingSurface& d) { d.DrawLine(5, 5, 3e9, 5, red); }},
        {"line start invalid", [=](DrawingSurface& d) { d.DrawLine(nan, 5, 10, 5, red); }},
        {"circle centre infinite", [=](DrawingSurface& d) { d.DrawCircle(5, -inf, 3, red); }},
        {"circle radius beyond 32 bits", [](DrawingSurface& d) { d.DrawCircle(5, 5, 3e9, red); }},
        {"circle radius invalid", [=](DrawingSurface& d) { d.DrawCircle(5, 5, nan, red); }},
        {"text beyond 32 bits",
         [](DrawingSurface& d) {
             d.CurrentX = 1e12, d.CurrentY = 5;
             d.PrintText("A");
         }},
        {"number at an infinite row",
         [=](DrawingSurface& d) {
             d.CurrentX = 5, d.CurrentY = inf;
             d.PrintNumber(7);
         }},
        {"no width to divide by",
         [](DrawingSurface& d) {
             // Left and right edge are both 5, so ScaleWidth is 0 and no x can be converted. The
             // case accepts a Failure from either of the two calls.
             d.SetScale(5, 0, 5, 20);
             d.DrawPoint(5, 5, red);
         }},
    };
    for (const Case& c : cases) {
        DrawingSurface d = pixelSurface(30, 20);
        // QImage shares its data only until one side is written to, so this copy keeps the earlier
        // pixels. It shows that a failing call leaves no partial drawing, such as the valid half
        // of a line.
        const QImage before = d.image();
        EXPECT_THROW(c.draw(d), Failure) << c.what;
        EXPECT_EQ(d.image(), before) << c.what;
    }
}

TEST(SurfaceFailures, EveryPositionWithinThirtyTwoBitsIsUsable)
{
    DrawingSurface d = pixelSurface(30, 20);
    // The exact ends of the range are still accepted. The line spans 4294967295 pixels and the
    // circle reaches from x = 0 to x = 4294967294, so differences and sums of valid coordinates do
    // not fit 32 bits themselves and need wider arithmetic.
    EXPECT_NO_THROW(d.DrawPoint(2147483647, -2147483648.0, red));
    EXPECT_NO_THROW(d.DrawLine(-2147483648.0, 5, 2147483647, 5, red));
    EXPECT_NO_THROW(d.DrawCircle(2147483647, 5, 2147483647, red));
}

TEST(SurfaceLines, OnePixelPerStepNearestTheLineBothEndsIncluded)
{
    struct Case
    {
        int x1, y1, x2, y2;
    };
    // From the second line on, the ideal position of some step lies halfway
    // between two pixels (y = 0.5 at x = 1, x = 0.5 at y = 1, y = 3.5 at
    // x = 6): it goes to the larger coordinate, whichever end the line starts from.
    const Case cases[] = {
        {2, 3, 13, 7}, {13, 7, 2, 3}, {3, 1, 7, 12}, {7, 12, 3, 1}, {1, 15, 16, 10}, {0, 4, 19, 4},
        {6, 0, 6, 15}, {9, 9, 9, 9},  {0, 0, 2, 1},  {2, 1, 0, 0},  {0, 1, 2, 0},    {2, 0, 0, 1},
        {0, 0, 1, 2},  {1, 2, 0, 0},  {1, 0, 0, 2},  {0, 2, 1, 0},  {1, 2, 11, 5},   {11, 5, 1, 2},
    };
    for (const Case& c : cases) {
        DrawingSurface d = pixelSurface(20, 16);
        d.DrawLine(c.x1, c.y1, c.x2, c.y2, red);
        // The longer direction is the one stepped through, with exactly one pixel per step; at
        // equal lengths x is stepped.
        const bool flat = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        // floor(ideal + 0.5) sends halves to the larger coordinate whatever the sign or direction.
        // On the line (0,0)-(2,1) the ideal y at x = 1 is 0.5 and becomes 1; from the other end it
        // is 1 + (-1 * -1) / -2 = 0.5, so 1 again.
        const auto nearest = [](double ideal) { return int(std::floor(ideal + 0.5)); };
        QSet<QPoint> expected;
        for (int u = 0; u <= std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)); ++u) {
            if (flat) {
                const int x = c.x1 + (c.x2 > c.x1 ? u : -u);
                // Equal x values get here only for the single point (9,9), since a vertical line
                // takes the other branch. Without the test the division would be 0 / 0.
                const double y =
                    c.x2 == c.x1 ? c.y1 : c.y1 + double(c.y2 - c.y1) * (x - c.x1) / (c.x2 - c.x1);
                expected.insert(QPoint(x, nearest(y)));
            } else {
                const int y = c.y1 + (c.y2 > c.y1 ? u : -u);
                const double x = c.x1 + double(c.x2 - c.x1) * (y - c.y1) / (c.y2 - c.y1);
                expected.insert(QPoint(nearest(x), y));
            }
        }
        // Compared as sets, because the order in which the pixels are found says nothing about the
        // line.
        const QList<QPoint> drawn = pixelsOf(d.image(), red);
        EXPECT_EQ(QSet<QPoint>(drawn.begin(), drawn.end()), expected)
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST(SurfaceLines, HugeLinesAreClippedToTheImage)
{
    // Across the whole row from far outside on both sides.
    DrawingSurface d = pixelSurface(20, 10);
    d.DrawLine(-1e9, 4, 1e9, 4, red);
    // The count and the loop work together: 20 red pixels in all, and one in each of the 20
    // columns of row 4, leave none for other rows.
    EXPECT_EQ(pixelsOf(d.image(), red).size(), 20);
    for (int x = 0; x < 20; ++x)
        EXPECT_EQ(d.image().pixel(x, 4), red);

    // A slope of 0.3 through the top-left corner, from 32-bit ends: one pixel
    // per column, each within half a pixel of the line.
    DrawingSurface slope = pixelSurface(20, 10);
    slope.DrawLine(-2e9, -6e8, 2e9, 6e8, red);
    const QList<QPoint> drawn = pixelsOf(slope.image(), red);
    // y = 0.3 * x climbs from 0 to 5.7 over columns 0 to 19, so the line never leaves the 10 rows.
    // The bound of 0.5 is reached where the ideal is a half, as at x = 5, where 1.5 becomes 2.
    EXPECT_EQ(drawn.size(), 20);
    for (const QPoint& p : drawn)
        EXPECT_LE(std::abs(p.y() - 0.3 * p.x()), 0.5) << p.x() << "," << p.y();

    // Wholly outside: nothing.
    DrawingSurface outside = pixelSurface(20, 10);
    // Row -5 is above the image and column 25 is past the last column, 19. Each line crosses the
    // image's range in one direction only, so both directions have to be considered when clipping.
    outside.DrawLine(-2e9, -5, 2e9, -5, red);
    outside.DrawLine(25, -2e9, 25, 2e9, red);
    EXPECT_TRUE(pixelsOf(outside.image(), red).isEmpty());
}

TEST(SurfaceCircles, TrueCircleInPixelsWithTheRadiusInHorizontalUnits)
{
    // 10 pixels a unit across, 2 a unit down: the circle is round in pixels and
    // its radius of 4 units is 40 pixels.
    DrawingSurface d(200, 120);
    d.SetScale(0, 0, 20, -60);
    d.DrawCircle(10, -30, 4, red);
    // 120 rows over a height of -60 make -2 pixels a unit, so y = -30 lands on row 60; x = 10 at
    // 10 pixels a unit lands on column 100.
    const QPoint centre(100, 60);
    const double radius = 40;

    const QList<QPoint> drawn = pixelsOf(d.image(), red);
    ASSERT_FALSE(drawn.isEmpty());
    const QSet<QPoint> outline(drawn.begin(), drawn.end());
    for (const QPoint& p : drawn) {
        const QPoint v = p - centre;
        // Whole pixels cannot all lie exactly on the circle. 0.75 leaves room for rounding but
        // rejects an outline that is a full pixel off.
        EXPECT_NEAR(std::hypot(v.x(), v.y()), radius, 0.75) << v.x() << "," << v.y();
        // Symmetric about both axes and both diagonals.
        for (const QPoint& mirror : {QPoint(-v.x(), v.y()), QPoint(v.x(), -v.y()),
                                     QPoint(v.y(), v.x()), QPoint(-v.y(), -v.x())})
            EXPECT_TRUE(outline.contains(centre + mirror)) << v.x() << "," << v.y();
    }
    // The whole outline, without gaps.
    for (int degree = 0; degree < 720; ++degree) {
        // Half-degree steps. At radius 40 one step is 40 * pi / 360, about 0.35 pixels of arc, so
        // no pixel-wide gap can slip between two probes.
        const double a = degree * M_PI / 360;
        const QPoint ideal(int(std::lround(centre.x() + radius * std::cos(a))),
                           int(std::lround(centre.y() + radius * std::sin(a))));
        EXPECT_TRUE(colourNear(d.image(), ideal, red)) << degree / 2.0;
    }
    // Never filled.
    EXPECT_NE(d.image().pixel(centre), red);
    // A second probe, halfway to the outline, catches a fill that happens to miss the centre.
    EXPECT_NE(d.image().pixel(centre + QPoint(20, 0)), red);
}

TEST(SurfaceCircles, OutlineIsConnectedAtEveryRadius)
{
    // Radii stay below 60 around centre 65 in a 130-pixel square, so the outline keeps clear of
    // the border and the neighbours read below are inside the image.
    for (double radius = 0.5; radius < 60; radius += 0.37) {
        DrawingSurface d = pixelSurface(130, 130);
        d.DrawCircle(65, 65, radius, red);
        const QList<QPoint> drawn = pixelsOf(d.image(), red);
        // Every pixel of the outline touches at least two others.
        for (const QPoint& p : drawn) {
            int neighbours = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && d.image().pixel(p + QPoint(dx, dy)) == red) ++neighbours;
            // On a closed ring each pixel has one before and one after it, diagonals included. The
            // two radii below 1, 0.5 and 0.87, are exempt because so small an outline need not
            // form a ring.
            EXPECT_GE(neighbours, radius < 1 ? 0 : 2) << radius;
        }
    }
}

TEST(SurfaceCircles, CirclesThatCannotShowDrawNothing)
{
    struct Case
    {
        const char* what;
        double x, y, radius;
    };
    // The last case needs more than a bounding box: centre (-10, -10) with radius 12 reaches to 2
    // in both directions, yet the nearest pixel, (0, 0), is about 14.1 away.
    const Case cases[] = {
        {"radius 0", 25, 15, 0},
        {"around the whole image", 25, 15, 2e9},
        {"around the whole image, from far away", -1e9, 15, 2e9},
        {"outside the image", 1000, 1000, 5},
        {"outside, just clear of the corner", -10, -10, 12},
    };
    for (const Case& c : cases) {
        DrawingSurface d = pixelSurface(50, 30);
        bool notified = false;
        d.setChangeListener([&notified] { notified = true; });
        const QImage before = d.image();
        d.DrawCircle(c.x, c.y, c.radius, red);
        EXPECT_EQ(d.image(), before) << c.what;
        // Silence of the listener is required for radius 0 only; for the other circles just the
        // image is compared.
        if (c.radius == 0) {
            EXPECT_FALSE(notified);
        }
    }
}

TEST(SurfaceCircles, HugeCirclePassingThroughTheImageDrawsOnlyItsArc)
{
    // Centre 2e9 pixels to the left, outline through column 25: over 30 rows the
    // arc bends by far less than a pixel, so it is the column itself.
    DrawingSurface d = pixelSurface(50, 30);
    // The rightmost point is (25 - 2e9) + 2e9 = 25. At most 15 rows from the centre the arc falls
    // back by about 15 * 15 / 4e9 pixels, far too little to change column.
    d.DrawCircle(25 - 2e9, 15, 2e9, red);
    const QList<QPoint> drawn = pixelsOf(d.image(), red);
    EXPECT_EQ(drawn.size(), 30);
    for (const QPoint& p : drawn)
        EXPECT_EQ(p.x(), 25);
}

TEST(SurfacePoints, APointSetsItsOnePixel)
{
    DrawingSurface d = pixelSurface(30, 20);
    d.DrawPoint(7, 4, red);
    EXPECT_EQ(pixelsOf(d.image(), red), QList<QPoint>{QPoint(7, 4)});
    d.DrawPoint(7.4, 3.6, qRgb(0, 250, 0)); // the nearest pixel
    EXPECT_EQ(d.image().pixel(7, 4), qRgb(0, 250, 0));
    const QImage before = d.image();
    // Column 30 and row 20 are the first ones past the edges. A point outside the image is
    // ignored, not reported as a Failure, as long as it fits 32 bits.
    d.DrawPoint(30, 5, red);
    d.DrawPoint(-1, 5, red);
    d.DrawPoint(5, 20, red);
    EXPECT_EQ(d.image(), before);
}

TEST(SurfaceClear, ClearFillsWithTheBackgroundAndKeepsTheScale)
{
    DrawingSurface d(40, 30);
    d.SetScale(-1, 14, 40, -4);
    d.DrawLine(-1, 14, 40, -4, red);
    d.DrawCircle(20, 5, 3, red);
    d.Clear();
    EXPECT_EQ(pixelsWhere(d.image(), [](QRgb c) { return c != white; }).size(), 0);
    EXPECT_EQ(d.ScaleLeft, -1);
    EXPECT_EQ(d.ScaleTop, 14);
    EXPECT_EQ(d.ScaleWidth, 41);
    EXPECT_EQ(d.ScaleHeight, -18);
}

TEST(SurfaceChanges, ListenerHearsOnceUntilTheImageHasBeenShown)
{
    DrawingSurface d = pixelSurface(60, 40);
    int heard = 0;
    d.setChangeListener([&heard] { ++heard; });
    // Having had only its scale set, the surface counts as having nothing to show.
    EXPECT_FALSE(d.hasUnshownChanges());

    for (int i = 0; i < 1000; ++i)
        d.DrawPoint(i % 60, i % 40, red);
    d.DrawLine(0, 0, 59, 39, red);
    // The first point notifies; everything after it is covered by the same pending change until
    // markShown() arms the listener again.
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(d.hasUnshownChanges());

    d.markShown();
    EXPECT_FALSE(d.hasUnshownChanges());
    d.DrawCircle(30, 20, 0, red); // draws nothing
    EXPECT_EQ(heard, 1);
    d.Clear();
    d.DrawCircle(30, 20, 5, red);
    // Clear() and the circle are two changes after one markShown(), so they add a single
    // notification.
    EXPECT_EQ(heard, 2);

    // A new size is reported even while a repaint is pending.
    d.resize(80, 40);
    EXPECT_EQ(heard, 3);

    // A copy does not report to the original's listener.
    DrawingSurface copy = d;
    // Marked as shown first, so that a pending change taken over from d cannot be the reason why
    // the listener stays quiet.
    copy.markShown();
    copy.DrawPoint(1, 1, red);
    EXPECT_EQ(heard, 3);
}

TEST(SurfaceChanges, EveryChangeGivesANewRevisionNoOtherSurfaceHas)
{
    guiApp(); // for the text
    struct Case
    {
        const char* what;
        std::function<void(DrawingSurface&)> change;
        bool changes;
    };
    // A revision follows the call, not the pixels: clearing a blank surface or assigning another
    // blank one of the same size counts as a change. So do scale and font, while calls that draw
    // nothing leave the revision alone.
    const Case cases[] = {
        {"a line", [](DrawingSurface& d) { d.DrawLine(0, 0, 5, 5, red); }, true},
        {"a circle", [](DrawingSurface& d) { d.DrawCircle(10, 10, 4, red); }, true},
        {"a point", [](DrawingSurface& d) { d.DrawPoint(3, 3, red); }, true},
        {"a text", [](DrawingSurface& d) { d.PrintText("12"); }, true},
        {"a clear", [](DrawingSurface& d) { d.Clear(); }, true},
        {"a scale", [](DrawingSurface& d) { d.SetScale(0, 0, 30, 20); }, true},
        {"a font", [](DrawingSurface& d) { d.setFont(DrawingSurface::surfaceFont(9)); }, true},
        {"a size", [](DrawingSurface& d) { d.resize(50, 40); }, true},
        {"a copy over it", [](DrawingSurface& d) { d = pixelSurface(60, 40); }, true},
        {"a circle of radius 0", [](DrawingSurface& d) { d.DrawCircle(10, 10, 0, red); }, false},
        {"a text outside the image",
         [](DrawingSurface& d) {
             d.CurrentX = 500;
             d.PrintText("12");
         },
         false},
        {"shown", [](DrawingSurface& d) { d.markShown(); }, false},
    };
    for (const Case& c : cases) {
        DrawingSurface d = pixelSurface(60, 40);
        // Puts the print position inside the image, so that the text case really draws.
        d.CurrentX = 1, d.CurrentY = 1;
        const DrawingSurface::Revision before = d.revision();
        c.change(d);
        EXPECT_EQ(!(d.revision() == before), c.changes) << c.what;
    }
    // A copy is another surface, even before anything is drawn on either.
    const DrawingSurface a = pixelSurface(60, 40);
    const DrawingSurface b = a;
    EXPECT_FALSE(a.revision() == b.revision());
}

TEST(SurfaceSize, ResizingKeepsThePixelsAndAddsBackground)
{
    DrawingSurface d = pixelSurface(20, 10);
    // The bottom right pixel of the old image. After growing it must still be at (19, 9), which
    // rules out stretching or re-centring.
    d.DrawPoint(19, 9, red);
    d.resize(40, 12);
    EXPECT_EQ(d.width(), 40);
    EXPECT_EQ(d.height(), 12);
    EXPECT_EQ(pixelsOf(d.image(), red), QList<QPoint>{QPoint(19, 9)});
    EXPECT_EQ(pixelsWhere(d.image(), [](QRgb c) { return c != white && c != red; }).size(), 0);
}

} // namespace

namespace {

// The same drawings, failures among them, on a surface that keeps its pixels
// and on one that keeps its drawings: lines, circles and points through and
// beyond the image, texts of several lines, a change of scale, font and size,
// and a Clear that the later drawings follow.
void drawTheSame(DrawingSurface& s, int step)
{
    auto attempt = [](const std::function<void()>& draw) {
        try {
            draw();
        } catch (const ondix::Failure&) {
        }
    };
    s.SetScale(0, 600, 10, 0);
    s.setFont(DrawingSurface::surfaceFont(10));
    if (step > 0) {
        s.DrawLine(-5, 700, 15, -100, qRgb(255, 0, 0));
        s.DrawCircle(5, 300, 2, qRgb(0, 0, 255));
        s.DrawPoint(1, 1, qRgb(0, 128, 0));
        s.CurrentX = 0.5, s.CurrentY = 599;
        s.PrintText(QStringLiteral("первая строка\r\nsecond line 0,25"));
        s.PrintText(QStringLiteral("the line below"));
    }
    if (step > 1) {
        s.Clear();
        s.CurrentX = 1, s.CurrentY = 300.5;
        s.PrintNumber(-42);
        // A failure halfway: the first line is printed, the second is not.
        attempt([&] {
            s.CurrentY = 2;
            s.PrintText(QStringLiteral("kept"));
            s.SetScale(0, 600, 10, 600); // a scale of height 0 fails at the next row
            s.PrintText(QStringLiteral("lost"));
        });
        s.SetScale(0, 600, 10, 0);
    }
    if (step > 2) {
        s.resize(200, s.height());
        s.setFont(DrawingSurface::surfaceFont(14));
        s.CurrentX = 2, s.CurrentY = 150;
        s.PrintText(QStringLiteral("after the resize"));
        s.DrawCircle(3, 150, 40, qRgb(255, 0, 255));
    }
}

} // namespace

TEST(SurfaceRetention, KeptDrawingsShowTheKeptPixelsWhereverTheyAreAskedFor)
{
    guiApp(); // for the text
    for (int step = 0; step <= 3; ++step) {
        DrawingSurface pixels(402, 3000);
        DrawingSurface drawings(402, 3000, DrawingSurface::Retention::Drawings);
        drawTheSame(pixels, step);
        drawTheSame(drawings, step);
        EXPECT_EQ(drawings.width(), pixels.width()) << step;
        EXPECT_EQ(drawings.height(), pixels.height()) << step;
        EXPECT_EQ(drawings.CurrentY, pixels.CurrentY) << step;
        ASSERT_EQ(drawings.image(), pixels.image()) << step;
        // Parts, as a view paints them while it scrolls.
        for (const QRect& area :
             {QRect(0, 0, 402, 209), QRect(10, 2750, 100, 250), QRect(0, 1400, 402, 1),
              QRect(0, 1450, 402, 100), QRect(300, -20, 200, 60)}) {
            QImage viaPixels(402, 3000, QImage::Format_RGB32), viaDrawings = viaPixels;
            viaPixels.fill(Qt::gray), viaDrawings.fill(Qt::gray);
            QPainter p1(&viaPixels), p2(&viaDrawings);
            pixels.draw(p1, area);
            drawings.draw(p2, area);
            p1.end(), p2.end();
            EXPECT_EQ(viaDrawings, viaPixels) << step << " " << area.y();
        }
    }
}

// A surface that keeps its drawings fails where one that keeps its pixels
// does, and a failed drawing leaves nothing behind.
TEST(SurfaceRetention, KeptDrawingsFailAsKeptPixelsDo)
{
    guiApp();
    DrawingSurface drawings(402, 16383, DrawingSurface::Retention::Drawings);
    drawings.SetScale(0, 600, 10, 0);
    EXPECT_THROW(drawings.DrawLine(0, 0, 1e300, 0, qRgb(0, 0, 0)), ondix::Failure);
    drawings.CurrentX = 0, drawings.CurrentY = -1e300;
    EXPECT_THROW(drawings.PrintText(QStringLiteral("x")), ondix::Failure);
    EXPECT_THROW(drawings.DrawCircle(0, 0, 1e300, qRgb(0, 0, 0)), ondix::Failure);
    drawings.CurrentX = 1, drawings.CurrentY = 500;
    drawings.PrintText(QStringLiteral("text"));
    DrawingSurface pixels(402, 16383);
    pixels.SetScale(0, 600, 10, 0);
    pixels.CurrentX = 1, pixels.CurrentY = 500;
    pixels.PrintText(QStringLiteral("text"));
    EXPECT_EQ(drawings.image(), pixels.image());
}

// Both kinds of surface have the size an image of the asked size has: none
// without rows or columns.
TEST(SurfaceRetention, BothKindsHaveTheSizeOfAnImage)
{
    const QSize sizes[] = {{402, 16383}, {0, 0}, {-3, 7}, {5, 0}, {1, 1}};
    for (const QSize size : sizes) {
        for (auto retention :
             {DrawingSurface::Retention::Pixels, DrawingSurface::Retention::Drawings}) {
            DrawingSurface s(size.width(), size.height(), retention);
            const QSize image = QImage(size, QImage::Format_RGB32).size();
            EXPECT_EQ(QSize(s.width(), s.height()), image) << size.width() << "x" << size.height();
            s.resize(size.height(), size.width());
            EXPECT_EQ(QSize(s.width(), s.height()), image.transposed()) << size.width();
        }
    }
}
