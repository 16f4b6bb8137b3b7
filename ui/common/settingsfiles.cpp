/*
 * Lists the native files that QSettings reads and, at the first of an odd type, moves the settings
 * to a temporary folder. QSettings::setPath() does not affect objects that exist already, so the
 * check must come before the program makes its first QSettings.
 */
#include "ui/common/settingsfiles.h"

#include "engine/safefile.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace ondix {

QStringList settingsFiles()
{
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    QStringList files;
    for (const QString& folder :
         QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        files.append(folder + u'/' + organization + u'/' + application + QStringLiteral(".conf"));
        files.append(folder + u'/' + organization + QStringLiteral(".conf"));
    }
    return files;
}

QString keepSettingsAwayFromOddFiles()
{
    for (const QString& file : settingsFiles()) {
        const FileType type = checkFileType(file).type;
        if (type == FileType::Regular || type == FileType::Missing) continue;
        // Lives until the program ends, and the settings written meanwhile
        // with it.
        static QTemporaryDir folder;
        // Both scopes move, since user settings fall back on the system's, where the odd file may
        // be.
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(QSettings::NativeFormat, scope, folder.path());
        return file;
    }
    return {};
}

} // namespace ondix
