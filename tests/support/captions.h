#pragma once

#include <QStringList>

class QWidget;

namespace ondixtest {

// The names of the window's controls whose caption does not fit: a button's,
// check box's or option button's text wider than the room its style leaves
// for it, a one-line label's text wider than the label, a wrapping label's
// lines taller than the label.
QStringList clippedCaptions(const QWidget& window);

} // namespace ondixtest
