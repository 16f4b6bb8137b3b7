#include "guiapp.h"

#include <QByteArray>

QApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "ondix-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never deleted: widgets of a failed test may still refer to it at exit.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
