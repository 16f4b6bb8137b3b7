#pragma once

#include <QIcon>

namespace ondix {

// The icon shared by the program's three windows: wavefronts around a point.
QIcon appIcon();

} // namespace ondix
