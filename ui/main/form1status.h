#pragma once

#include <QString>

namespace ondix::status {

// What the main window's status line says of a run, its controls and its
// saves, in the installed language.

// A run going, stopped or broken off in period k.
QString running(int k);
QString stopped(int k);
QString broken(int k);
// The picture saved into the file at `path`.
QString saved(const QString& path);
// The box whose label shows `caption` holds no number the run can read.
QString badInput(const QString& caption);
// The picture and the report cleared.
QString cleared();
// At the opening: what to do first.
QString ready();
// An input edited during a run, which read its inputs at its start.
QString appliesAtNextStart();

} // namespace ondix::status
