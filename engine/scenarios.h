#pragma once

#include "engine/setupfile.h"

#include <QList>
#include <QString>

namespace ondix {

// A ready-made experiment shipped in the program's resources as a setup file,
// :/scenarios/<id>.ondix, read by the same code as any other setup.
struct Scenario
{
    QString id;          // the file's name without ".ondix": "receiver-approaches"
    QString title;       // the setup's title, for a menu
    QString description; // the setup's description, for a tooltip or status bar
    Setup setup;
};

// The resource path of a scenario's file.
QString scenarioPath(const QString& id);

// The scenarios in menu order. A shipped file that does not read (a fault of
// the build, which the tests catch) is left out with a warning.
QList<Scenario> scenarios();

} // namespace ondix
