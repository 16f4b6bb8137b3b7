#pragma once

#include <QApplication>
#include <QByteArray>

// Tests that draw text or make widgets need one application object for the
// whole test binary; it runs on the off-screen platform unless told otherwise.
inline QApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "ondix-test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}
