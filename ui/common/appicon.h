#pragma once

#include <QIcon>
#include <QString>

class QPainter;

namespace ondix {

// The icon shared by the program's three windows: wavefronts around a point.
QIcon appIcon();

// Paints the icon into the square (0, 0)-(size, size) of the painter's device.
void paintAppIcon(QPainter& painter, int size);

// The same icon as a scalable SVG document, for the desktop's icon theme.
QString appIconSvg();

} // namespace ondix
