#pragma once

#include <QString>
#include <QStringList>

namespace ondix {

// The files the program's settings (QSettings) are read from, for the
// application's organisation and name: in each configuration folder, user's
// first, the application's file and the organisation's.
QStringList settingsFiles();

// Reading a settings file that is a FIFO or a device would block the program
// before its window shows. When one of settingsFiles() is not a regular file
// (nor missing), it is left alone: this run's settings start from the defaults
// and are kept in a folder of their own, removed when the program ends.
// Returns that file, or an empty text when the settings are the user's.
QString keepSettingsAwayFromOddFiles();

} // namespace ondix
