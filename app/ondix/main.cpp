#include "appicon.h"
#include "form1.h"
#include "setupactions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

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

    // Qt has taken its own options (-platform, -style and the like) from the
    // arguments; what is left is at most the setup file to open.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Вычислительный эксперимент по эффекту Доплера на плоскости."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("установка"),
                                 QStringLiteral("файл установки (.ondix), открываемый при запуске"),
                                 QStringLiteral("[установка.ondix]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("ondix: можно открыть только одну установку\n", stderr);
        return 2;
    }

    ondix::Form1 form;
    form.show();
    // Once the window shows, so that a message about the file has its window
    // under it.
    if (!files.isEmpty())
        QTimer::singleShot(0, &form,
                           [&form, file = files.first()] { form.setupActions().openFile(file); });
    return QApplication::exec();
}
