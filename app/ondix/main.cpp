#include "appicon.h"
#include "form1.h"
#include "language.h"
#include "setupactions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

int usageError(const QString& message)
{
    std::fputs(
        qPrintable(QCoreApplication::translate("ondix", "ondix: %1 (см. --help)").arg(message) +
                   u'\n'),
        stderr);
    return 2;
}

// The options and the setup file the program takes, described in the
// installed language.
struct CommandLine
{
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption lang{
        QStringLiteral("lang"),
        QCoreApplication::translate(
            "ondix", "Язык окон, ru или en; без него тот, что выбран в меню программы, иначе язык "
                     "локали (русский для русской локали, английский для любой другой). Числа в "
                     "обоих следуют локали."),
        QStringLiteral("ru|en")};

    CommandLine()
    {
        parser.setApplicationDescription(QCoreApplication::translate(
            "ondix", "Вычислительный эксперимент по эффекту Доплера на плоскости."));
        parser.addOption(lang);
        parser.addPositionalArgument(
            QCoreApplication::translate("ondix", "установка"),
            QCoreApplication::translate("ondix",
                                        "файл установки (.ondix), открываемый при запуске"),
            QCoreApplication::translate("ondix", "[установка.ondix]"));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Where the program's choices are remembered (QSettings).
    QApplication::setOrganizationName(QStringLiteral("Ondix"));
    QApplication::setApplicationName(QStringLiteral("ondix"));
    QApplication::setApplicationVersion(QStringLiteral(ONDIX_VERSION));
    QApplication::setWindowIcon(ondix::appIcon());
    // Lets the desktop match the windows to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ondix"));
    // The program ends when the last of its three windows closes.
    QApplication::setQuitOnLastWindowClosed(true);

    // Qt has taken its own options (-platform, -style and the like) from the
    // arguments. A first reading finds the language asked for, so that the
    // help and every complaint about the command line are in it too.
    std::optional<ondix::Language> commandLine;
    std::optional<QString> unknownLanguage;
    {
        CommandLine first;
        first.parser.parse(QApplication::arguments());
        if (first.parser.isSet(first.lang) && !first.parser.value(first.lang).isEmpty()) {
            commandLine = ondix::languageFromCode(first.parser.value(first.lang));
            if (!commandLine) unknownLanguage = first.parser.value(first.lang);
        }
    }

    // The program's texts, and the toolkit's own (the Yes and No of the message
    // boxes, the command line's complaints) where the system has them; numbers
    // keep the user's locale.
    const ondix::LanguageTexts texts(ondix::startLanguage(commandLine),
                                     ondix::LanguageTexts::Toolkit::With);

    CommandLine line;
    if (!line.parser.parse(QApplication::arguments())) return usageError(line.parser.errorText());
    if (line.parser.isSet(line.help)) {
        std::fputs(qPrintable(line.parser.helpText()), stdout);
        return 0;
    }
    if (line.parser.isSet(line.version)) {
        std::printf("ondix %s\n", ONDIX_VERSION);
        return 0;
    }
    if (unknownLanguage)
        return usageError(QCoreApplication::translate("ondix", "неизвестный язык «%1» (ru или en)")
                              .arg(*unknownLanguage));
    const QStringList files = line.parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs(qPrintable(QCoreApplication::translate(
                                  "ondix", "ondix: можно открыть только одну установку") +
                              u'\n'),
                   stderr);
        return 2;
    }

    ondix::Form1 form;
    form.applyStartSpeed();
    form.show();
    if (form.sceneWantedAtStart()) form.openScene();
    // Once the window shows, so that a message about the file has its window
    // under it.
    if (!files.isEmpty())
        QTimer::singleShot(0, &form,
                           [&form, file = files.first()] { form.setupActions().openFile(file); });
    return QApplication::exec();
}
