#include "engine/messagetext.h"
#include "translations/language.h"
#include "ui/common/appicon.h"
#include "ui/common/settingsfiles.h"
#include "ui/main/form1.h"
#include "ui/main/setupactions.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

namespace {

// The message on one line, whatever the arguments it echoes hold.
int usageError(const QString& message)
{
    std::fputs(qPrintable(QCoreApplication::translate("ondix", "ondix: %1 (см. --help)")
                              .arg(ondix::escapedForMessage(message)) +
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

// Whether the command line asks only for the help or the version, which the
// program prints without opening a window. (The help of the toolkit's own
// options, --help-all, describes the window's application and takes one.)
bool asksForTextOnly(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-h" || arg == "--help" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    ondix::keepQtMessagesOffStandardError("ondix");
    // The help and the version need no display: for them a core application
    // reads the command line, so that they work over a plain terminal too.
    const std::unique_ptr<QCoreApplication> app =
        asksForTextOnly(argc, argv) ? std::make_unique<QCoreApplication>(argc, argv)
                                    : std::make_unique<QApplication>(argc, argv);
    // Where the program's choices are remembered (QSettings).
    QCoreApplication::setOrganizationName(QStringLiteral("Ondix"));
    QCoreApplication::setApplicationName(QStringLiteral("ondix"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ONDIX_VERSION));
    // Before anything reads the settings, the language first.
    const QString oddSettings = ondix::keepSettingsAwayFromOddFiles();

    // Qt has taken its own options (-platform, -style and the like) from the
    // arguments. A first reading finds the language asked for, so that the
    // help and every complaint about the command line are in it too.
    std::optional<ondix::Language> commandLine;
    std::optional<QString> unknownLanguage;
    {
        CommandLine first;
        first.parser.parse(QCoreApplication::arguments());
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
    if (!line.parser.parse(QCoreApplication::arguments()))
        return usageError(line.parser.errorText());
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

    QApplication::setWindowIcon(ondix::appIcon());
    // Lets the desktop match the windows to the installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.ondix"));
    // The program ends when the last of its windows closes.
    QApplication::setQuitOnLastWindowClosed(true);

    ondix::Form1 form;
    form.applyStartSpeed();
    form.show();
    if (form.sceneWantedAtStart()) form.openScene();
    if (!oddSettings.isEmpty())
        form.showStatus(
            QCoreApplication::translate(
                "ondix", "Выбор не запомнится в этот раз: файл настроек «%1» не обычный файл")
                .arg(ondix::escapedForMessage(oddSettings)));
    // Once the window shows, so that a message about the file has its window
    // under it.
    if (!files.isEmpty())
        QTimer::singleShot(0, &form,
                           [&form, file = files.first()] { form.setupActions().openFile(file); });
    return QCoreApplication::exec();
}
