#include "batchoptions.h"
#include "batchrun.h"
#include "sweep.h"
#include "transcript.h"

#include <QGuiApplication>
#include <clocale>
#include <cstdio>

using namespace ondix::batch;

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    if (!args.isEmpty() && args[0] == u"sweep") return sweepMain(args.mid(1), stdout, stderr);
    const CommandLine line = parseCommandLine(args);

    switch (line.kind) {
    case CommandLine::Kind::Help:
        std::fputs(usageText().toUtf8().constData(), stdout);
        return 0;
    case CommandLine::Kind::Error:
        std::fprintf(stderr, "ondix-batch: %s (see --help)\n", line.error.toUtf8().constData());
        return 2;
    case CommandLine::Kind::Calculator: {
        Transcript transcript(stdout);
        return runCalculatorScript(line.calculator, transcript);
    }
    case CommandLine::Kind::Experiment:
        break;
    }

    // The canvas draws text, which needs a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Our own arguments are not the toolkit's.
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QGuiApplication app(qtArgc, qtArgv);
    // The application has set the C locale from the environment; the runner's
    // own numbers are C-locale text.
    std::setlocale(LC_NUMERIC, "C");

    Transcript transcript(stdout);
    int status = runExperimentScript(line.experiment, transcript, stderr);
    if (!transcript.flush()) status = 1;
    return status;
}
