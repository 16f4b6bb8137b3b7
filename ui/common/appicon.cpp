#include "appicon.h"

#include <QPainter>
#include <QPixmap>

namespace ondix {

namespace {

QPixmap iconPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double unit = size / 32.0;
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0, 0, 250), 1.5 * unit));
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), 4 * unit, 4 * unit);
    // Wavefronts of a moving source: circles whose centres drift to the right.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 0, 0), 1.6 * unit));
    const double radii[] = {12, 8.5, 5};
    const double centres[] = {13, 16, 19};
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(centres[i] * unit, 16 * unit), radii[i] * unit, radii[i] * unit);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(QPointF(21 * unit, 16 * unit), 2 * unit, 2 * unit);
    return pixmap;
}

} // namespace

QIcon appIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 24, 32, 48, 64, 128})
            i.addPixmap(iconPixmap(size));
        return i;
    }();
    return icon;
}

} // namespace ondix
