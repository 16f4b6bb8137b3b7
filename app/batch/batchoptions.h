#pragma once

#include "app/batch/optiontable.h"
#include "engine/experimentstate.h"
#include "engine/inputboxes.h"
#include "engine/messagetext.h" // escapedForMessage
#include "engine/setupfile.h"
#include "translations/language.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

// The command line of ondix-batch.
namespace ondix::batch {

// The buttons of the main window that an experiment script presses.
enum class RunAction { Start, Continue, NC0Steps }; // Command1, Command3, Command4

// What a calculator script does, item by item.
enum class CalculatorItem { Cartesian, Polar, Lorentz, Retarded, Press1, Press2 };

using BoxSettings = QList<std::pair<QString, QString>>;    // box name, text; later ones win
using InputSettings = QList<std::pair<InputBox, QString>>; // box, text; later ones win

struct ExperimentOptions
{
    InputSettings texts;
    FormulaChoice formula;               // the option buttons, Auto, +К, +Л
    QString answers;                     // 'y' and 'n'; No once used up
    std::int64_t stopAfter = 10000000;   // 0: never
    std::optional<std::int32_t> periods; // the setup's `periods`; absent: lastPeriod
    QList<RunAction> actions{RunAction::Start};
    bool outputs = false;
    bool state = false;
    QString tablesFile; // empty: none
    QString canvasFile; // empty: none
    QString sceneFile;  // empty: none; PNG, or SVG for a name ending in .svg
    QSize sceneSize{1280, 720};
};

struct CalculatorOptions
{
    BoxSettings texts;
    QList<CalculatorItem> items;
    bool state = false;
};

struct CommandLine
{
    enum class Kind { Experiment, Calculator, Help, Version, Error };
    Kind kind = Kind::Experiment;
    ExperimentOptions experiment;
    CalculatorOptions calculator;
    // The language of the program's texts in the transcript: Russian unless
    // --lang says otherwise, so that scripts can rely on the transcript.
    Language language = Language::Russian;
    QString error; // one line, for Kind::Error
};

// The options of each command, in the order of the usage: the experiment's,
// the calculator's, and those of both (--lang). The sweep's are in
// sweepoptions.h.
using ExperimentOption = Option<ExperimentOptions>;
OptionTable<ExperimentOptions> experimentOptions();
OptionTable<CalculatorOptions> calculatorOptions();
OptionTable<Language> commonOptions();

// An experiment option as given on the command line, with its value.
struct GivenOption
{
    const ExperimentOption* option;
    QString value;
};

// The given options applied: every --setup file first, in the order given,
// then the other options in theirs. A setup's refusal is in the given language
// when the application exists (its translation needs one). Throws UsageError.
void applyExperimentOptions(ExperimentOptions& options, const QList<GivenOption>& given,
                            Language language);

// --lang's value; throws UsageError.
Language parseLanguage(const QString& value);

// The arguments after the program name. Every --setup file is read and
// applied first, in the order given, then the other options in theirs. A
// setup's refusal is in the language of --lang when the application exists
// (its translation needs one).
CommandLine parseCommandLine(const QStringList& args);

// A setup applied to the options as the window applies it to its controls:
// its input texts after the texts already set (a later text wins), its formula
// and check boxes in place of the options' (Setup::applyTo, so that checking
// Check2 or Check3 clears the other, as a later --plus-k or --plus-l does).
// Applied before a command line's other options, which then override it. The
// picture number, title and description do not concern a script.
void applySetup(const Setup& setup, ExperimentOptions& options);

// openSetupFile, then applySetup. Returns the message naming the file and the
// problem when the file is refused (options unchanged), else an empty text.
QString applySetupFile(const QString& path, ExperimentOptions& options);

// Whether a run draws what can be seen: the canvas saved by --canvas, or the
// frames of its displays, which come when Text10 reads as an NC0 above 0 (a
// frame that fails ends the run with its message, so frames are drawn even
// when nothing records them). Such a run needs the GUI application for the
// text it draws; any other starts with the core one alone. The one place that
// decides it.
bool runDraws(const ExperimentOptions& options);

// What --help prints.
QString usageText();
// What --version prints: the program's name and version, one line.
QString versionText();

// One line on err: standard output could not be written, and why (an errno
// value, or 0 when none was set).
void reportLostOutput(std::FILE* err, int error);
// One line on err: the message of a UsageError, pointing to --help.
void reportUsageError(std::FILE* err, const QString& message);
// One line on err: this build lacks the translation that --lang asks for, so
// the transcript cannot be given. Returns the exit status, 1.
int reportMissingTexts(std::FILE* err);
// text on out, checked like every other write to standard output: 0 when all
// of it reached it, else 1 after reportLostOutput.
int printChecked(const QString& text, std::FILE* out, std::FILE* err);

// An argument as a message echoes it: escaped, in single quotes.
QString quotedArgument(const QString& text);

} // namespace ondix::batch
