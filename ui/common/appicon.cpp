#include "ui/common/appicon.h"

#include <QColor>
#include <QPainter>
#include <QPixmap>

namespace ondix {

namespace {

// The icon is drawn on a 32 × 32 grid and scaled as a whole, pen widths and
// margins included, so every size shows the same picture: the frame stays
// inside the square at 256 px as it does at 16 px.
constexpr double gridSize = 32;

struct Circle
{
    double x, y, radius;
};

// A white card with a blue frame.
constexpr QRectF frameRect(1, 1, 30, 30);
constexpr double frameCorner = 4;
constexpr double frameWidth = 1.5;
constexpr QRgb frameColour = qRgb(0, 0, 250);
constexpr QRgb cardColour = qRgb(255, 255, 255);

// Wavefronts of a moving source: circles whose centres drift to the right,
// the oldest the largest.
constexpr Circle wavefronts[] = {{13, 16, 12}, {16, 16, 8.5}, {19, 16, 5}};
constexpr double wavefrontWidth = 1.6;
constexpr QRgb wavefrontColour = qRgb(255, 0, 0);

// The source, ahead of its latest wavefront.
constexpr Circle source = {21, 16, 2};
constexpr QRgb sourceColour = qRgb(0, 160, 0);

QString svgNumber(double value)
{
    return QString::number(value, 'g', 15); // always with a point, whatever the locale
}

QString svgColour(QRgb colour)
{
    return QColor(colour).name();
}

QString svgCircle(const Circle& c, const QString& style)
{
    return QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" %4/>\n")
        .arg(svgNumber(c.x), svgNumber(c.y), svgNumber(c.radius), style);
}

} // namespace

void paintAppIcon(QPainter& p, int size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / gridSize, size / gridSize);
    p.setBrush(QColor(cardColour));
    p.setPen(QPen(QColor(frameColour), frameWidth));
    p.drawRoundedRect(frameRect, frameCorner, frameCorner);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(wavefrontColour), wavefrontWidth));
    for (const Circle& c : wavefronts)
        p.drawEllipse(QPointF(c.x, c.y), c.radius, c.radius);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(sourceColour));
    p.drawEllipse(QPointF(source.x, source.y), source.radius, source.radius);
    p.restore();
}

QString appIconSvg()
{
    const QString size = svgNumber(gridSize);
    QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                                 "height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(size);
    svg +=
        QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" ry=\"%5\" "
                       "fill=\"%6\" stroke=\"%7\" stroke-width=\"%8\"/>\n")
            .arg(svgNumber(frameRect.x()), svgNumber(frameRect.y()), svgNumber(frameRect.width()),
                 svgNumber(frameRect.height()), svgNumber(frameCorner), svgColour(cardColour),
                 svgColour(frameColour), svgNumber(frameWidth));
    const QString wavefrontStyle = QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\"")
                                       .arg(svgColour(wavefrontColour), svgNumber(wavefrontWidth));
    for (const Circle& c : wavefronts)
        svg += svgCircle(c, wavefrontStyle);
    svg += svgCircle(source, QStringLiteral("fill=\"%1\"").arg(svgColour(sourceColour)));
    svg += QStringLiteral("</svg>\n");
    return svg;
}

QIcon appIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            QPixmap pixmap(size, size);
            pixmap.fill(Qt::transparent);
            QPainter p(&pixmap);
            paintAppIcon(p, size);
            p.end();
            i.addPixmap(pixmap);
        }
        return i;
    }();
    return icon;
}

} // namespace ondix
