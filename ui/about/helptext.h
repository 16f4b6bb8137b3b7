#pragma once

#include <QString>

namespace ondix {

// The help text of the About window, built afresh at each call: 24 pieces,
// each opened by its indent and followed by its line breaks ("\r\n" pairs).
// It ends with the closing greeting, without a final line break.
QString buildHelpText();

} // namespace ondix
