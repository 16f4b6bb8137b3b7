#pragma once

#include <QChar>
#include <QString>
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

// The key of the keyboard that a caption's Alt mnemonic ('&' and the letter
// after it) lies on, upper-case: a Cyrillic letter by its place in the
// Russian layout, so that Alt with the same key under either layout counts as
// one mnemonic ('Ч' is 'X'). Null for a caption without a mnemonic.
QChar mnemonicKey(const QString& caption);

} // namespace ondixtest
