#include "engine/messages.h"
#include "tests/drawing/canvasrun.h"
#include "tests/drawing/probe.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace ondixtest;

constexpr QRgb gridColour = qRgb(200, 200, 200);
constexpr QRgb axisColour = qRgb(1, 0, 0);
constexpr QRgb eraseColour = qRgb(250, 250, 250);
constexpr QRgb wavefrontColour = qRgb(255, 0, 0);
constexpr QRgb receiverColour = qRgb(0, 0, 250);
constexpr QRgb sourceMarkerColour = qRgb(250, 0, 0);
constexpr QRgb magenta = qRgb(255, 0, 255);
constexpr QRgb green = qRgb(0, 250, 0);

QString numberText(std::int32_t n)
{
    return (n < 0 ? QString() : QStringLiteral(" ")) + QString::number(n) + QStringLiteral(" ");
}

QString label(const char* name, std::int32_t i, Real value)
{
    return QString::fromLatin1(name) + '(' + QString::number(i) + ")= " + tenthsText(value);
}

// Whether the colour lies within a pixel of the circle of radius r (units)
// about (x, y), at each of the angles (degrees).
bool ringAt(const DrawingSurface& d, double x, double y, double r, QRgb colour,
            std::initializer_list<double> angles)
{
    for (double a : angles) {
        const double rad = a * M_PI / 180;
        if (!colourNear(d, x + r * std::cos(rad), y + r * std::sin(rad), colour)) return false;
    }
    return true;
}

DrawingSurface gridCanvas()
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawGrid(canvas);
    return canvas;
}

// The pixels of the circle of radius r (units) about (x, y) that lie off the
// grid, drawn alone on the canvas's frame.
QSet<QPoint> ringPixels(double x, double y, double r)
{
    DrawingSurface blank(canvasWidth, canvasHeight);
    blank.SetScale(-1, 14, 40, -4);
    blank.DrawCircle(x, y, r, wavefrontColour);
    const QImage grid = gridCanvas().image();
    QSet<QPoint> ring;
    for (const QPoint& p : pixelsOf(blank.image(), wavefrontColour))
        if (grid.pixel(p) == white) ring.insert(p);
    return ring;
}

// The share of the pixels that have the colour in d.
double shareOfColour(const DrawingSurface& d, const QSet<QPoint>& pixels, QRgb colour)
{
    qsizetype n = 0;
    for (const QPoint& p : pixels)
        n += d.image().pixel(p) == colour;
    return pixels.isEmpty() ? 0 : double(n) / double(pixels.size());
}

class Scene : public ::testing::Test
{
protected:
    void SetUp() override { guiApp(); }
};

TEST_F(Scene, GridLinesNumbersAndAxisWhereTheGridPutsThem)
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    canvas.SetScale(0, 0, 1, 1);
    DrawGrid(canvas);
    EXPECT_EQ(canvas.ScaleLeft, -1);
    EXPECT_EQ(canvas.ScaleTop, 14);
    EXPECT_EQ(canvas.ScaleWidth, 41);
    EXPECT_EQ(canvas.ScaleHeight, -18);

    // Horizontal lines across the whole width, the top one at y = 14 in the
    // first row; vertical ones from y = -3 up to that row.
    for (int j : {-3, 1, 7, 13, 14}) {
        EXPECT_EQ(colourAt(canvas, 20.5, j), gridColour) << j;
        EXPECT_EQ(colourAt(canvas, -0.95, j), gridColour) << j; // in the number's blank
        EXPECT_EQ(colourAt(canvas, 39.97, j), gridColour) << j;
    }
    for (int i : {0, 1, 20, 39}) { // the line at 40 lies just off the right edge
        EXPECT_EQ(colourAt(canvas, i, 6.6), gridColour) << i; // between two y numbers
        EXPECT_EQ(colourAt(canvas, i, 13.97), gridColour) << i;
        EXPECT_EQ(colourAt(canvas, i + 0.5, 14), gridColour) << i;
        EXPECT_EQ(colourAt(canvas, i, -3.15), white) << i;
    }
    // The axis from x = 0 to 40, over the grid.
    for (double x : {0.0, 0.5, 20.0, 20.5, 39.97})
        EXPECT_EQ(colourAt(canvas, x, 0), axisColour) << x;
    EXPECT_EQ(colourAt(canvas, -0.5, 0), gridColour);

    // Below the lowest line and left of the first x number: nothing.
    const QPoint corner = canvas.pixelOf(-0.35, -3.3);
    for (int y = corner.y(); y < canvasHeight; ++y)
        for (int x = 0; x < corner.x(); ++x)
            ASSERT_EQ(canvas.image().pixel(x, y), white) << x << "," << y;

    // Numbers under the lowest line and at the left edge.
    for (int i : {0, 9, 10, 25, 39, 40})
        EXPECT_TRUE(textShownAt(canvas, i - 0.3, -3.3, numberText(i))) << i;
    for (int j = -3; j <= 14; ++j)
        EXPECT_TRUE(textShownAt(canvas, -1, j + 0.5, numberText(j))) << j;
}

TEST_F(Scene, EachYNumberLiesOverTheLineAtItsHeight)
{
    const DrawingSurface canvas = gridCanvas();
    for (int j = -3; j <= 13; ++j) {
        const int row = canvas.pixelOf(0, j).y();
        int ink = 0, line = 0;
        for (int x = 0; x < canvas.pixelOf(0, 0).x(); ++x) {
            ink += canvas.image().pixel(x, row) == black;
            line += canvas.image().pixel(x, row) == gridColour;
        }
        EXPECT_GT(ink, 0) << j;
        EXPECT_GT(line, 0) << j;
    }
}

TEST_F(Scene, DrawingTheGridAgainChangesNothing)
{
    DrawingSurface canvas = gridCanvas();
    const QImage once = canvas.image();
    DrawGrid(canvas);
    DrawGrid(canvas);
    EXPECT_EQ(canvas.image(), once);
}

TEST_F(Scene, ClearingLeavesTheGridAloneOnTheCanvasAndABlankPanel)
{
    CanvasRun run;
    run.runToFrame(2, 30);
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    panel.CurrentX = 0, panel.CurrentY = 599.3;
    panel.PrintText(QStringLiteral("Xn2(1)= 0\r\nTn2(1)= 0"));

    ClearDrawings(panel, run.canvas);
    EXPECT_TRUE(pixelsWhere(panel.image(), [](QRgb c) { return c != white; }).isEmpty());
    EXPECT_EQ(panel.ScaleTop, 600);
    EXPECT_EQ(panel.ScaleHeight, -600);
    EXPECT_EQ(run.canvas.image(), gridCanvas().image());
}

TEST_F(Scene, FrameOfTheFirstPeriod)
{
    CanvasRun run;
    run.runToFrame(1, 100);
    ASSERT_TRUE(run.messages.empty());
    const ExperimentState& st = run.s;
    const ExperimentState& before = *run.beforeLastFrame;
    const DrawingSurface& canvas = run.canvas;
    const double s = 5;

    // What the frame writes.
    EXPECT_EQ(st.RwPrev, before.Rw);
    EXPECT_EQ(st.markerStep, st.Tc * st.VX2 / st.scale);
    EXPECT_NEAR(st.markerStep.value(), 10, 1e-6);

    // The wavefront about the source's start, the erase trace of the previous
    // frame's circle inside it, white outside.
    const double r = before.Rw.value() / s, previous = before.RwPrev.value() / s;
    ASSERT_NEAR(r, 8, 1e-9); // 2000 steps of 0.02 m
    // The source starts at the left edge: the right half of the circles shows.
    EXPECT_TRUE(ringAt(canvas, 0, 0, r, wavefrontColour, {-20, 10, 25, 50, 70}));
    EXPECT_TRUE(ringAt(canvas, 0, 0, previous, eraseColour, {-20, 10, 25, 50, 70}));
    EXPECT_TRUE(ringAt(canvas, 0, 0, r + 0.15, white, {-20, 10, 25, 50, 70}));
    EXPECT_FALSE(colourNear(canvas, 2.9, 2.9, wavefrontColour, 3));

    // The receiver's path from its start (11.32, 10) and the source's along the
    // axis, both over the grid; the magenta line of time 0 from (0, 0).
    const double receiverStart = st.Xn1(0).value() / s;
    EXPECT_NEAR(receiverStart, 11.3205, 1e-4);
    EXPECT_EQ(colourAt(canvas, (receiverStart + st.X1.value() / s) / 2, 10), receiverColour);
    EXPECT_EQ(colourAt(canvas, st.X2.value() / s / 2 + 0.5, 0), wavefrontColour);
    EXPECT_TRUE(colourNear(canvas, receiverStart * 0.45, 4.5, magenta));

    // Labels and markers of the starting points and of period 1.
    EXPECT_TRUE(textShownAt(canvas, receiverStart - 0.2, 10.9, "Xn1(0)= 56,6"));
    EXPECT_TRUE(textShownAt(canvas, receiverStart - 0.2, 11.9, "Tn1(0)= 0"));
    EXPECT_TRUE(textShownAt(canvas, -0.2, 0.9, "Xn2(1)= 0"));
    EXPECT_TRUE(textShownAt(canvas, -0.2, 1.9, "Tn2(1)= 0"));
    EXPECT_TRUE(ringAt(canvas, receiverStart, 10, 0.2, receiverColour, {90, 270}));
    EXPECT_TRUE(ringAt(canvas, 0, 0, 0.2, sourceMarkerColour, {90, 270}));

    // No completed period: no sine points, no records of earlier periods.
    EXPECT_TRUE(pixelsOf(canvas.image(), green).isEmpty());
}

TEST_F(Scene, FrameOfTheThirdPeriod)
{
    CanvasRun run;
    run.runToFrame(3, 100);
    ASSERT_TRUE(run.messages.empty());
    const ExperimentState& st = run.s;
    const DrawingSurface& canvas = run.canvas;
    const double s = 5, markerStep = st.markerStep.value();

    // Sine points of periods 1 and 2, none of period 3.
    const auto sinePoint = [&](int n) {
        return std::pair(n * markerStep / 2000 + st.Xn2(1).value() / s,
                         std::sin(n * markerStep * st.Nv0.value() / 2000 / 1.592));
    };
    for (int n : {900, 1100, 1400, 1500, 1700, 2400, 2600, 3500, 3700}) {
        const auto [x, y] = sinePoint(n);
        EXPECT_EQ(colourAt(canvas, x, y), green) << n;
    }
    for (int n : {4500, 5500}) {
        const auto [x, y] = sinePoint(n);
        EXPECT_FALSE(colourNear(canvas, x, y, green, 2)) << n;
    }

    // The source's period numbers in green circles on the axis, half a period
    // after each period's start: x = 5.3 and 15.3.
    for (int i : {1, 2}) {
        const double centre = 5.3 + 10 * (i - 1);
        EXPECT_TRUE(ringAt(canvas, centre, 0, 0.6, green, {60, 90, 120})) << i;
        EXPECT_TRUE(textShownAt(canvas, centre - 0.3, 0.3, numberText(i))) << i;
    }
    EXPECT_FALSE(colourNear(canvas, 25.3, 0.6, green, 2));

    // The receiver's numbers 2.3 units behind the reception points and 0.5 below.
    for (int i : {1, 2}) {
        const double x = st.Xk1(i - 1).value() / s - 2.3, y = st.Yk1(i - 1).value() / s - 0.5;
        EXPECT_TRUE(ringAt(canvas, x, y, 0.6, green, {60, 90, 120, 240, 300})) << i;
        EXPECT_TRUE(textShownAt(canvas, x - 0.3, y + 0.3, numberText(i - 1))) << i;
    }

    // The earlier periods' labels and markers; the lines of later periods
    // cross some labels.
    for (int i : {1, 2}) {
        const double xk2 = st.Xk2(i).value() / s, yk2 = st.Yk2(i).value() / s;
        EXPECT_TRUE(textShownAt(canvas, xk2 - 0.2, yk2 + 2.9, label("Xk2", i, st.Xk2(i)), 0.85))
            << i;
        const double xk1 = st.Xk1(i - 1).value() / s, yk1 = st.Yk1(i - 1).value() / s;
        EXPECT_TRUE(textShownAt(canvas, xk1 - 0.2, yk1 + 3.9, label("Tk1", i - 1, st.Tk1(i - 1))))
            << i;
        EXPECT_TRUE(ringAt(canvas, xk1, yk1, 0.2, receiverColour, {90, 270})) << i;
    }
    EXPECT_TRUE(textShownAt(canvas, 10 - 0.2, 0.9, "Xn2(2)= 50", 0.85));
    EXPECT_TRUE(textShownAt(canvas, 20 - 0.2, 0.9, "Xn2(3)= 100", 0.85));
    EXPECT_TRUE(textShownAt(canvas, 20 - 0.2, 1.9, "Tn2(3)= 10", 0.85));
    EXPECT_TRUE(ringAt(canvas, 10, 0, 0.2, sourceMarkerColour, {90, 270}));

    // Green from where wavefront 1 was received to where it left the source;
    // magenta between source and receiver at the moment Tn1(1).
    const double xk1 = st.Xk1(0).value() / s;
    EXPECT_TRUE(colourNear(canvas, xk1 * 0.65, 6.5, green));
    const double xn1 = st.Xn1(1).value() / s;
    EXPECT_TRUE(colourNear(canvas, 10 + (xn1 - 10) * 0.45, 4.5, magenta));
}

TEST_F(Scene, ThirdSourceNumberOnceThreePeriodsAreDone)
{
    CanvasRun run;
    run.runToFrame(4, 10);
    for (double centre : {5.3, 15.3, 25.3})
        EXPECT_TRUE(ringAt(run.canvas, centre, 0, 0.6, green, {60, 90, 120})) << centre;
}

TEST_F(Scene, SineCurveFromTheCacheIsTheCurveComputedAfresh)
{
    // The cache of a run's frames holds the curve of periods 1 and 2.
    CanvasRun run;
    run.runToFrame(3, 40);
    const ExperimentState base = *run.beforeLastFrame;
    CanvasRun earlier;
    earlier.runToFrame(2, 10);
    struct Case
    {
        const char* what;
        SineCurveCache cache;
        std::function<void(ExperimentState&)> change;
        QSize canvasSize;
    };
    const QSize full(canvasWidth, canvasHeight);
    const Case cases[] = {
        {"all periods remembered", run.layers.sineCurve(), {}, full},
        {"period 1 remembered, period 2 new", earlier.layers.sineCurve(), {}, full},
        {"nothing remembered", {}, {}, full},
        {"another scale", run.layers.sineCurve(), [](ExperimentState& st) { st.scale = 4; }, full},
        {"another source start", run.layers.sineCurve(), [](ExperimentState& st) { st.Xn2(1) = 3; },
         full},
        {"another frequency", run.layers.sineCurve(),
         [](ExperimentState& st) { st.Nv0 = st.Nv0 * 2; }, full},
        {"a smaller canvas", run.layers.sineCurve(), {}, QSize(400, 200)},
    };
    for (const Case& c : cases) {
        ExperimentState st = base;
        if (c.change) c.change(st);
        DrawingSurface grid(c.canvasSize.width(), c.canvasSize.height());
        DrawGrid(grid);
        const auto frame = [&](SineCurveCache* cache) {
            ExperimentState drawn = st;
            DrawingSurface canvas = grid;
            if (cache)
                DrawFrame(drawn, canvas, *cache);
            else
                DrawFrame(drawn, canvas);
            return canvas.image();
        };
        const QImage afresh = frame(nullptr);
        SineCurveCache cache = c.cache;
        EXPECT_EQ(frame(&cache), afresh) << c.what;
        EXPECT_FALSE(pixelsOf(afresh, green).isEmpty()) << c.what;
        // Drawn again from what it now remembers: the same picture.
        EXPECT_EQ(frame(&cache), afresh) << c.what;
    }
}

TEST_F(Scene, PathsRunFromTheStartingPointsToTheBodies)
{
    // Both bodies off the axis and moving up: the receiver from (4, 8) to
    // (24, 12), the source from (5, -2) to (25, 2), in canvas units.
    CanvasRun run;
    run.runToFrame(2, 10);
    ExperimentState st = *run.beforeLastFrame;
    st.Xn1(0) = 20, st.Yn1(0) = 40, st.X1 = 120, st.Y1 = 60;
    st.Xn2(0) = 25, st.Yn2(0) = -10, st.X2 = 125, st.Y2 = 10;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    struct Case
    {
        const char* what;
        double x, y;
        QRgb colour;
        bool drawn;
    };
    const Case cases[] = {
        {"receiver, middle", 14, 10, receiverColour, true},
        {"receiver, before its start", 2, 7.6, receiverColour, false},
        {"receiver, beyond its end", 26, 12.4, receiverColour, false},
        {"source, middle", 15, 0, wavefrontColour, true},
        {"source, before its start", 3, -2.4, wavefrontColour, false},
        {"source, beyond its end", 27, 2.4, wavefrontColour, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(colourNear(canvas, c.x, c.y, c.colour), c.drawn) << c.what;
}

TEST_F(Scene, StartMarkersStandAtTheStartingPoints)
{
    // Records of period 1 moved well away from the starting points, so that a
    // marker drawn from them would stand elsewhere.
    CanvasRun run;
    run.runToFrame(2, 10);
    ExperimentState st = *run.beforeLastFrame;
    st.Xn1(1) = st.Xn1(1) + 20, st.Yn1(1) = st.Yn1(1) + 20;
    st.Xn2(1) = st.Xn2(1) + 15, st.Yn2(1) = st.Yn2(1) - 15;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    const double xn1 = st.Xn1(0).value() / 5, yn1 = st.Yn1(0).value() / 5;
    EXPECT_TRUE(ringAt(canvas, xn1, yn1, 0.2, receiverColour, {90, 270}));
    EXPECT_TRUE(ringAt(canvas, st.Xn2(0).value() / 5, st.Yn2(0).value() / 5, 0.2,
                       sourceMarkerColour, {90, 270}));
}

TEST_F(Scene, SineCurveHasTwoThousandPointsForEachCompletedPeriod)
{
    // The curve is exactly points 1 to 2000 (k - 1) along
    // x = n · markerStep / 2000 + Xn2(1) / scale, those inside the canvas.
    CanvasRun run;
    run.runToFrame(3, 10);
    struct Case
    {
        const char* what;
        double markerStep, Nv0;
        std::int32_t k;
        int least; // pixels at least
    };
    const Case cases[] = {
        // Points 0.1 units apart, so that each has a pixel of its own; a
        // frequency not 1, so that the curve shows whether it multiplies or
        // divides.
        {"two periods, points apart", 200, 3, 3, 300},
        // Point 2000 at x = 40 exactly: pixel column 779, just past the right
        // edge, which no point may wrap around onto the next row.
        {"one period up to the right edge", 40, 1, 2, 300},
    };
    for (const Case& c : cases) {
        ExperimentState st = *run.beforeLastFrame;
        st.markerStep = c.markerStep;
        st.Nv0 = c.Nv0;
        st.k = c.k;
        DrawingSurface blank(canvasWidth, canvasHeight);
        blank.SetScale(-1, 14, 40, -4);
        QSet<QPoint> expected;
        for (int n = 1; n <= 2000 * (c.k - 1); ++n) {
            const Real step = Real(n) * st.markerStep;
            const QPoint p = blank.pixelOf(step / 2000 + st.Xn2(1) / st.scale,
                                           sin(step * st.Nv0 / 2000 / 1.592));
            if (inside(blank.image(), p)) expected.insert(p);
        }
        ASSERT_GT(expected.size(), c.least) << c.what;
        SineCurveCache cache;
        cache.draw(st, blank);
        const QList<QPoint> drawn = pixelsOf(blank.image(), green);
        EXPECT_EQ(QSet<QPoint>(drawn.begin(), drawn.end()), expected) << c.what;
    }
}

TEST_F(Scene, FirstFrameOfAPeriodErasesNothing)
{
    CanvasRun run;
    QImage before;
    run.beforeFrame = [&before](const CanvasRun& r) {
        if (r.s.k == 2 && r.framesInPeriod == 1) before = r.canvas.image();
    };
    run.runToFrame(2, 1);
    EXPECT_EQ(run.beforeLastFrame->RwPrev, 0);
    ASSERT_FALSE(before.isNull());
    // The frame draws the grid and more over old traces, but no new trace.
    for (const QPoint& p : pixelsOf(run.canvas.image(), eraseColour))
        ASSERT_EQ(before.pixel(p), eraseColour) << p.x() << "," << p.y();
}

TEST_F(Scene, WavefrontIsDrawnOnlyOnceTheSourceHasReachedItsStart)
{
    CanvasRun run;
    run.runToFrame(2, 50);
    struct Case
    {
        std::int16_t sgnVX2;
        double sourceAhead; // X2 - Xn2(k), in metres
        bool drawn;
    };
    const Case cases[] = {{1, -5, false}, {1, 0, true},  {1, 5, true},
                          {-1, 5, false}, {-1, 0, true}, {-1, -5, true}};
    for (const Case& c : cases) {
        ExperimentState st = *run.beforeLastFrame;
        st.sgnVX2 = c.sgnVX2;
        st.X2 = st.Xn2(2) + c.sourceAhead;
        st.Rw = 30;
        st.RwPrev = 20;
        DrawingSurface canvas = gridCanvas();
        DrawFrame(st, canvas);
        EXPECT_EQ(st.RwPrev, c.drawn ? 30 : 20) << c.sgnVX2 << " " << c.sourceAhead;
        const double x = st.Xn2(2).value() / 5;
        EXPECT_EQ(ringAt(canvas, x, 0, 6, wavefrontColour, {35, 145, 215, 325}), c.drawn);
        EXPECT_EQ(ringAt(canvas, x, 0, 4, eraseColour, {35, 145, 215, 325}), c.drawn);
        // The second erase circle, 0.04 units inside the first: most of its own
        // pixels (those of neither the first circle nor the grid) are erased.
        const double share =
            shareOfColour(canvas, ringPixels(x, 0, 4 - 0.04) - ringPixels(x, 0, 4), eraseColour);
        EXPECT_EQ(share > 0.9, c.drawn) << share;
    }

    // A previous wavefront of half a unit has its second circle too (the lines
    // and markers about the source's start cross more of so small a ring).
    ExperimentState st = *run.beforeLastFrame;
    st.RwPrev = 2.5;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    const double x = st.Xn2(2).value() / 5;
    const QSet<QPoint> inner = ringPixels(x, 0, 0.5 - 0.04) - ringPixels(x, 0, 0.5);
    EXPECT_GT(shareOfColour(canvas, inner, eraseColour), 0.75);
}

TEST_F(Scene, LabelValuesAreCutToTenths)
{
    CanvasRun run;
    run.runToFrame(1, 10);
    ExperimentState st = *run.beforeLastFrame;
    st.Xn1(0) = 12.99;
    st.Yn1(0) = 50;
    st.Tn1(0) = -12.345;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    const double x = 12.99 / 5 - 0.2;
    EXPECT_TRUE(textShownAt(canvas, x, 10.9, "Xn1(0)= 12,9"));
    EXPECT_FALSE(textShownAt(canvas, x, 10.9, "Xn1(0)= 13"));
    EXPECT_TRUE(textShownAt(canvas, x, 11.9, "Tn1(0)= -12,3"));
}

TEST_F(Scene, ReceiverNumbersStandAheadWhenItMovesLeft)
{
    CanvasRun run;
    run.runToFrame(2, 10);
    ExperimentState st = *run.beforeLastFrame;
    st.sgnVX1 = -1;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    const double x = st.Xk1(0).value() / 5 + 2.3, y = st.Yk1(0).value() / 5 - 0.5;
    EXPECT_TRUE(ringAt(canvas, x, y, 0.6, green, {60, 90, 120}));
    EXPECT_TRUE(textShownAt(canvas, x - 0.3, y + 0.3, numberText(0)));
    EXPECT_FALSE(ringAt(canvas, x - 4.6, y, 0.6, green, {60, 90, 120}));
}

TEST_F(Scene, ReceptionPointOfTheSourceHiddenUntilTheSourceHasReachedIt)
{
    CanvasRun run;
    run.runToFrame(3, 10);
    struct Case
    {
        const char* what;
        std::int16_t sgnVX2;
        double sourceAhead; // X2 - Xk2(2), in metres
        bool shown;
    };
    const Case cases[] = {
        {"short of it", 1, -1, false},
        {"at it", 1, 0, true},
        {"past it", 1, 1, true},
        {"moving left, short of it", -1, 1, false},
        {"moving left, at it", -1, 0, true},
        {"at rest", 0, -1, true},
    };
    for (const Case& c : cases) {
        ExperimentState st = *run.beforeLastFrame;
        st.sgnVX2 = c.sgnVX2;
        st.X2 = st.Xk2(2) + c.sourceAhead;
        DrawingSurface canvas = gridCanvas();
        DrawFrame(st, canvas);
        const bool shown =
            textShownAt(canvas, st.Xk2(2).value() / 5 - 0.2, st.Yk2(2).value() / 5 + 2.9,
                        label("Xk2", 2, st.Xk2(2)), 0.85);
        EXPECT_EQ(shown, c.shown) << c.what;
    }
}

TEST_F(Scene, FrameWritesOnlyRwPrevAndMarkerStep)
{
    CanvasRun run;
    run.runToFrame(3, 40);
    ExperimentState st = *run.beforeLastFrame;
    st.RwPrev = 1, st.markerStep = 2;
    ExperimentState drawn = st;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(drawn, canvas);
    EXPECT_EQ(drawn.RwPrev, st.Rw);
    EXPECT_EQ(drawn.markerStep, st.Tc * st.VX2 / st.scale);
    drawn.RwPrev = st.RwPrev, drawn.markerStep = st.markerStep;

    const PeriodTable ExperimentState::*tables[] = {
        &ExperimentState::Tn1, &ExperimentState::Tk1, &ExperimentState::Tn2, &ExperimentState::Xn1,
        &ExperimentState::Yn1, &ExperimentState::Xk1, &ExperimentState::Yk1, &ExperimentState::Xn2,
        &ExperimentState::Yn2, &ExperimentState::Xk2, &ExperimentState::Yk2, &ExperimentState::Q,
        &ExperimentState::Qn1, &ExperimentState::Qn2, &ExperimentState::dT,  &ExperimentState::v1n,
        &ExperimentState::v1k, &ExperimentState::v1};
    for (auto table : tables)
        for (int i = 0; i < PeriodTable::size; ++i)
            EXPECT_EQ((drawn.*table)(i), (st.*table)(i));
    const Real ExperimentState::*reals[] = {
        &ExperimentState::X1,         &ExperimentState::Y1,  &ExperimentState::X2,
        &ExperimentState::Y2,         &ExperimentState::VX1, &ExperimentState::VY1,
        &ExperimentState::VX2,        &ExperimentState::VY2, &ExperimentState::V1,
        &ExperimentState::V2,         &ExperimentState::dt,  &ExperimentState::scale,
        &ExperimentState::Vs,         &ExperimentState::v0,  &ExperimentState::R0,
        &ExperimentState::Tc,         &ExperimentState::Nv0, &ExperimentState::QV1,
        &ExperimentState::QV2,        &ExperimentState::t,   &ExperimentState::tPrev,
        &ExperimentState::tGap,       &ExperimentState::dx,  &ExperimentState::dy,
        &ExperimentState::R,          &ExperimentState::Rw,  &ExperimentState::RwPrev,
        &ExperimentState::markerStep, &ExperimentState::Pi,  &ExperimentState::degPerRad,
        &ExperimentState::roundFactor};
    for (auto field : reals)
        EXPECT_EQ(drawn.*field, st.*field);
    EXPECT_EQ(drawn.k, st.k);
    EXPECT_EQ(drawn.NC0, st.NC0);
    EXPECT_EQ(drawn.stepCount, st.stepCount);
    EXPECT_EQ(drawn.arrived, st.arrived);
    EXPECT_EQ(drawn.stopRequested, st.stopRequested);
    EXPECT_EQ(drawn.answer, st.answer);
    EXPECT_EQ(drawn.sgnVX1, st.sgnVX1);
    EXPECT_EQ(drawn.sgnVX2, st.sgnVX2);
    EXPECT_EQ(drawn.sgnVY2, st.sgnVY2);
}

TEST_F(Scene, ScaleZeroFailsAtTheFirstFrame)
{
    CanvasRun run;
    run.inputs[InputBox::Text19] = "0";
    run.start();
    EXPECT_EQ(run.frames, 1);
    EXPECT_EQ(run.messagePrompts(), QStringList{messages::computing()});
    EXPECT_EQ(run.canvas.image(), gridCanvas().image());

    // Before any experiment the state is all zero, the scale too.
    ExperimentState zero;
    zero.setConstants();
    DrawingSurface canvas = gridCanvas();
    EXPECT_THROW(DrawFrame(zero, canvas), Failure);
}

TEST_F(Scene, ExtremeValuesFailOrClipWithoutHanging)
{
    CanvasRun run;
    run.runToFrame(3, 50);
    const ExperimentState base = *run.beforeLastFrame;
    struct Case
    {
        const char* what;
        std::function<void(ExperimentState&)> change;
        bool fails;
    };
    const Case cases[] = {
        {"scale 1E-300", [](ExperimentState& st) { st.scale = 1e-300; }, true},
        {"coordinates 1E+300", [](ExperimentState& st) { st.X1 = 1e300; }, true},
        {"wavefront beyond 32-bit pixels", [](ExperimentState& st) { st.Rw = 1e12; }, true},
        {"wavefront around the whole canvas", [](ExperimentState& st) { st.Rw = 4e8; }, false},
        {"previous wavefront around the canvas", [](ExperimentState& st) { st.RwPrev = 4e8; },
         false},
        {"receiver far to the right", [](ExperimentState& st) { st.X1 = 1e8; }, false},
        {"receiver far up and left", [](ExperimentState& st) { st.X1 = -1e8, st.Y1 = 1e8; }, false},
        {"source racing away", [](ExperimentState& st) { st.VX2 = 4e5; }, false},
        {"negative scale, the picture mirrored", [](ExperimentState& st) { st.scale = -5; }, false},
    };
    for (const Case& c : cases) {
        ExperimentState st = base;
        c.change(st);
        DrawingSurface canvas = gridCanvas();
        if (c.fails)
            EXPECT_THROW(DrawFrame(st, canvas), Failure) << c.what;
        else
            EXPECT_NO_THROW(DrawFrame(st, canvas)) << c.what;
        EXPECT_EQ(canvas.width(), canvasWidth);
        EXPECT_EQ(canvas.height(), canvasHeight);
    }

    // A wavefront around the whole canvas leaves no outline on it.
    ExperimentState st = base;
    st.Rw = 4e8;
    DrawingSurface canvas = gridCanvas();
    DrawFrame(st, canvas);
    EXPECT_FALSE(ringAt(canvas, 20, 0, st.RwPrev.value() / 5, wavefrontColour, {90}));
}

} // namespace
