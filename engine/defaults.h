#pragma once

#include <QHash>
#include <QString>

namespace ondix {

// The default texts of the main window's thirteen input boxes (Text1..Text12,
// Text19). Numbers with a fraction are written in the user's locale, so that
// they read back in it ("86,60254" under a decimal comma); the step keeps its
// exponent form "1E-3", which reads in every locale.
QHash<QString, QString> defaultInputTexts();

} // namespace ondix
