#include "engine/scenarios.h"

#include <QCoreApplication>
#include <QtGlobal>

namespace ondix {

namespace {

// Menu order: the default, the longitudinal cases, equal velocities, the
// transverse cases, the fly-by, then the two fast sources.
const char* const scenarioIds[] = {
    "default",        "receiver-approaches", "receiver-recedes",       "source-approaches",
    "source-recedes", "same-velocity",       "receiver-crosses",       "source-crosses",
    "fly-by",         "supersonic-source",   "fast-transverse-source",
};

// A title or description in the language of the installed translation. The
// build lists the files' texts for lupdate (translations/CMakeLists.txt).
QString translated(const QString& text)
{
    return QCoreApplication::translate("Scenarios", text.toUtf8().constData());
}

} // namespace

QString scenarioPath(const QString& id)
{
    return QStringLiteral(":/scenarios/") + id + QStringLiteral(".ondix");
}

QList<Scenario> scenarios()
{
    QList<Scenario> list;
    for (const char* name : scenarioIds) {
        const QString id = QString::fromLatin1(name);
        const SetupReading reading = openSetupFile(scenarioPath(id));
        if (!reading.setup) {
            qWarning("%s", qPrintable(reading.error));
            continue;
        }
        const Setup& setup = *reading.setup;
        list.append({id, translated(setup.title.value_or(id)),
                     translated(setup.description.value_or(QString())), setup});
    }
    return list;
}

} // namespace ondix
