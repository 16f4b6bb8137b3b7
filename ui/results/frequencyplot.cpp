/*
 * Turns the values of the periods into curves and paints them as two panels above a shared period
 * axis: frequencies on top, relative differences in percent below. setPeriods reduces its input to
 * point lists with plotSeries, keeps them and asks for a repaint. The screen, the PNG and the SVG
 * all go through FrequencyPlot::paint, which builds a short-lived Painter over the kept state, so
 * they share one drawing. Inside Painter, layOut has to come first: it sets the rectangles and
 * axes by which the legends, panels and curves turn values into pixels.
 */
#include "ui/results/frequencyplot.h"

#include "engine/numbertext.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>
#include <limits>

namespace ondix {

// The check boxes count for ShockWave alone, the one mode that leaves the switch by break. With
// both set, check2 wins, being tested first.
QString formulaCaption(FormulaChoice formula)
{
    switch (formula.mode) {
    case FormulaMode::Retarded:
        return QCoreApplication::translate("ondix::FrequencyPlot", "Кварена");
    case FormulaMode::Lorentz:
        return QCoreApplication::translate("ondix::FrequencyPlot", "Лоренца");
    case FormulaMode::ShockWave:
        break;
    }
    if (formula.check2) return QCoreApplication::translate("ondix::FrequencyPlot", "Фрелана +К");
    if (formula.check3) return QCoreApplication::translate("ondix::FrequencyPlot", "Фрелана +Л");
    return QCoreApplication::translate("ondix::FrequencyPlot", "Фрелана");
}

PlotSeries plotSeries(const std::vector<PeriodValues>& periods,
                      const std::vector<PeriodValues>& exact)
{
    using Step = PeriodValues::Step;
    // Each point is (period number, value), so a period without a value leaves the others at their
    // places on the axis.
    PlotSeries s;
    // The exact periods of those shown.
    for (std::size_t k = 0; k < exact.size() && k < periods.size(); ++k) {
        const PeriodValues& p = exact[k];
        // The exact curve ends at the first period without v, while the loop over the shown
        // periods below skips gaps and goes on.
        if (!p.has(Step::v)) break;
        const double i = p.i, v = p.v.value();
        s.exact.append({i, v});
        // The point for v is already stored here, so the exact curve can be one point longer than
        // its difference curve.
        if (!p.has(Step::v1)) break;
        const double percent = (p.v1.value() - v) / v * 100;
        // The quotient is formed before v is tested, and a zero v leaves it unused. The finite
        // test also drops an overflow from a tiny v: one infinite point would ruin the range
        // valueAxis finds for the whole panel.
        if (v != 0 && std::isfinite(percent)) s.exactDifference.append({i, percent});
    }
    for (const PeriodValues& p : periods) {
        const double i = p.i;
        if (p.has(Step::v)) s.observed.append({i, p.v.value()});
        if (p.has(Step::v1n)) s.start.append({i, p.v1n.value()});
        if (p.has(Step::v1k)) s.end.append({i, p.v1k.value()});
        if (!p.has(Step::v1)) continue;
        s.computed.append({i, p.v1.value()});
        // A relative difference needs an observed frequency other than zero.
        const double v = p.v.value();
        // In percent of the observed value: v = 50 and v1 = 51 give (51 − 50) / 50 × 100 = 2.
        const double percent = (p.v1.value() - v) / v * 100;
        if (v != 0 && std::isfinite(percent)) s.difference.append({i, percent});
    }
    return s;
}

namespace {

const QColor observedColour(0, 84, 180);
const QColor computedColour(214, 80, 0);
// The alpha of 70 out of 255 lets the grid, painted before the band, show through.
const QColor bandColour(240, 150, 40, 70);
const QColor bandEdgeColour(240, 150, 40);
const QColor differenceColour(120, 40, 150);
const QColor exactColour(20, 20, 20);
const QColor exactDifferenceColour(0, 140, 70);
const QColor gridColour(224, 224, 224);
const QColor frameColour(150, 150, 150);

// A step of 1, 2 or 5 times a power of ten that cuts the span into about
// `count` parts; 0 when the span gives none.
double niceStep(double span, int count)
{
    const double raw = span / count;
    // Written as a negation so that NaN is refused along with zero and negative spans.
    if (!(raw > 0) || !std::isfinite(raw)) return 0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double norm = raw / magnitude;
    // A span of 23 in 6 parts gives raw 3.83, magnitude 1 and norm 3.83, hence a step of 5. A span
    // of 48 gives raw 8, and the factor 10 moves on to the next power of ten.
    const double factor = norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10;
    return factor * magnitude;
}

// A value axis: the values low..high onto the pixels from `bottom` up to `top`.
struct Axis
{
    // An axis without values keeps this range of 0 to 1, so pixel() has a span to divide by.
    double low = 0, high = 1;
    double bottom = 1, top = 0;

    // Pixels grow downwards, so top − bottom is negative: with values 0..10 on bottom 200 and top
    // 100, the value 5 lands on 150. Needs high different from low.
    double pixel(double v) const { return bottom + (v - low) / (high - low) * (top - bottom); }
    QList<double> ticks(int count) const
    {
        QList<double> t;
        const double step = niceStep(high - low, count);
        if (step == 0) return t;
        // Ticks are whole multiples of the step, not a running sum, so rounding errors do not add
        // up: −0.8..10.8 in 6 parts has step 2 and gives 0, 2, … 10. The cap of 50 also ends the
        // loop when k is so large that adding 1 no longer changes it.
        for (double k = std::ceil(low / step); k * step <= high && t.size() < 50; ++k)
            t.append(k * step);
        return t;
    }
};

// The values' range with a margin; with `zero`, the range reaches 0.
Axis valueAxis(std::initializer_list<const QList<QPointF>*> curves, bool zero)
{
    // The range starts reversed, low at +infinity and high at −infinity, so that the first point
    // sets both ends and a lack of points can be told below.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (const QList<QPointF>* curve : curves)
        for (const QPointF& p : *curve)
            low = std::min(low, p.y()), high = std::max(high, p.y());
    // With zero asked for, a lack of points becomes the range 0..0, which the margin of 1 widens
    // to −1..1; the early return below is then not taken.
    if (zero) low = std::min(low, 0.0), high = std::max(high, 0.0);
    Axis a;
    if (!(low <= high)) return a;
    // Values 49..51 get 8% of their span, 0.16, on each side. Equal values have no span to take a
    // share of: all 50 gives 47.5..52.5, and all 0 gives −1..1. Without this the axis would have
    // no height and pixel() would divide by zero.
    const double margin = high > low ? (high - low) * 0.08 : (low == 0 ? 1 : std::abs(low) * 0.05);
    a.low = low - margin, a.high = high + margin;
    // Near the limits of double the margin can overflow; the bare range is used then.
    if (!std::isfinite(a.high - a.low)) a.low = low, a.high = high;
    return a;
}

QString tickText(double v, double step)
{
    // Rounded to the step, so that 3 × 0.1 reads 0,3.
    const double r = step > 0 ? std::round(v / step) * step : v;
    // A negative zero or a rounding residue far below one step becomes plain zero.
    return numberText(Real(std::abs(r) < step * 1e-9 ? 0.0 : r));
}

// The period axis: periods first..last with half a period to spare each side.
struct PeriodAxis
{
    double first = 0.5, last = 1.5;
    double left = 0, right = 1;

    // With ten periods the axis runs from 0.5 to 10.5; on pixels 100..1100 period 1 lands on 150,
    // half a period's width from the edge.
    double pixel(double i) const { return left + (i - first) / (last - first) * (right - left); }
    QList<int> ticks(int count) const
    {
        // Periods are whole numbers, so the step is a whole number of at least 1. Five periods in
        // 12 parts give 0.5, rounded to 1, and each is labelled; a hundred give 10, so the labels
        // are 10, 20, … 100.
        const double step = std::max(1.0, std::round(niceStep(last - first, count)));
        QList<int> t;
        for (double i = std::ceil(first / step) * step; i <= last; i += step)
            if (i >= 1) t.append(int(i));
        return t;
    }
};

// Draws one picture. It holds references to the painter and the series, so both must outlive it
// and the series must not change meanwhile.
class Painter
{
public:
    // The metrics are taken from the painter's font here, so the font has to be set before this
    // object is made. The engine type decides between shapes (SVG) and the cheaper pixel methods.
    Painter(QPainter& p, const QRectF& area, const PlotSeries& s, FormulaChoice formula,
            int lastPeriod)
        : p_(p), area_(area), s_(s), formula_(formula), fm_(p.font()), lastPeriod_(lastPeriod),
          vector_(p.paintEngine() && p.paintEngine()->type() == QPaintEngine::SVG)
    {
    }

    void paint()
    {
        // Covers the whole area even when there is nothing to plot: the widget is marked opaque,
        // so Qt does not clear it beforehand.
        p_.fillRect(area_, Qt::white);
        // Straight lines and fills are drawn crisp, without antialiasing, which
        // costs more than all the rest: only the curves and the markers are smoothed.
        p_.setRenderHint(QPainter::Antialiasing, false);
        if (lastPeriod_ < 1) {
            p_.setPen(Qt::darkGray);
            p_.drawText(area_, Qt::AlignCenter,
                        QCoreApplication::translate("ondix::FrequencyPlot",
                                                    "Нет периодов с законченным приемом"));
            return;
        }
        // The order matters: the layout feeds everything after it, and the panels with their grids
        // go before the curves, which would otherwise lie under the grid lines.
        layOut();
        legend();
        panel(top_, frequency_, QCoreApplication::translate("ondix::FrequencyPlot", "частота, Гц"),
              false);
        panel(bottom_, difference_, QStringLiteral("(v1 − v)/v, %"), true);
        frequencies();
        differences();
        if (!s_.exactDifference.isEmpty()) differenceLegend();
    }

private:
    void layOut()
    {
        const double line = fm_.height();
        const double legendHeight = line * 1.9;
        const double below = line * 2.6; // period labels and the axis title
        // Room for the lower panel's legend when it has the exact curve.
        const double gap = line * (s_.exactDifference.isEmpty() ? 1.2 : 1.9);
        const double plotTop = area_.top() + legendHeight;
        const double plotBottom = area_.bottom() - below;
        // The upper panel takes 64% of the height that the legend, the gap and the period labels
        // leave, the lower one the rest.
        const double upperShare = 0.64 * (plotBottom - plotTop - gap);

        // The value ranges come before the rectangles, since the left margin depends on the widest
        // tick label of both panels. Ticks need just the range, not the pixels.
        frequency_ = valueAxis({&s_.observed, &s_.computed, &s_.start, &s_.end, &s_.exact}, false);
        difference_ = valueAxis({&s_.difference, &s_.exactDifference}, true);
        double labels = 0;
        for (const Axis* a : {&frequency_, &difference_})
            for (double t : a->ticks(tickCount))
                labels = std::max(labels, fm_.horizontalAdvance(tickText(t, step(*a))));
        const double left = area_.left() + line * 1.6 + labels + 10;
        const double right = area_.right() - 16;

        // Frames on the pixel grid, so that their crisp lines fall on whole pixels.
        auto onGrid = [](double v) { return std::round(v) + 0.5; };
        top_ = QRectF(QPointF(onGrid(left), onGrid(plotTop)),
                      QPointF(onGrid(right), onGrid(plotTop + upperShare)));
        // Starts from the rounded bottom of the upper frame, so the gap is measured from where
        // that frame is really drawn.
        bottom_ = QRectF(QPointF(onGrid(left), onGrid(top_.bottom() + gap)),
                         QPointF(onGrid(right), onGrid(plotBottom)));
        // The pixel ends can be set once the frames are known; until then pixel() on these axes
        // gives no usable position.
        frequency_.bottom = top_.bottom(), frequency_.top = top_.top();
        difference_.bottom = bottom_.bottom(), difference_.top = bottom_.top();
        periods_.last = lastPeriod_ + 0.5;
        periods_.left = left, periods_.right = right;
    }

    // Uses the same count as the calls of ticks(), so labels are rounded to the very step the
    // ticks were made with.
    static double step(const Axis& a) { return niceStep(a.high - a.low, tickCount); }

    void legend()
    {
        double x = top_.left();
        const double y = area_.top() + fm_.height() * 0.95;
        // Draws one sample and its text, then moves x on: 32 pixels for the sample with its space,
        // the text's width, and 22 before the next entry. The entries stay on one line.
        auto entry = [&](const QString& text, auto sample) {
            sample(QRectF(x, y - 6, 26, 12));
            x += 32;
            p_.setPen(Qt::black);
            p_.drawText(QPointF(x, y + fm_.ascent() / 2 - 1), text);
            x += fm_.horizontalAdvance(text) + 22;
        };
        entry(QCoreApplication::translate("ondix::FrequencyPlot", "v — наблюдаемая частота"),
              [&](const QRectF& r) {
                  lineSample(r, observedColour, 1);
                  marker(r.center(), observedColour, false);
              });
        //: %1: the formula's name, as its option shows it.
        entry(QCoreApplication::translate("ondix::FrequencyPlot", "v1 — по формуле %1")
                  .arg(formulaCaption(formula_)),
              [&](const QRectF& r) {
                  lineSample(r, computedColour, 2.5);
                  // The same limit of 40 as in frequencies(), so the legend shows a square just
                  // when the curve has them.
                  if (lastPeriod_ <= 40) marker(r.center(), computedColour, true);
              });
        entry(QStringLiteral("v1n … v1k"), [&](const QRectF& r) { p_.fillRect(r, bandColour); });
        if (!s_.exact.isEmpty())
            entry(QCoreApplication::translate("ondix::FrequencyPlot",
                                              "v* — точная частота, без ошибки шага"),
                  [&](const QRectF& r) { lineSample(r, exactColour, 1, Qt::DashLine); });
    }

    // Over the lower panel: which curve is the formula's error and which holds
    // the step's as well.
    void differenceLegend()
    {
        double x = bottom_.left();
        // The baseline of the text, just above the lower frame, in the gap that layOut widens when
        // there is an exact difference curve.
        const double y = bottom_.top() - fm_.descent() - 3;
        const auto entry = [&](const QString& text, const QColor& colour, Qt::PenStyle style) {
            // Centres the sample on the text rather than on its baseline: with an ascent of 12 the
            // box starts 11 above y and its line runs 5 above it.
            lineSample(QRectF(x, y - fm_.ascent() / 2 - 5, 26, 12), colour, 1, style);
            x += 32;
            p_.setPen(Qt::black);
            p_.drawText(QPointF(x, y), text);
            x += fm_.horizontalAdvance(text) + 22;
        };
        entry(QCoreApplication::translate("ondix::FrequencyPlot",
                                          "(v1 − v)/v — ошибка формулы и шага"),
              differenceColour, Qt::SolidLine);
        entry(QCoreApplication::translate("ondix::FrequencyPlot", "(v1* − v*)/v* — ошибка формулы"),
              exactDifferenceColour, Qt::DashLine);
    }

    void lineSample(const QRectF& r, const QColor& colour, double width,
                    Qt::PenStyle style = Qt::SolidLine)
    {
        p_.setPen(QPen(colour, width, style));
        p_.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    }

    // Smaller beyond 50 periods, where markers stand closer. The last period is fixed for this
    // object, so a cached marker image never needs another size.
    double markerRadius() const { return lastPeriod_ > 50 ? 1.8 : 3; }

    // Takes the painter as an argument because it draws either on the picture itself or on a
    // marker's own small image. It leaves the pen, brush and smoothing changed; a caller that goes
    // on drawing must save them.
    void drawMarker(QPainter& p, const QPointF& at, const QColor& colour, bool square) const
    {
        const double r = markerRadius();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(colour, 1));
        p.setBrush(colour);
        // The circle gets 0.4 more radius so as not to look smaller: at r = 3 its fill is about 36
        // square pixels, as is that of the 6 by 6 square.
        if (square)
            p.drawRect(QRectF(at.x() - r, at.y() - r, 2 * r, 2 * r));
        else
            p.drawEllipse(at, r + 0.4, r + 0.4);
    }

    // On a picture, each marker is the same small image, drawn once; in an
    // SVG each is a shape of its own.
    void marker(const QPointF& at, const QColor& colour, bool square)
    {
        if (vector_) {
            p_.save();
            drawMarker(p_, at, colour, square);
            p_.restore();
            return;
        }
        const QImage& sprite = markerImage(colour, square);
        const double half = sprite.width() / 2.0;
        // Whole pixel positions keep the image sharp, at the price of moving a marker by up to
        // half a pixel.
        p_.drawImage(QPointF(std::round(at.x() - half), std::round(at.y() - half)), sprite);
    }

    // Keeps one image per shape and redraws it when the colour changes. The round one is therefore
    // drawn again when the lower panel follows the upper. The reference returned holds until the
    // next call for that shape with another colour.
    const QImage& markerImage(const QColor& colour, bool square)
    {
        Sprite& s = square ? squareSprite_ : roundSprite_;
        if (s.image.isNull() || s.colour != colour) {
            // Leaves room for the outline and the smoothed edge: 9 pixels for a radius of 3, and 7
            // for 1.8.
            const int size = int(std::ceil(2 * markerRadius() + 3));
            s.image = QImage(size, size, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds undefined pixels, so it is cleared before the shape is drawn.
            s.image.fill(Qt::transparent);
            QPainter p(&s.image);
            drawMarker(p, QPointF(size / 2.0, size / 2.0), colour, square);
            s.colour = colour;
        }
        return s.image;
    }

    // The frame, the grid, the value labels and, under the lower panel, the periods.
    void panel(const QRectF& r, const Axis& a, const QString& title, bool periodLabels)
    {
        p_.setPen(QPen(gridColour, 1));
        const double st = step(a);
        for (double t : a.ticks(tickCount)) {
            const double y = std::round(a.pixel(t)) + 0.5;
            // periodLabels also tells the lower panel, where the line at zero difference is drawn
            // darker than the grid.
            p_.setPen(QPen(std::abs(t) < st * 1e-9 && periodLabels ? frameColour : gridColour, 1));
            p_.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            p_.setPen(Qt::black);
            const QString text = tickText(t, st);
            p_.drawText(
                QPointF(r.left() - 6 - fm_.horizontalAdvance(text), y + fm_.ascent() / 2 - 1),
                text);
        }
        for (int i : periods_.ticks(periodTickCount)) {
            const double x = std::round(periods_.pixel(i)) + 0.5;
            p_.setPen(QPen(gridColour, 1));
            p_.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
            // The upper panel gets the vertical lines but no numbers, as the two panels share the
            // periods.
            if (!periodLabels) continue;
            p_.setPen(Qt::black);
            const QString text = integerText(i);
            p_.drawText(QPointF(x - fm_.horizontalAdvance(text) / 2, r.bottom() + fm_.ascent() + 4),
                        text);
        }
        // After the grid, so that the frame covers the ends of its lines.
        p_.setPen(QPen(frameColour, 1));
        p_.drawRect(r);
        p_.setPen(Qt::black);
        // The value's name along the left edge, read from below.
        p_.save();
        // The origin moves to the middle of the left edge and then turns, so text drawn along x
        // runs upwards; starting at minus half its width centres it on the panel.
        p_.translate(area_.left() + fm_.ascent() + 2, r.center().y());
        p_.rotate(-90);
        p_.drawText(QPointF(-fm_.horizontalAdvance(title) / 2, 0), title);
        p_.restore();
        if (periodLabels) {
            const QString name = QCoreApplication::translate("ondix::FrequencyPlot", "№ периода");
            p_.drawText(QPointF(r.center().x() - fm_.horizontalAdvance(name) / 2,
                                area_.bottom() - fm_.descent() - 2),
                        name);
        }
    }

    QPointF at(const QPointF& v, const Axis& a) const
    {
        return {periods_.pixel(v.x()), a.pixel(v.y())};
    }

    // A curve through the points, smoothed, drawn as separate segments with
    // round ends (a polyline with joins costs more to fill).
    void curve(const QList<QPointF>& points, const Axis& a, QPen pen)
    {
        // Neighbours in the list are joined even when a period between them has no value. Fewer
        // than two points draw nothing, so a single period shows through its marker alone.
        QList<QLineF> segments;
        for (qsizetype k = 1; k < points.size(); ++k)
            segments << QLineF(at(points[k - 1], a), at(points[k], a));
        pen.setCapStyle(Qt::RoundCap);
        p_.setPen(pen);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.drawLines(segments);
        // The rest of the drawing counts on smoothing being off, so it is switched back.
        p_.setRenderHint(QPainter::Antialiasing, false);
    }

    // A curve about 2.5 pixels wide: the segments three times side by side, a
    // thin smoothed line each, a tenth of the cost of one wide smoothed line.
    // In an SVG, one wide line.
    void wideCurve(const QList<QPointF>& points, const Axis& a, const QColor& colour)
    {
        if (vector_) {
            curve(points, a, QPen(colour, 2.5));
            return;
        }
        QList<QLineF> segments;
        for (qsizetype k = 1; k < points.size(); ++k) {
            const QLineF l(at(points[k - 1], a), at(points[k], a));
            const double length = l.length();
            // Two points on the same spot have no direction, and the next line would divide by
            // zero.
            if (length == 0) continue;
            // The vector across the segment, 0.75 long: dx = 30, dy = 40 has length 50 and gives
            // (−0.6, 0.45). Three lines one pixel wide at −0.75, 0 and 0.75 together cover 2.5
            // pixels.
            const QPointF across(-l.dy() / length * 0.75, l.dx() / length * 0.75);
            segments << l << l.translated(across) << l.translated(-across);
        }
        QPen pen(colour, 1);
        pen.setCapStyle(Qt::RoundCap);
        p_.setPen(pen);
        p_.setRenderHint(QPainter::Antialiasing);
        p_.drawLines(segments);
        p_.setRenderHint(QPainter::Antialiasing, false);
    }

    void markers(const QList<QPointF>& points, const Axis& a, const QColor& colour, bool square)
    {
        for (const QPointF& v : points)
            marker(at(v, a), colour, square);
    }

    void frequencies()
    {
        p_.save();
        // One pixel inside the frame, so that curves and markers do not paint over it. The restore
        // at the end lifts the clip for the other panel.
        p_.setClipRect(top_.adjusted(1, 1, -1, -1));
        // The band from v1n to v1k, over the periods that have both.
        const qsizetype both = std::min(s_.start.size(), s_.end.size());
        // One closed outline, forwards along the starts and back along the ends: with three
        // periods s0 s1 s2 e2 e1 e0.
        QPolygonF band;
        for (qsizetype k = 0; k < both; ++k)
            band << at(s_.start[k], frequency_);
        // The test lowers k before the body runs, so this goes from both − 1 down to 0 and does
        // nothing for an empty band.
        for (qsizetype k = both; k-- > 0;)
            band << at(s_.end[k], frequency_);
        // No outline here: the two curves that follow draw the edges in an opaque colour, without
        // the short sides that close the band.
        p_.setPen(Qt::NoPen);
        p_.setBrush(bandColour);
        p_.drawPolygon(band, Qt::WindingFill);
        p_.setBrush(Qt::NoBrush);
        curve(s_.start, frequency_, QPen(bandEdgeColour, 1));
        curve(s_.end, frequency_, QPen(bandEdgeColour, 1));
        // The formula's line under the observed one, which is thin, so that
        // both show where they agree.
        wideCurve(s_.computed, frequency_, computedColour);
        if (lastPeriod_ <= 40) markers(s_.computed, frequency_, computedColour, true);
        // The exact frequency under the observed one: where the step's error
        // is small, the observed line covers it but for its dashes.
        curve(s_.exact, frequency_, QPen(exactColour, 1, Qt::DashLine));
        curve(s_.observed, frequency_, QPen(observedColour, 1));
        markers(s_.observed, frequency_, observedColour, false);
        p_.restore();
    }

    void differences()
    {
        p_.save();
        p_.setClipRect(bottom_.adjusted(1, 1, -1, -1));
        curve(s_.difference, difference_, QPen(differenceColour, 1));
        markers(s_.difference, difference_, differenceColour, false);
        // Last, so the dashed line stays visible over the other curve and its markers.
        curve(s_.exactDifference, difference_, QPen(exactDifferenceColour, 1, Qt::DashLine));
        p_.restore();
    }

    // A target rather than a limit: niceStep rounds the step, so a panel may get a few more or
    // fewer ticks.
    static constexpr int tickCount = 6;
    static constexpr int periodTickCount = 12;

    QPainter& p_;
    const QRectF area_;
    const PlotSeries& s_;
    const FormulaChoice formula_;
    const QFontMetricsF fm_;
    const int lastPeriod_;
    const bool vector_;
    struct Sprite
    {
        QColor colour;
        QImage image;
    };
    Sprite roundSprite_, squareSprite_;
    QRectF top_, bottom_;
    Axis frequency_, difference_;
    PeriodAxis periods_;
};

} // namespace

FrequencyPlot::FrequencyPlot(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frequencyPlot"));
    // Spares Qt clearing the background before each paint, which holds as long as paint() fills
    // the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FrequencyPlot::setPeriods(const std::vector<PeriodValues>& periods, FormulaChoice formula,
                               const std::vector<PeriodValues>& exact)
{
    // Built before any member changes, so if it throws, the plot keeps its former curves, formula
    // and last period together.
    PlotSeries series = plotSeries(periods, exact);
    // The number of the last element, not the count, sets the end of the period axis, so the
    // periods must come in ascending order.
    const int last = periods.empty() ? 0 : periods.back().i;
    formula_ = formula;
    lastPeriod_ = last;
    series_ = std::move(series);
    update();
}

void FrequencyPlot::paint(QPainter& painter, const QRectF& area) const
{
    // Before the Painter is made, since it measures its text with the painter's font; a picture
    // written to a file thus uses the widget's font too.
    painter.setFont(font());
    Painter(painter, area, series_, formula_, lastPeriod_).paint();
}

void FrequencyPlot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, rect());
}

QSize FrequencyPlot::pictureSize() const
{
    // Each side is enlarged on its own: a widget of 1200 × 500 gives a picture of 1200 × 600.
    return size().expandedTo(QSize(960, 600));
}

bool FrequencyPlot::writePng(QIODevice& device) const
{
    QImage image(pictureSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, image.rect());
    // Painting has to end before the image is saved, so that all drawing has reached it.
    painter.end();
    return image.save(&device, "PNG");
}

bool FrequencyPlot::writeSvg(QIODevice& device) const
{
    const QSize size = pictureSize();
    QSvgGenerator svg;
    svg.setOutputDevice(&device);
    // The device and the sizes must be set before begin(), as the generator does not accept them
    // while painting. The view box equals the size, so one drawing unit is one pixel of the
    // layout.
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(), size));
    svg.setTitle(QCoreApplication::translate("ondix::FrequencyPlot", "Результаты Ondix1"));
    svg.setDescription(QCoreApplication::translate("ondix::FrequencyPlot",
                                                   "Наблюдаемая и расчетная частота по периодам"));
    // Made without a device so that the result of begin() can be tested; nothing is painted when
    // the generator cannot start.
    QPainter painter;
    if (!painter.begin(&svg)) return false;
    paint(painter, QRectF(QPointF(), size));
    // The generator writes the document out when painting ends, so success can be judged only
    // after end().
    return painter.end() && device.isOpen();
}

} // namespace ondix
