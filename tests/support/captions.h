#pragma once

#include <QStringList>

class QWidget;

namespace ondixtest {

// The names of the window's visible controls whose text does not show whole:
// a button's, check box's or option button's caption wider than the room its
// style leaves for it, a one-line label's text wider than the label, a
// wrapping label's lines taller than it, a text box's text wider than the box
// shows at once, a frame's title wider than its place; or such a text with
// another control lying over part of it.
QStringList clippedCaptions(const QWidget& window);

} // namespace ondixtest
