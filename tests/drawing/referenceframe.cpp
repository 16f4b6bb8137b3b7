#include "tests/drawing/referenceframe.h"

#include "engine/numbertext.h"

namespace ondixtest {

using namespace ondix;

namespace {

constexpr QRgb gridColour = qRgb(200, 200, 200);
constexpr QRgb axisColour = qRgb(1, 0, 0); // near black, not black
// Near white, not the background: every erased wavefront leaves a faint trace.
constexpr QRgb eraseColour = qRgb(250, 250, 250);
constexpr QRgb wavefrontColour = qRgb(255, 0, 0);
constexpr QRgb sourcePathColour = qRgb(255, 0, 0);
constexpr QRgb receiverColour = qRgb(0, 0, 250);
constexpr QRgb sourceMarkerColour = qRgb(250, 0, 0);
constexpr QRgb sameMomentColour = qRgb(255, 0, 255);
constexpr QRgb greenColour = qRgb(0, 250, 0);

QString indexed(const char* name, std::int32_t i)
{
    return QLatin1String(name) + QLatin1Char('(') + integerText(i) + QStringLiteral(")= ");
}

// Label L at (X, Y) with offset d: its top-left corner 0.2 units left of the
// point and d units above it.
void printLabel(DrawingSurface& Picture1, Real s, Real X, Real Y, Real d, const QString& name,
                Real value)
{
    Picture1.CurrentX = X / s - 0.2;
    Picture1.CurrentY = Y / s + d;
    Picture1.PrintText(name + tenthsText(value));
}

void drawMarker(DrawingSurface& Picture1, Real s, Real X, Real Y, QRgb colour)
{
    Picture1.DrawCircle(X / s, Y / s, 0.2, colour);
}

// The current wavefront, unless the source has not yet reached the point it
// leaves from. The previous frame's circle is erased first, by two circles a
// little apart, so that no red pixel of it stays.
void drawWavefront(ExperimentState& st, DrawingSurface& Picture1)
{
    const Real s = st.scale;
    const std::int32_t k = st.k;
    if (Real(st.sgnVX2) * st.Xn2(k) > Real(st.sgnVX2) * st.X2) return;
    const Real x = st.Xn2(k) / s, y = st.Yn2(k) / s;
    Picture1.DrawCircle(x, y, st.RwPrev / s, eraseColour);
    if (st.RwPrev / s - 0.04 > 0) Picture1.DrawCircle(x, y, st.RwPrev / s - 0.04, eraseColour);
    st.RwPrev = st.Rw;
    Picture1.DrawCircle(x, y, st.Rw / s, wavefrontColour);
}

// The receiver's and the source's paths from their starting points.
void drawPaths(const ExperimentState& st, DrawingSurface& Picture1)
{
    const Real s = st.scale;
    Picture1.DrawLine(st.Xn1(0) / s, st.Yn1(0) / s, st.X1 / s, st.Y1 / s, receiverColour);
    Picture1.DrawLine(st.Xn2(0) / s, st.Yn2(0) / s, st.X2 / s, st.Y2 / s, sourcePathColour);
}

// The labels and markers of the starting points and of the current period.
void drawStartAndCurrent(const ExperimentState& st, DrawingSurface& Picture1)
{
    const Real s = st.scale;
    const std::int32_t k = st.k;
    printLabel(Picture1, s, st.Xn1(0), st.Yn1(0), 0.9, QStringLiteral("Xn1(0)= "), st.Xn1(0));
    drawMarker(Picture1, s, st.Xn1(0), st.Yn1(0), receiverColour);
    printLabel(Picture1, s, st.Xn1(0), st.Yn1(0), 1.9, QStringLiteral("Tn1(0)= "), st.Tn1(0));
    // Index 0 of the source's tables holds the values of index 1.
    printLabel(Picture1, s, st.Xn2(0), st.Yn2(0), 0.9, indexed("Xn2", 1), st.Xn2(0));
    printLabel(Picture1, s, st.Xn2(0), st.Yn2(0), 1.9, indexed("Tn2", 1), st.Tn2(0));
    drawMarker(Picture1, s, st.Xn2(0), st.Yn2(0), sourceMarkerColour);
    printLabel(Picture1, s, st.Xn2(k), st.Yn2(k), 0.9, indexed("Xn2", k), st.Xn2(k));
    printLabel(Picture1, s, st.Xn2(k), st.Yn2(k), 1.9, indexed("Tn2", k), st.Tn2(k));
    drawMarker(Picture1, s, st.Xn2(k), st.Yn2(k), sourceMarkerColour);
}

// The records of the earlier period i: labels, markers, period numbers and
// the lines of its emission and reception.
void drawEarlierPeriod(const ExperimentState& st, DrawingSurface& Picture1, std::int32_t i)
{
    const Real s = st.scale, markerStep = st.markerStep;
    const std::int32_t before = checkedSub(i, 1), after = checkedAdd(i, 1);

    printLabel(Picture1, s, st.Xn2(i), st.Yn2(i), 0.9, indexed("Xn2", i), st.Xn2(i));
    printLabel(Picture1, s, st.Xn2(i), st.Yn2(i), 1.9, indexed("Tn2", i), st.Tn2(i));
    drawMarker(Picture1, s, st.Xn2(i), st.Yn2(i), sourceMarkerColour);

    // The source's period number on the axis, half a period along from where
    // period i begins on the schedule, inside its green circle.
    const Real numberX = st.Xn2(1) / s + markerStep / 2 + Real(before) * markerStep;
    Picture1.CurrentX = numberX;
    Picture1.CurrentY = 0.3;
    Picture1.PrintNumber(i);
    Picture1.DrawCircle(numberX + 0.3, 0, 0.6, greenColour);

    // Hidden while the source has not yet reached the point along X.
    if (Real(st.sgnVX2) * st.X2 >= Real(st.sgnVX2) * st.Xk2(i)) {
        printLabel(Picture1, s, st.Xk2(i), st.Yk2(i), 2.9, indexed("Xk2", i), st.Xk2(i));
        drawMarker(Picture1, s, st.Xk2(i), st.Yk2(i), sourceMarkerColour);
    }

    printLabel(Picture1, s, st.Xn1(i), st.Yn1(i), 0.9, indexed("Xn1", i), st.Xn1(i));
    drawMarker(Picture1, s, st.Xn1(i), st.Yn1(i), receiverColour);
    printLabel(Picture1, s, st.Xn1(i), st.Yn1(i), 1.9, indexed("Tn1", i), st.Tn1(i));
    printLabel(Picture1, s, st.Xk1(before), st.Yk1(before), 2.9, indexed("Xk1", before),
               st.Xk1(before));
    printLabel(Picture1, s, st.Xk1(before), st.Yk1(before), 3.9, indexed("Tk1", before),
               st.Tk1(before));
    drawMarker(Picture1, s, st.Xk1(before), st.Yk1(before), receiverColour);

    Picture1.DrawLine(st.Xk1(before) / s, st.Yk1(before) / s, st.Xn2(i) / s, st.Yn2(i) / s,
                      greenColour);
    Picture1.DrawLine(st.Xn2(after) / s, st.Yn2(after) / s, st.Xn1(i) / s, st.Yn1(i) / s,
                      sameMomentColour);

    // The receiver's period number, 2.3 units behind the reception point along
    // X and 0.5 below it, inside its green circle.
    const Real sgnVX1 = Real(st.sgnVX1);
    Picture1.CurrentX = st.Xk1(before) / s - 2.3 * sgnVX1 - 0.3;
    Picture1.CurrentY = st.Yk1(before) / s - 0.2;
    Picture1.PrintNumber(before);
    Picture1.DrawCircle(st.Xk1(before) / s - 2.3 * sgnVX1, st.Yk1(before) / s - 0.5, 0.6,
                        greenColour);
}

} // namespace

void referenceDrawGrid(DrawingSurface& Picture1)
{
    Picture1.SetScale(-1, 14, 40, -4);
    // Each line and number once: lines first, so that every y number lies
    // over the line at its height, and the axis last.
    for (int j = -3; j <= 14; ++j)
        Picture1.DrawLine(-3, j, 40, j, gridColour);
    for (int i = 0; i <= 40; ++i)
        Picture1.DrawLine(i, -3, i, 14, gridColour);
    for (int i = 0; i <= 40; ++i) {
        Picture1.CurrentX = Real(i) - 0.3;
        Picture1.CurrentY = -3.3;
        Picture1.PrintNumber(i);
    }
    for (int j = -3; j <= 14; ++j) {
        Picture1.CurrentX = -1;
        Picture1.CurrentY = Real(j) + 0.5;
        Picture1.PrintNumber(j);
    }
    Picture1.DrawLine(0, 0, 40, 0, axisColour);
}

void referenceDrawFrame(ExperimentState& st, DrawingSurface& Picture1, SineCurveCache& sineCurve)
{
    const Real s = st.scale;
    drawWavefront(st, Picture1);
    referenceDrawGrid(Picture1);
    drawPaths(st, Picture1);
    Picture1.DrawLine(st.Xn2(1) / s, st.Yn2(1) / s, st.Xn1(0) / s, st.Yn1(0) / s, sameMomentColour);
    // The canvas distance the source covers along X in one conditional period.
    st.markerStep = st.Tc * st.VX2 / s;
    sineCurve.draw(st, Picture1);
    // The paths again, over the sine points.
    drawPaths(st, Picture1);
    drawStartAndCurrent(st, Picture1);
    const std::int32_t last = checkedSub(st.k, 1);
    for (std::int32_t i = 1; i <= last; ++i)
        drawEarlierPeriod(st, Picture1, i);
}

} // namespace ondixtest
