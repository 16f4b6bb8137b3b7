#pragma once

#include <QFont>

namespace ondix {

// The font of a window's controls. The windows are laid out in twips for a
// small dialog font, and at the desktop's usual size their captions would not
// fit their controls; so every window uses the sans face the program installs
// at an explicit pixel size, the same on every desktop. A stretch below 100
// narrows the letters (0 keeps the face's own width).
QFont dialogFont(int pixelSize, int stretch = QFont::AnyStretch);

} // namespace ondix
