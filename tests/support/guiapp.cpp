#include "tests/support/guiapp.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

QApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "ondix-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // What the windows remember (QSettings) goes to a folder of this test
    // process alone: nothing of the user's, nor of a test running beside it.
    static QTemporaryDir settings;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
    // Never deleted: widgets of a failed test may still refer to it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
