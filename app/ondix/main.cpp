#include "appicon.h"
#include "form1.h"
#include "language.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <optional>

namespace {

int usageError(const QString& message)
{
    std::fprintf(stderr, "ondix: %s (see --help)\n", qPrintable(message));
    return 2;
}

} // namespace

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

    // The toolkit has taken its own options (-platform, ...); ours are left.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Ondix: a computational experiment on the Doppler effect."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption lang(
        QStringLiteral("lang"),
        QStringLiteral("The language of the windows, ru or en; without it, the one chosen in "
                       "the program's menu, else the locale's (Russian for a Russian locale, "
                       "English for any other). Numbers follow the locale in either."),
        QStringLiteral("ru|en"));
    parser.addOption(lang);
    if (!parser.parse(QApplication::arguments())) return usageError(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("unexpected argument '%1'")
                              .arg(parser.positionalArguments().constFirst()));
    std::optional<ondix::Language> commandLine;
    if (parser.isSet(lang)) {
        commandLine = ondix::languageFromCode(parser.value(lang));
        if (!commandLine)
            return usageError(
                QStringLiteral("unknown language '%1' (ru or en)").arg(parser.value(lang)));
    }

    // The program's texts, and the toolkit's own (the Yes and No of the message
    // boxes) where the system has them; numbers keep the user's locale.
    const ondix::LanguageTexts texts(ondix::startLanguage(commandLine),
                                     ondix::LanguageTexts::Toolkit::With);

    ondix::Form1 form;
    form.show();
    return QApplication::exec();
}
