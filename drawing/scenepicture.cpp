#include "drawing/scenepicture.h"

#include "drawing/labelplacement.h"
#include "drawing/scenefollow.h"
#include "engine/numbertext.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace ondix::scene {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ondix::scene", text);
}

const QColor paper(255, 255, 255);
const QColor gridInk(225, 228, 235);
const QColor axisInk(160, 166, 180);
const QColor gridText(120, 126, 140);
const QColor sourceInk(200, 30, 30);
const QColor receiverInk(25, 85, 200);
const QColor frontInk(220, 60, 40);
const QColor transmitterInk(120, 120, 150);
const QColor meetingInk(20, 140, 60);
const QColor labelInk(40, 40, 40);

constexpr double markerRadius = 6;              // px
constexpr double meetingRadius = 3.5;           // px
constexpr int transmitterSpacing = 16;          // fronts in a conditional period at least
constexpr double transmitterSpacingPixels = 10; // between transmitter fronts drawn
constexpr std::int64_t mostEmissions = 1'000'000;
constexpr int mostNumbers = 24;          // meetings numbered at once
constexpr std::size_t smoothFronts = 12; // the newest fronts, antialiased

// The colour `ink` at `alpha` over the paper, as an opaque one: solid lines
// are drawn much faster than translucent ones, and look the same on white.
QColor onPaper(const QColor& ink, int alpha)
{
    auto mix = [alpha](int c, int paperC) { return (c * alpha + paperC * (255 - alpha)) / 255; };
    return QColor(mix(ink.red(), paper.red()), mix(ink.green(), paper.green()),
                  mix(ink.blue(), paper.blue()));
}

// Metres to pixels: x to the right, y up.
class Frame
{
public:
    Frame(QSize size, const QRectF& view)
        : view_(view), sx_(size.width() / view.width()), sy_(size.height() / view.height())
    {
    }
    QPointF operator()(QPointF p) const
    {
        return {(p.x() - view_.left()) * sx_, (view_.bottom() - p.y()) * sy_};
    }
    double length(double metres) const { return metres * sx_; }
    double metresPerPixel() const { return 1 / sx_; }

private:
    QRectF view_;
    double sx_, sy_;
};

QFont pictureFont(double pixels)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(pixels));
    return font;
}

QString number(double x, int decimals)
{
    return QLocale().toString(x, 'f', decimals);
}

bool crossesView(QPointF c, double r, const QRectF& view)
{
    const double dx = std::max({view.left() - c.x(), 0.0, c.x() - view.right()});
    const double dy = std::max({view.top() - c.y(), 0.0, c.y() - view.bottom()});
    if (dx * dx + dy * dy > r * r) return false; // wholly outside
    const double fx = std::max(std::abs(c.x() - view.left()), std::abs(c.x() - view.right()));
    const double fy = std::max(std::abs(c.y() - view.top()), std::abs(c.y() - view.bottom()));
    return fx * fx + fy * fy >= r * r; // not around the whole view
}

// Lines a device pixel wide, on whole pixels: sharp at any pixel ratio.
void drawGrid(QPainter& p, QSize size, const Frame& f, const QRectF& view)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const double step = roundStep(f.metresPerPixel(), 80);
    p.setFont(pictureFont(11));
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    for (double x = std::ceil(view.left() / step) * step; x <= view.right(); x += step) {
        const double px = f({x, 0}).x();
        const bool axis = std::abs(x) < step / 2;
        p.setPen(QPen(axis ? axisInk : gridInk, 0));
        p.drawLine(QPointF(px, 0), QPointF(px, size.height()));
        p.setPen(gridText);
        p.drawText(QPointF(px + 3, size.height() - 4), number(axis ? 0 : x, decimals));
    }
    for (double y = std::ceil(view.top() / step) * step; y <= view.bottom(); y += step) {
        const double py = f({0, y}).y();
        const bool axis = std::abs(y) < step / 2;
        p.setPen(QPen(axis ? axisInk : gridInk, 0));
        p.drawLine(QPointF(0, py), QPointF(size.width(), py));
        p.setPen(gridText);
        // At the right edge, clear of the overlay at the top left.
        const QString text = number(axis ? 0 : y, decimals);
        p.drawText(QPointF(size.width() - 4 - p.fontMetrics().horizontalAdvance(text), py - 3),
                   text);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
}

void drawScaleBar(QPainter& p, QSize size, const Frame& f)
{
    const double metres = roundStep(f.metresPerPixel(), 100);
    const double length = f.length(metres);
    const QPointF right(size.width() - 16, size.height() - 22);
    const QPointF left = right - QPointF(length, 0);
    p.setPen(QPen(labelInk, 2));
    p.drawLine(left, right);
    p.drawLine(left, left - QPointF(0, 5));
    p.drawLine(right, right - QPointF(0, 5));
    p.setFont(pictureFont(12));
    const int decimals = metres >= 1 ? 0 : int(std::ceil(-std::log10(metres)));
    //: The scale bar's length: %1 metres.
    const QString text = tr("%1 м").arg(number(metres, decimals));
    const double w = p.fontMetrics().horizontalAdvance(text);
    p.drawText(QPointF((left.x() + right.x() - w) / 2, left.y() - 7), text);
}

// The parts of the circle (c, r) within `box`, as polylines of short chords:
// a front far larger than the view is drawn as the arc that shows, never as
// the whole circle, whose outline the painter would follow around.
std::vector<QPolygonF> visibleArcs(QPointF c, double r, const QRectF& box)
{
    std::vector<QPolygonF> arcs;
    if (!(r > 0.5)) return arcs;
    std::vector<double> angles;
    auto crossings = [&](double along, bool vertical, double from, double to) {
        const double d = along - (vertical ? c.x() : c.y());
        if (std::abs(d) > r) return;
        const double h = std::sqrt(r * r - d * d);
        for (const double s : {-h, h}) {
            const double other = (vertical ? c.y() : c.x()) + s;
            if (other < from || other > to) continue;
            const double a = vertical ? std::atan2(s, d) : std::atan2(d, s);
            angles.push_back(a);
        }
    };
    crossings(box.left(), true, box.top(), box.bottom());
    crossings(box.right(), true, box.top(), box.bottom());
    crossings(box.top(), false, box.left(), box.right());
    crossings(box.bottom(), false, box.left(), box.right());
    const double full = 2 * M_PI;
    auto inBox = [&](double a) { return box.contains(c + QPointF(std::cos(a), std::sin(a)) * r); };
    // Chords that stray from the arc by a quarter of a pixel at most: their
    // sagitta r (1 - cos(step / 2)) is about r step^2 / 8.
    const double step = std::min(0.3, std::sqrt(2 / r));
    auto arc = [&](double from, double to) {
        QPolygonF line;
        // Bounded, whatever the radius: an arc in view has a few thousand chords.
        const int n = 2 + int(std::min(1e5, std::ceil((to - from) / step)));
        line.reserve(n);
        // Each point the last one turned by one chord's angle.
        const double d = (to - from) / (n - 1), cd = std::cos(d), sd = std::sin(d);
        double x = std::cos(from) * r, y = std::sin(from) * r;
        for (int i = 0; i < n; ++i) {
            line << QPointF(c.x() + x, c.y() + y);
            const double nx = x * cd - y * sd;
            y = x * sd + y * cd, x = nx;
        }
        arcs.push_back(std::move(line));
    };
    if (angles.empty()) {
        if (inBox(0)) arc(0, full);
        return arcs;
    }
    std::sort(angles.begin(), angles.end());
    for (std::size_t i = 0; i < angles.size(); ++i) {
        const double from = angles[i];
        const double to = i + 1 < angles.size() ? angles[i + 1] : angles[0] + full;
        if (to - from > 1e-12 && inBox((from + to) / 2)) arc(from, to);
    }
    return arcs;
}

void drawCircle(QPainter& p, QPointF c, double r, const QRectF& box)
{
    for (const QPolygonF& arc : visibleArcs(c, r, box))
        p.drawPolyline(arc);
}

void drawFronts(QPainter& p, const Frame& f, const Model& m, const QRectF& view, const QRectF& box)
{
    const std::size_t n = m.fronts.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Front& front = m.fronts[i];
        const double r = m.Vs * (m.t - front.emitted);
        if (!(r > 0) || !crossesView(front.centre, r, view)) continue;
        // The newest strong, older ones fainter.
        const std::size_t age = n - 1 - i;
        const int alpha = age == 0 ? 255 : std::max(40, 200 - int(age) * 14);
        const QColor ink = onPaper(frontInk, alpha);
        QPen pen(ink, age == 0 ? 2 : 1);
        pen.setCosmetic(true);
        p.setPen(pen);
        // The newest smooth; the faint old ones, many and long, plain.
        p.setRenderHint(QPainter::Antialiasing, age < smoothFronts);
        drawCircle(p, f(front.centre), f.length(r), box);
    }
    p.setRenderHint(QPainter::Antialiasing, true);
}

// Thin and many: drawn without antialiasing, which would cost several times
// as much for lines a pixel wide.
void drawTransmitterFronts(QPainter& p, const Frame& f, const Model& m, const QRectF& view,
                           const QRectF& box)
{
    p.setPen(QPen(onPaper(transmitterInk, 110), 0));
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const Emission& e :
         transmitterFronts(m, view, transmitterSpacingPixels * f.metresPerPixel()))
        drawCircle(p, f(e.centre), f.length(e.radius), box);
    p.setRenderHint(QPainter::Antialiasing, true);
}

void drawArrow(QPainter& p, QPointF from, QPointF to, const QColor& ink)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    p.setPen(QPen(ink, 1.6));
    p.drawLine(from, to);
    if (length < 2) return;
    const QPointF u = d / length, n(-u.y(), u.x());
    const double head = std::min(9.0, length / 2);
    QPainterPath tip;
    tip.moveTo(to);
    tip.lineTo(to - u * head + n * head * 0.45);
    tip.lineTo(to - u * head - n * head * 0.45);
    tip.closeSubpath();
    p.fillPath(tip, ink);
}

// The arrow of a body: the distance it covers in one conditional period (one
// second when there is none).
QPointF arrowTip(const Frame& f, const Model& m, QPointF at, QPointF velocity)
{
    const double T = m.Tc > 0 ? m.Tc : 1;
    return f(at + velocity * T);
}

struct Text
{
    QPointF anchor;
    QString text;
    QColor ink;
};

void drawBodies(QPainter& p, const Frame& f, const Model& m)
{
    p.setPen(
        QPen(QColor(sourceInk.red(), sourceInk.green(), sourceInk.blue(), 110), 1.2, Qt::DashLine));
    p.drawLine(f(m.sourceStart), f(m.source));
    p.setPen(QPen(QColor(receiverInk.red(), receiverInk.green(), receiverInk.blue(), 110), 1.2,
                  Qt::DashLine));
    p.drawLine(f(m.receiverStart), f(m.receiver));

    drawArrow(p, f(m.source), arrowTip(f, m, m.source, m.sourceVelocity), sourceInk);
    drawArrow(p, f(m.receiver), arrowTip(f, m, m.receiver, m.receiverVelocity), receiverInk);

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(sourceInk);
    p.drawEllipse(f(m.source), markerRadius, markerRadius);
    p.setBrush(receiverInk);
    const QPointF r = f(m.receiver);
    p.drawRect(
        QRectF(r.x() - markerRadius, r.y() - markerRadius, 2 * markerRadius, 2 * markerRadius));
    p.setBrush(Qt::NoBrush);
}

QString indexed(const char* name, std::int32_t i, double value)
{
    return QLatin1String(name) + QLatin1Char('(') + integerText(i) + QStringLiteral(")= ") +
           tenthsText(Real(value));
}

// What is labelled, most wanted first: the bodies' names, then the latest
// three periods (their emission points and meeting points), then the period
// numbers of the meetings, newest first.
std::vector<Text> labelTexts(const Frame& f, const Model& m, const QRectF& picture)
{
    std::vector<Text> texts;
    texts.push_back({f(m.source), tr("источник"), sourceInk});
    texts.push_back({f(m.receiver), tr("приемник"), receiverInk});
    const std::vector<std::int32_t> latest = m.labelledPeriods();
    for (auto it = latest.rbegin(); it != latest.rend(); ++it) {
        const std::int32_t i = *it;
        for (const Front& front : m.fronts)
            if (front.period == i)
                texts.push_back(
                    {f(front.centre),
                     indexed("Xn2", i, front.centre.x()) + u'\n' + indexed("Tn2", i, front.emitted),
                     sourceInk});
        for (const Meeting& meeting : m.meetings)
            if (meeting.period == i)
                texts.push_back({f(meeting.at),
                                 indexed("Xk1", i - 1, meeting.at.x()) + u'\n' +
                                     indexed("Tk1", i - 1, meeting.time),
                                 receiverInk});
    }
    // The newest meetings in view: where the receiver stands still, the
    // older ones lie under them anyway.
    int numbered = 0;
    for (auto it = m.meetings.rbegin(); it != m.meetings.rend() && numbered < mostNumbers; ++it) {
        const QPointF at = f(it->at);
        if (!picture.contains(at)) continue;
        texts.push_back({at, integerText(it->period), meetingInk});
        ++numbered;
    }
    return texts;
}

void drawLabels(QPainter& p, QSize size, const Frame& f, const Model& m,
                const std::vector<QRectF>& taken)
{
    p.setFont(pictureFont(12));
    const QFontMetricsF fm(p.font());
    const QRectF picture(QPointF(0, 0), QSizeF(size));
    std::vector<Text> texts = labelTexts(f, m, picture);
    // A label whose point is out of view would name nothing that is seen.
    std::erase_if(texts, [&](const Text& t) { return !picture.contains(t.anchor); });
    std::vector<LabelWish> wishes;
    for (const Text& t : texts) {
        const QRectF box = fm.boundingRect(QRectF(0, 0, 1e4, 1e4), Qt::AlignLeft, t.text);
        wishes.push_back({t.anchor, box.size() + QSizeF(4, 2)});
    }
    const std::vector<std::optional<QRectF>> placed =
        placeLabels(wishes, taken, QRectF(QPointF(0, 0), QSizeF(size)));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!placed[i]) continue;
        p.fillRect(*placed[i], QColor(255, 255, 255, 200));
        p.setPen(texts[i].ink);
        p.drawText(placed[i]->adjusted(2, 1, -2, -1), Qt::AlignLeft, texts[i].text);
    }
}

QRectF drawOverlay(QPainter& p, const Model& m)
{
    p.setFont(pictureFont(13));
    const QString text = overlayLines(m).join(u'\n');
    const QRectF box =
        QFontMetricsF(p.font()).boundingRect(QRectF(0, 0, 1e4, 1e4), Qt::AlignLeft, text);
    const QRectF panel(10, 10, box.width() + 16, box.height() + 10);
    p.setPen(QPen(QColor(180, 180, 190), 1));
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawRoundedRect(panel, 4, 4);
    p.setBrush(Qt::NoBrush);
    p.setPen(labelInk);
    p.drawText(panel.adjusted(8, 5, -8, -5), Qt::AlignLeft, text);
    return panel;
}

void drawMeetings(QPainter& p, QSize size, const Frame& f, const Model& m)
{
    p.setPen(QPen(meetingInk, 1.4));
    const QRectF picture = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-5, -5, 5, 5);
    // A small octagon: as round as a circle at this size, and no curve for
    // the painter to flatten two hundred times a frame.
    QPolygonF ring;
    for (int i = 0; i <= 8; ++i)
        ring << QPointF(std::cos(i * M_PI / 4), std::sin(i * M_PI / 4)) * meetingRadius;
    for (const Meeting& meeting : m.meetings)
        if (const QPointF at = f(meeting.at); picture.contains(at))
            p.drawPolyline(ring.translated(at));
}

std::vector<QRectF> markerRects(const Frame& f, const Model& m)
{
    const double r = markerRadius + 2;
    std::vector<QRectF> rects;
    for (const QPointF& at : {m.source, m.receiver}) {
        const QPointF c = f(at);
        rects.emplace_back(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    // The arrows' heads stay uncovered too, so that they can be taken.
    for (const QPointF& tip : {arrowTip(f, m, m.source, m.sourceVelocity),
                               arrowTip(f, m, m.receiver, m.receiverVelocity)})
        rects.emplace_back(tip.x() - r, tip.y() - r, 2 * r, 2 * r);
    return rects;
}

} // namespace

std::vector<Emission> transmitterFronts(const Model& m, const QRectF& view, double spacing)
{
    std::vector<Emission> fronts;
    double every = 0;
    if (m.v0 > 0) every = 1 / m.v0;
    if (m.Tc > 0)
        every = every > 0 ? std::min(every, m.Tc / transmitterSpacing) : m.Tc / transmitterSpacing;
    if (!(every > 0) || !(m.t > 0) || !(m.Vs > 0)) return fronts;
    const double count = std::floor(m.t / every) + 1;
    if (!std::isfinite(count)) return fronts;
    // Far too many to look at one by one: an even choice of them first.
    const auto total = static_cast<std::int64_t>(std::min(count, 1e15));
    const std::int64_t coarse =
        std::max<std::int64_t>(1, (total + mostEmissions - 1) / mostEmissions);
    auto emission = [&](std::int64_t n) {
        const double tau = double(n) * every;
        return Emission{m.sourceStart + m.sourceVelocity * tau, m.Vs * (m.t - tau)};
    };
    std::int64_t inView = 0;
    for (std::int64_t n = 0; n < total; n += coarse) {
        const Emission e = emission(n);
        if (e.radius > 0 && crossesView(e.centre, e.radius, view)) ++inView;
    }
    const std::int64_t thin =
        std::max<std::int64_t>(1, (inView + mostTransmitterFronts - 1) / mostTransmitterFronts);
    // Fronts closer than `spacing` would merge into a grey sheet.
    const double apart = m.Vs * every;
    const auto close = static_cast<std::int64_t>(std::ceil(std::min(spacing / apart, 1e15)));
    const std::int64_t stride = std::max(coarse * thin, std::max<std::int64_t>(1, close));
    for (std::int64_t n = 0; n < total; n += stride) {
        const Emission e = emission(n);
        if (e.radius > 0 && crossesView(e.centre, e.radius, view)) fronts.push_back(e);
    }
    return fronts;
}

QStringList overlayLines(const Model& m)
{
    QStringList lines;
    //: The model time in seconds.
    lines << tr("t = %1 с").arg(number(m.t, 2));
    //: The current conditional period.
    lines << tr("период %1").arg(m.period);
    if (m.frequencies)
        //: %1 the last reported period, %2 its observed frequency, %3 the formula's.
        lines << tr("v(%1) = %2 Гц, v1 = %3 Гц")
                     .arg(m.frequencies->period)
                     .arg(QLocale().toString(m.frequencies->v, 'g', 6),
                          QLocale().toString(m.frequencies->v1, 'g', 6));
    return lines;
}

void paintScene(QPainter& p, QSize size, const Model& m, const QRectF& view, const Options& options)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setClipRect(QRect(QPoint(0, 0), size));
    p.fillRect(QRect(QPoint(0, 0), size), paper);
    if (view.isEmpty() || size.isEmpty()) {
        p.restore();
        return;
    }
    const Frame f(size, view);
    drawGrid(p, size, f, view);
    // A little beyond the picture, so that no arc ends inside it.
    const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-2, -2, 2, 2);
    if (options.allFronts) drawTransmitterFronts(p, f, m, view, box);
    drawFronts(p, f, m, view, box);
    drawMeetings(p, size, f, m);
    drawBodies(p, f, m);
    drawScaleBar(p, size, f);
    std::vector<QRectF> taken = markerRects(f, m);
    taken.push_back(drawOverlay(p, m));
    drawLabels(p, size, f, m, taken);
    p.restore();
}

QImage sceneImage(QSize size, const Model& m, const QRectF& view, const Options& options)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(paper);
    QPainter p(&image);
    paintScene(p, size, m, view, options);
    return image;
}

bool isSvgName(const QString& path)
{
    return path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
}

bool writeScene(QIODevice& device, bool svg, QSize size, const Model& m, const QRectF& view,
                const Options& options)
{
    if (!svg) return sceneImage(size, m, view, options).save(&device, "PNG");
    QSvgGenerator generator;
    generator.setOutputDevice(&device);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(tr("Сцена Ondix1"));
    QPainter p;
    if (!p.begin(&generator)) return false;
    paintScene(p, size, m, view, options);
    return p.end();
}

SaveResult saveScene(const QString& path, QSize size, const Model& m, const QRectF& view,
                     const Options& options)
{
    const bool svg = isSvgName(path);
    return saveFile(
        path, [&](QIODevice& device) { return writeScene(device, svg, size, m, view, options); });
}

QString sceneDescription(const Model& m, const QRectF& view)
{
    auto place = [](QPointF p) {
        //: A point of the plane: %1 its x, %2 its y, in metres.
        return tr("(%1; %2) м").arg(number(p.x(), 1), number(p.y(), 1));
    };
    //: The scene for a screen reader: %1 model time, %2 the period, %3 and %4
    //: where the source and the receiver are, %5 and %6 the corners in view.
    return tr("Время %1 с, период %2. Источник в точке %3, приемник в точке %4. Видна "
              "область от %5 до %6.")
        .arg(number(m.t, 2), QString::number(m.period), place(m.source), place(m.receiver),
             place(view.topLeft()), place(view.bottomRight()));
}

} // namespace ondix::scene
