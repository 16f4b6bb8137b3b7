#include "appicon.h"
#include "form1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Where the program's choices are remembered (QSettings).
    QApplication::setOrganizationName(QStringLiteral("Ondix"));
    QApplication::setApplicationName(QStringLiteral("ondix"));
    QApplication::setWindowIcon(ondix::appIcon());
    // Lets the desktop match the windows to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ondix"));
    // The program ends when the last of its three windows closes.
    QApplication::setQuitOnLastWindowClosed(true);

    // The toolkit's own texts (the Yes and No of the message boxes) in the
    // user's language, where the system has them.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&toolkitTexts);

    ondix::Form1 form;
    form.show();
    return QApplication::exec();
}
