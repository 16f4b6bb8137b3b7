/*
 * Turns the arguments of ondix-batch into a CommandLine, and holds the option tables that both the
 * parser and the usage text are built from. Each table row carries a function that checks its
 * value and stores it; a bad value throws UsageError, which parseCommandLine turns into a line of
 * Kind::Error. Calculator options are applied as they are read, while experiment options are
 * collected first, because setup files must go in ahead of the rest and their messages need the
 * final language. The helpers at the end print usage, version and errors, and decide whether a run
 * draws.
 */
#include "app/batch/batchoptions.h"

#include "app/batch/sweepoptions.h" // sweepUsageText
#include "calculator/calculatorlogic.h"
#include "engine/numbertext.h"
#include "engine/safefile.h" // systemErrorText

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <limits>

namespace ondix::batch {

namespace {

// Where a file name leads: the canonical path of an existing file, else the
// real path of its folder with the name in it, else the cleaned absolute path.
// The folder is taken from the name as written and resolved by the system:
// "link/../out" is out in the folder above link's target, not beside link.
QString fileIdentity(const QString& name)
{
    // canonicalFilePath is empty for a file that does not exist, as an output may not yet; the
    // steps below then work from its folder.
    const QString canonical = QFileInfo(name).canonicalFilePath();
    if (!canonical.isEmpty()) return canonical;
    const qsizetype slash = name.lastIndexOf(u'/');
    // The slash stays in the folder, so that "/out" gives "/" and not an empty name. A name
    // without a slash lies in the current folder.
    const QString folder = slash < 0 ? QStringLiteral(".") : name.left(slash + 1);
    char real[PATH_MAX];
    // realpath fails when the folder itself does not exist; only then is the name cleaned as text,
    // without asking the system.
    if (::realpath(QFile::encodeName(folder).constData(), real))
        return QFile::decodeName(real) + u'/' + name.mid(slash + 1);
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

bool sameFile(const QString& a, const QString& b)
{
    return fileIdentity(a) == fileIdentity(b);
}

// BOX=TEXT, BOX one of the names the lookup knows.
template <typename Box, typename Lookup>
std::pair<Box, QString> parseSetting(const QString& value, Lookup lookup)
{
    // Only the first '=' separates, so the text may hold more of them or be empty: "dt=a=b" sets
    // dt to "a=b", and "dt=" sets it to nothing.
    const qsizetype eq = value.indexOf(u'=');
    if (eq < 0)
        throw UsageError{QStringLiteral("--set needs BOX=TEXT, got ") + quotedArgument(value)};
    const QString name = value.left(eq);
    const std::optional<Box> box = lookup(name);
    if (!box) throw UsageError{QStringLiteral("unknown box ") + quotedArgument(name)};
    return {*box, value.mid(eq + 1)};
}

// The calculator's boxes are known by their names alone, so the name itself is the box. The
// optional gives parseSetting the same kind of answer as the experiment's lookup does.
std::optional<QString> calculatorBoxNamed(const QString& name)
{
    if (calculatorInputBoxes().contains(name)) return name;
    return std::nullopt;
}

FormulaMode parseFormula(const QString& value)
{
    if (const std::optional<FormulaMode> mode = formulaFromName(value)) return *mode;
    throw UsageError{QStringLiteral("unknown formula ") + quotedArgument(value)};
}

QString parseAnswers(const QString& value)
{
    // An empty value passes and leaves no replies, so every question is then answered No.
    // BatchHost reads anything but 'y' as No, which is why other letters have to be refused here.
    for (QChar c : value)
        if (c != u'y' && c != u'n')
            throw UsageError{QStringLiteral("--answers takes only y and n, got ") +
                             quotedArgument(value)};
    return value;
}

std::int64_t parseCount(const QString& option, const QString& value)
{
    // The reader tells apart the ways a value can fail, so that each gets its own message; only
    // Number returns.
    const WholeNumber n = readWholeNumber(value);
    switch (n.reading) {
    case WholeNumber::Reading::Number:
        return n.value;
    case WholeNumber::Reading::Negative:
        throw UsageError{option + QStringLiteral(" cannot be negative, got ") +
                         quotedArgument(value)};
    case WholeNumber::Reading::TooLarge:
        throw UsageError{option + QStringLiteral(" is too large, got ") + quotedArgument(value)};
    // Leaves the switch for the throw below it, so no path reaches the end of the function without
    // a value.
    case WholeNumber::Reading::NoNumber:
        break;
    }
    throw UsageError{option + QStringLiteral(" needs a whole number, got ") +
                     quotedArgument(value)};
}

// A comma list of names; the empty text is the empty list.
template <typename Item, typename Lookup>
QList<Item> parseList(const QString& option, const QString& value, Lookup lookup)
{
    QList<Item> items;
    // Splitting an empty text would give one empty name, which the lookups refuse, so the empty
    // list is returned first. Empty names inside a list are still refused: "start,,nc0" fails on
    // its second item.
    if (value.isEmpty()) return items;
    for (const QString& name : value.split(u',')) {
        Item item;
        // The item has no set value until the lookup fills it, so a lookup must assign it whenever
        // it returns true.
        if (!lookup(name, item))
            throw UsageError{QStringLiteral("unknown item ") + quotedArgument(name) +
                             QStringLiteral(" in ") + option};
        items.append(item);
    }
    return items;
}

// Leaves action untouched when the name is unknown; the false return makes parseList throw. Names
// must match exactly, with no spaces around them and in lower case.
bool lookupAction(const QString& name, RunAction& action)
{
    if (name == u"start")
        action = RunAction::Start;
    else if (name == u"continue")
        action = RunAction::Continue;
    else if (name == u"nc0")
        action = RunAction::NC0Steps;
    else
        return false;
    return true;
}

// Same contract as lookupAction: the item is written only when true is returned. A new calculator
// item needs a row here as well as a case in CalculatorBatch::apply.
bool lookupCalculatorItem(const QString& name, CalculatorItem& item)
{
    static const std::pair<const char16_t*, CalculatorItem> names[] = {
        {u"cartesian", CalculatorItem::Cartesian},
        {u"polar", CalculatorItem::Polar},
        {u"lorentz", CalculatorItem::Lorentz},
        {u"retarded", CalculatorItem::Retarded},
        {u"1", CalculatorItem::Press1},
        {u"2", CalculatorItem::Press2}};
    for (const auto& [text, value] : names) {
        if (name == QStringView(text)) {
            item = value;
            return true;
        }
    }
    return false;
}

std::int32_t parsePeriods(const QString& option, const QString& value)
{
    const std::int64_t n = parseCount(option, value);
    // The range is checked on the 64-bit count, before it is narrowed. The other way round,
    // 4294967298 would shrink to 2 and pass as a valid number of periods.
    if (!isPeriodsValue(double(n)))
        throw UsageError{
            option +
            QStringLiteral(" must be from %1 to %2, got ").arg(fewestPeriods).arg(lastPeriod) +
            quotedArgument(value)};
    return static_cast<std::int32_t>(n);
}

// "WxH", each a whole number of pixels from 1 to 16384.
QSize parseSize(const QString& option, const QString& value)
{
    const QStringList parts = value.split(u'x');
    // Exactly one 'x' is needed: "640" gives one part and "1x2x3" three, and both end in the error
    // below. "640x" has two parts, but its empty height does not read as a number.
    if (parts.size() == 2) {
        bool okW = false, okH = false;
        const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
        // toInt alone would accept a sign, so "+640x480" is refused by this test of the
        // characters. Values too large for an int fail through okW and okH.
        const bool digits = std::all_of(value.begin(), value.end(), [](QChar c) {
            return c == u'x' || (c >= u'0' && c <= u'9');
        });
        if (digits && okW && okH && w >= 1 && h >= 1 && w <= 16384 && h <= 16384) return {w, h};
    }
    throw UsageError{option + QStringLiteral(" needs WxH, each from 1 to 16384, got ") +
                     quotedArgument(value)};
}

QString requireNonEmpty(const QString& option, const QString& value)
{
    // An empty file name in the options means that no file is wanted, so accepting one here would
    // silently drop the output asked for.
    if (value.isEmpty()) throw UsageError{option + QStringLiteral(" needs a file name")};
    return value;
}

void applySetupOption(ExperimentOptions& o, const QString& name, const QString& value)
{
    // applySetupFile reports a refusal as a text; here it becomes a UsageError, so that a bad
    // setup stops the parse like any other bad value.
    if (const QString error = applySetupFile(requireNonEmpty(name, value), o); !error.isEmpty())
        throw UsageError{error};
}

// Short names for the rows: the options and a text (the name or the value).
using O = ExperimentOptions;
using V = const QString&;

// A sweep takes the options of a single run that set up its experiment, and
// refuses those that mean nothing where each point is one Start in Auto mode
// with no display and its numbers go to the CSV.
const ExperimentOption experimentTable[] = {
    {.name = "--setup",
     .value = "FILE",
     .help = "apply a setup file (.ondix) first: its texts, formula\n"
             "and check boxes, which the options below override;\n"
             "repeatable, later files override earlier ones",
     .apply = applySetupOption,
     .inSweep = true,
     .first = true},
    {.name = "--set",
     .value = "BOX=TEXT",
     .help = "text of an input box (repeatable): Text1..Text12,\n"
             "Text19, or its symbol X1n, X2n, VX1, VX2, Y1n, Y2n,\n"
             "VY1, VY2, dt, NC0, v0, Vs, scale (in that order)",
     .apply = [](O& o, V,
                 V value) { o.texts.append(parseSetting<InputBox>(value, inputBoxCalled)); },
     .inSweep = true},
    {.name = "--formula",
     .value = "MODE",
     .help = "shockwave, retarded (default) or lorentz",
     .apply = [](O& o, V, V value) { o.formula.mode = parseFormula(value); },
     .inSweep = true},
    {.name = "--auto",
     .value = nullptr,
     .help = "check Auto (Check1)",
     .apply = [](O& o, V, V) { o.formula.setChecked(CheckBox::Check1, true); },
     .inSweep = true},
    {.name = "--plus-k",
     .value = nullptr,
     .help = "check +K (Check2), clearing a setup's +L",
     .apply = [](O& o, V, V) { o.formula.setChecked(CheckBox::Check2, true); }, // over a setup's +L
     .inSweep = true},
    {.name = "--plus-l",
     .value = nullptr,
     .help = "check +L (Check3), clearing a setup's +K;\n"
             "not together with --plus-k",
     .apply = [](O& o, V, V) { o.formula.setChecked(CheckBox::Check3, true); },
     .inSweep = true},
    {.name = "--answers",
     .value = "SEQ",
     .help = "replies to the continue questions, y and n; then No",
     .apply = [](O& o, V, V value) { o.answers = parseAnswers(value); }},
    {.name = "--stop-after",
     .value = "N",
     .help = "in every run, press Stop after step N of that run;\n"
             "0: never (default 10000000)",
     .apply = [](O& o, V name, V value) { o.stopAfter = parseCount(name, value); },
     .inSweep = true},
    // The sweep has a --periods of its own.
    {.name = "--periods",
     .value = "N",
     .help = "end the run at the close of period N, 2..99, as at\n"
             "the close of period 99 (default: a setup's periods,\n"
             "else 99)",
     .apply = [](O& o, V name, V value) { o.periods = parsePeriods(name, value); }},
    {.name = "--run",
     .value = "ACTIONS",
     .help = "comma list of start, continue, nc0 (default start)",
     .apply = [](O& o, V name,
                 V value) { o.actions = parseList<RunAction>(name, value, lookupAction); }},
    {.name = "--outputs",
     .value = nullptr,
     .help = "also record output-box writes and frames",
     .apply = [](O& o, V, V) { o.outputs = true; }},
    {.name = "--state",
     .value = nullptr,
     .help = "print the final state",
     .apply = [](O& o, V, V) { o.state = true; }},
    {.name = "--tables",
     .value = "FILE",
     .help = "write the per-period tables as CSV",
     .apply = [](O& o, V name, V value) { o.tablesFile = requireNonEmpty(name, value); }},
    {.name = "--canvas",
     .value = "FILE",
     .help = "save the animation canvas as BMP",
     .apply = [](O& o, V name, V value) { o.canvasFile = requireNonEmpty(name, value); }},
    {.name = "--scene",
     .value = "FILE",
     .help = "save the scene window's picture of the end of the\n"
             "runs, PNG, or SVG for a name ending in .svg",
     .apply = [](O& o, V name, V value) { o.sceneFile = requireNonEmpty(name, value); },
     .inSweep = true},
    {.name = "--scene-size",
     .value = "WxH",
     .help = "its size in pixels (default 1280x720)",
     .apply = [](O& o, V name, V value) { o.sceneSize = parseSize(name, value); },
     .inSweep = true},
};

// These rows set neither the first nor the inSweep flag: parseInto applies them in the order they
// come. --set is looked up among the calculator's own boxes, not the experiment's.
const Option<CalculatorOptions> calculatorTable[] = {
    {.name = "--set",
     .value = "BOX=TEXT",
     .help = "initial text of a box: Text1..Text12 (repeatable)",
     .apply = [](CalculatorOptions& o, V,
                 V value) { o.texts.append(parseSetting<QString>(value, calculatorBoxNamed)); }},
    {.name = "--do",
     .value = "ITEMS",
     .help = "comma list of cartesian, polar, lorentz, retarded,\n"
             "1 (Command1), 2 (Command2)",
     .apply =
         [](CalculatorOptions& o, V name, V value) {
             // The list replaces the one before it, so of several --do options only the last
             // counts, while repeated --set options add up.
             o.items = parseList<CalculatorItem>(name, value, lookupCalculatorItem);
         }},
    {.name = "--state",
     .value = nullptr,
     .help = "print the final calculator state",
     .apply = [](CalculatorOptions& o, V, V) { o.state = true; }},
};

// Its rows act on the Language alone, not on either command's options, so one table serves both
// the experiment and the calculator.
const Option<Language> commonTable[] = {
    {.name = "--lang",
     .value = "ru|en",
     .help = "the language of the program's texts: ru (default)\n"
             "or en; numbers follow the locale in either",
     .apply = [](Language& language, V, V value) { language = parseLanguage(value); }},
};

// Fills the line in place and throws UsageError half-way on bad input, so the caller must discard
// what was filled. The command word is recognised only as the first argument; without one the line
// stays an experiment.
void parseInto(CommandLine& line, const QStringList& args)
{
    qsizetype i = 0;
    if (!args.isEmpty() && args[0] == u"calc") {
        line.kind = CommandLine::Kind::Calculator;
        ++i;
    } else if (!args.isEmpty() && args[0] == u"experiment") {
        ++i;
    }
    const bool calculator = line.kind == CommandLine::Kind::Calculator;
    // The calculator's options are taken as they come, the experiment's once
    // all are read.
    QList<GivenOption> given;
    ArgumentReader reader(args, i);
    while (reader.next()) {
        // Ends the parse at once: later arguments are not looked at and the collected experiment
        // options are never applied. A bad --set value before --help therefore still gives the
        // help for an experiment, but an error after calc, where it is applied as it is read.
        if (reader.argument() == u"--help" || reader.argument() == u"--version") {
            line.kind = reader.argument() == u"--help" ? CommandLine::Kind::Help
                                                       : CommandLine::Kind::Version;
            return;
        }
        const QString& name = reader.name();
        // The common options are looked up first, so --lang is taken with either command and at
        // any place among the options.
        if (const Option<Language>* common = findOption(commonOptions(), name)) {
            common->apply(line.language, name, reader.valueOf(*common));
        } else if (calculator) {
            const Option<CalculatorOptions>* option = findOption(calculatorOptions(), name);
            if (!option)
                throw UsageError{QStringLiteral("unknown option ") + quotedArgument(name) +
                                 QStringLiteral(" for calc")};
            option->apply(line.calculator, name, reader.valueOf(*option));
        } else {
            const ExperimentOption* option = findOption(experimentOptions(), name);
            if (!option) throw UsageError{QStringLiteral("unknown option ") + quotedArgument(name)};
            // Only the name and the presence of a value are settled here; the value is checked
            // when applied below. By then a --lang standing after --setup has been read too.
            given.append({option, reader.valueOf(*option)});
        }
    }
    // For the calculator the list is empty, so the experiment keeps its defaults and the file
    // checks below find no names to compare.
    applyExperimentOptions(line.experiment, given, line.language);
    const ExperimentOptions& o = line.experiment;
    // One would overwrite the other.
    if (!o.tablesFile.isEmpty() && !o.canvasFile.isEmpty() && sameFile(o.tablesFile, o.canvasFile))
        throw UsageError{QStringLiteral("--tables and --canvas name the same file ") +
                         quotedArgument(o.canvasFile)};
    // The scene is held against both other outputs, which with the check above covers all three
    // pairs. Names are compared by where they lead, so "out" and "./out" count as one file.
    for (const auto& [other, option] :
         {std::pair{o.tablesFile, "--tables"}, {o.canvasFile, "--canvas"}})
        if (!o.sceneFile.isEmpty() && !other.isEmpty() && sameFile(o.sceneFile, other))
            throw UsageError{QStringLiteral("--scene and ") + QLatin1String(option) +
                             QStringLiteral(" name the same file ") + quotedArgument(o.sceneFile)};
}

} // namespace

OptionTable<ExperimentOptions> experimentOptions()
{
    return experimentTable;
}

OptionTable<CalculatorOptions> calculatorOptions()
{
    return calculatorTable;
}

OptionTable<Language> commonOptions()
{
    return commonTable;
}

Language parseLanguage(const QString& value)
{
    // A code that is not known throws instead of falling back to the default, so a misspelt --lang
    // cannot pass for Russian.
    if (const std::optional<Language> language = languageFromCode(value)) return *language;
    throw UsageError{QStringLiteral("unknown language ") + quotedArgument(value) +
                     QStringLiteral(" (ru or en)")};
}

void applyExperimentOptions(ExperimentOptions& o, const QList<GivenOption>& given,
                            Language language)
{
    {
        // Lives for the setup pass only: a refusal's message is made while it exists, and the
        // block ends before the other options are applied.
        const LanguageTexts texts(language);
        // First pass: the rows marked first, in the order given, so that a setup file never
        // overrides an option, even one that stands before it on the command line.
        for (const auto& [option, value] : given)
            if (option->first) option->apply(o, QLatin1String(option->name), value);
    }
    // The options are counted as given because the formula cannot show the clash: checking one box
    // clears the other. Setups are not counted, so --plus-l over a setup's +K is allowed, while
    // --plus-k with --plus-l is refused. The throw comes after all options have been applied, so
    // the caller must not use them then.
    qsizetype plusK = 0, plusL = 0;
    for (const auto& [option, value] : given) {
        if (option->first) continue;
        const QString name = QLatin1String(option->name);
        option->apply(o, name, value);
        plusK += name == u"--plus-k";
        plusL += name == u"--plus-l";
    }
    if (plusK > 0 && plusL > 0)
        throw UsageError{QStringLiteral("--plus-k and --plus-l exclude each other")};
}

QString quotedArgument(const QString& text)
{
    return u'\'' + escapedForMessage(text) + u'\'';
}

void applySetup(const Setup& setup, ExperimentOptions& options)
{
    // Appending is enough to override: wherever the texts are read, the last one for a box wins.
    for (auto it = setup.inputs.begin(); it != setup.inputs.end(); ++it)
        options.texts.append({it.key(), it.value()});
    setup.applyTo(options.formula);
    // A setup without periods keeps what is there: if a first file sets 20 and a second says
    // nothing, the run still ends at 20.
    if (setup.periods) options.periods = setup.periods;
}

QString applySetupFile(const QString& path, ExperimentOptions& options)
{
    const SetupReading reading = openSetupFile(path);
    // Nothing is applied unless the file gave a setup, so a refused file leaves the options as
    // they were.
    if (reading.setup) applySetup(*reading.setup, options);
    return reading.error;
}

bool runDraws(const ExperimentOptions& options)
{
    // A saved picture needs drawing whatever the box texts say, so NC0 matters only when neither
    // file is asked for.
    if (!options.canvasFile.isEmpty() || !options.sceneFile.isEmpty()) return true;
    // NC0 must be found just as the run will find it: the default, then the last setting of the
    // box, as in BatchHost's constructor. With Text10=5 followed by Text10=0 the answer is 0, and
    // nothing is drawn.
    QString nc0 = defaultInputText(InputBox::Text10);
    for (const auto& [box, text] : options.texts)
        if (box == InputBox::Text10) nc0 = text;
    try {
        // Every press reads NC0 from the same text: displays come when it is
        // above 0; one that does not read as an integer ends the run unrun.
        return readInteger(nc0) > 0;
    } catch (const Failure&) {
        return false;
    }
}

CommandLine parseCommandLine(const QStringList& args)
{
    CommandLine line;
    try {
        parseInto(line, args);
    } catch (const UsageError& e) {
        // The exception can come with the line half filled. Starting afresh keeps no part of the
        // options, and the language falls back to the default as well.
        line = CommandLine{};
        line.kind = CommandLine::Kind::Error;
        line.error = e.message;
    }
    return line;
}

void reportLostOutput(std::FILE* err, int error)
{
    // An error of 0 has no system text to show, so a general wording stands in for it.
    std::fprintf(err, "ondix-batch: cannot write standard output: %s\n",
                 error != 0 ? systemErrorText(error).toUtf8().constData() : "write error");
}

void reportUsageError(std::FILE* err, const QString& message)
{
    std::fprintf(err, "ondix-batch: %s (see --help)\n", message.toUtf8().constData());
}

int reportMissingTexts(std::FILE* err)
{
    std::fputs("ondix-batch: this build has no English texts\n", err);
    return 1;
}

int printChecked(const QString& text, std::FILE* out, std::FILE* err)
{
    // Cleared so that a failure which sets no errno is not explained by a stale value from an
    // earlier call; 0 then prints as "write error".
    errno = 0;
    // fputs may only fill the buffer, so a full disk can first show at the flush. ferror also
    // catches a failure left on the stream by an earlier write, even if this text went out.
    if (std::fputs(text.toUtf8().constData(), out) >= 0 && std::fflush(out) == 0 &&
        !std::ferror(out))
        return 0;
    reportLostOutput(err, errno);
    return 1;
}

QString versionText()
{
    // The version is joined to the text by the compiler, so ONDIX_VERSION must be defined as a
    // string literal.
    return QStringLiteral("ondix-batch " ONDIX_VERSION "\n");
}

QString usageText()
{
    // The option lines come from the tables that the parser searches, so a new row shows up here
    // by itself. The commands and exit statuses are plain text and must be kept in step by hand.
    return QStringLiteral(
               "Usage: ondix-batch [experiment] OPTIONS\n"
               "       ondix-batch calc OPTIONS\n"
               "       ondix-batch sweep OPTIONS\n"
               "       ondix-batch --help\n"
               "       ondix-batch --version\n"
               "\n"
               "Drives the experiment engine (or the calculator) without a window and writes\n"
               "every interaction to standard output. Numbers in box texts are read and\n"
               "written in the user's locale (LANG, LC_ALL).\n"
               "\n"
               "Options of both:\n") +
           usageLines(commonOptions()) + QStringLiteral("\nExperiment options:\n") +
           usageLines(experimentOptions()) +
           QStringLiteral("\nCalculator options (after calc):\n") +
           usageLines(calculatorOptions()) +
           QStringLiteral(
               "\n"
               "Exit status: 0 when the script is done, 1 when an output file or standard\n"
               "output cannot be written, 2 on bad usage (--tables and --canvas naming one\n"
               "file, an argument that is not valid text in the locale's encoding).\n"
               "\n") +
           sweepUsageText();
}

} // namespace ondix::batch
