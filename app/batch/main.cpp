#include "app/batch/batchoptions.h"
#include "app/batch/batchrun.h"
#include "app/batch/sweep.h"
#include "app/batch/transcript.h"
#include "engine/safefile.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringDecoder>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <memory>
#include <optional>

using namespace ondix::batch;
using ondix::escapedForMessage;
using ondix::LanguageTexts;

namespace {

// The bytes of an argument as a message shows them: ASCII with the escapes of
// escapedForMessage, every other byte as \xHH.
QString bytesForMessage(const char* bytes)
{
    QString text;
    for (const char* p = bytes; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        text += byte < 0x80 ? escapedForMessage(QString(QChar(byte)))
                            : QStringLiteral("\\x%1").arg(uint(byte), 2, 16, QChar(u'0'));
    }
    return u'\'' + text + u'\'';
}

// The arguments after the program name as text in the locale's encoding, or
// nothing when one of them is not valid text in it (a file could not be named
// as the user meant it); that one is reported.
std::optional<QStringList> argumentsAsText(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        QStringDecoder decode(QStringDecoder::System);
        QString arg = decode(QByteArrayView(argv[i]));
        if (decode.hasError()) {
            reportUsageError(
                stderr,
                QStringLiteral("argument %1 is not valid text in the locale's encoding: ").arg(i) +
                    bytesForMessage(argv[i]));
            return std::nullopt;
        }
        args.append(std::move(arg));
    }
    return args;
}

// Everything meant for standard output has reached it; otherwise one line on
// standard error and status 1.
int finish(int status, bool written, int error)
{
    if (written) return status;
    reportLostOutput(stderr, error);
    return 1;
}

int finish(int status, Transcript& transcript)
{
    const bool written = transcript.flush();
    return finish(status, written, transcript.error());
}

// The application a run needs: the core one, which a translation needs, or
// for an experiment that draws a GUI one, since the canvas draws text (no
// screen is needed). Our own arguments are not the toolkit's.
std::unique_ptr<QCoreApplication> makeApplication(char* program, bool coreOnly)
{
    static int qtArgc = 1;
    static char* qtArgv[] = {program, nullptr};
    std::unique_ptr<QCoreApplication> app;
    if (coreOnly) {
        app = std::make_unique<QCoreApplication>(qtArgc, qtArgv);
    } else {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(qtArgc, qtArgv);
    }
    // The application has set the C locale from the environment; the runner's
    // own numbers are C-locale text.
    std::setlocale(LC_NUMERIC, "C");
    return app;
}

} // namespace

int main(int argc, char** argv)
{
    ondix::keepQtMessagesOffStandardError("ondix-batch");
    const std::optional<QStringList> args = argumentsAsText(argc, argv);
    if (!args) return 2;
    // Made before the command line is read, so that a --setup file's refusal
    // can be in the language of --lang.
    const QString command = args->isEmpty() ? QString() : args->first();
    std::unique_ptr<QCoreApplication> app = makeApplication(argv[0], true);
    if (command == u"sweep") return sweepMain(args->mid(1), stdout, stderr);
    const CommandLine line = parseCommandLine(*args);
    if (line.kind == CommandLine::Kind::Experiment && runDraws(line.experiment)) {
        app.reset();
        app = makeApplication(argv[0], false);
    }

    switch (line.kind) {
    case CommandLine::Kind::Help:
    case CommandLine::Kind::Version:
        return printChecked(line.kind == CommandLine::Kind::Help ? usageText() : versionText(),
                            stdout, stderr);
    case CommandLine::Kind::Error:
        reportUsageError(stderr, line.error);
        return 2;
    case CommandLine::Kind::Calculator: {
        const LanguageTexts texts(line.language);
        if (!texts.installed()) return reportMissingTexts(stderr);
        Transcript transcript(stdout);
        const int status = runCalculatorScript(line.calculator, transcript);
        return finish(status, transcript);
    }
    case CommandLine::Kind::Experiment:
        break;
    }

    const LanguageTexts texts(line.language);
    if (!texts.installed()) return reportMissingTexts(stderr);
    Transcript transcript(stdout);
    const int status = runExperimentScript(line.experiment, transcript, stderr);
    return finish(status, transcript);
}
