/*
 * Turns the sweep's arguments into a SweepCommandLine. parseInto walks them once: an option found
 * in sweepTable changes a SweepParse at once, while options of the single run are collected and
 * applied after the last argument. Then come the checks and defaults that depend on several
 * options: the formula list, the output file and the grid size. The parsing helpers report bad
 * input by throwing UsageError, which parseSweepCommandLine turns into a result of kind Error. The
 * same table supplies the option lines of the usage text.
 */
#include "app/batch/sweepoptions.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <thread>

namespace ondix::batch {

namespace {

// A FROM or TO: the C form with a point ("0.25", "1e-3"), or the user's locale
// form ("0,25" under a decimal comma). Finite only.
bool readRangeNumber(const QString& text, double& v)
{
    // The C form is tried first, so "1.000" is 1 even in a locale where the point groups
    // thousands. A character outside Latin-1 becomes a question mark, which from_chars does not
    // accept, and the text goes on to the locale.
    const QByteArray latin = text.toLatin1();
    const auto [end, ec] =
        std::from_chars(latin.begin(), latin.end(), v, std::chars_format::general);
    // The whole text must be used up: "0,25" stops at the comma after reading 0 and would
    // otherwise pass as 0. from_chars also reads "inf" and "nan", hence the finite check.
    if (ec == std::errc() && end == latin.end()) return std::isfinite(v);
    bool ok = false;
    v = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(v);
}

VaryRange parseVary(const QString& value)
{
    const UsageError malformed{QStringLiteral("--vary needs BOX=FROM:TO:COUNT, got ") +
                               quotedArgument(value)};
    // The first equals sign ends the box name; a later one stays in the range and makes its number
    // unreadable.
    const qsizetype eq = value.indexOf(u'=');
    if (eq < 0) throw malformed;
    VaryRange r;
    const QString name = value.left(eq);
    const std::optional<InputBox> box = inputBoxCalled(name);
    if (!box) throw UsageError{QStringLiteral("--vary: unknown box ") + quotedArgument(name)};
    r.box = *box;
    // Every input box but Text10 (NC0), which is 0 in every point: no display.
    if (r.box == InputBox::Text10)
        throw UsageError{name + QStringLiteral(" is 0 in every sweep point and cannot be varied")};
    // Empty parts are kept, so "0::5" still has three parts and is reported as a bad TO, while
    // "0:5" is malformed.
    const QStringList parts = value.mid(eq + 1).split(u':');
    if (parts.size() != 3) throw malformed;
    const QString what = QStringLiteral(" of --vary ") + name;
    if (!readRangeNumber(parts[0], r.from))
        throw UsageError{QStringLiteral("FROM") + what + QStringLiteral(" is no number: ") +
                         quotedArgument(parts[0])};
    if (!readRangeNumber(parts[1], r.to))
        throw UsageError{QStringLiteral("TO") + what + QStringLiteral(" is no number: ") +
                         quotedArgument(parts[1])};
    const WholeNumber count = readWholeNumber(parts[2]);
    r.count = count.value;
    // COUNT 1 is allowed and gives FROM alone. At least 1 also keeps COUNT - 1 from going negative
    // in the width check below, which refuses -1e308 to 1e308 because the difference overflows to
    // infinity.
    if (!count.isNumber() || r.count < 1)
        throw UsageError{QStringLiteral("COUNT") + what +
                         QStringLiteral(" must be a whole number of at least 1, got ") +
                         quotedArgument(parts[2])};
    // Every value FROM + j * (TO - FROM) / (COUNT - 1) must be a finite double.
    if (!std::isfinite(double(r.count - 1) * (r.to - r.from)))
        throw UsageError{QStringLiteral("the range") + what + QStringLiteral(" is too wide")};
    return r;
}

std::int64_t parsePositive(const QString& option, const QString& value)
{
    const WholeNumber n = readWholeNumber(value);
    if (!n.isNumber() || n.value < 1)
        throw UsageError{option + QStringLiteral(" needs a whole number of at least 1, got ") +
                         quotedArgument(value)};
    return n.value;
}

void parseShard(SweepOptions& o, const QString& value)
{
    const QStringList parts = value.split(u'/');
    // value() gives an empty string for a part that is not there, so the text can be read before
    // the number of parts is checked below.
    const WholeNumber index = readWholeNumber(parts.value(0));
    const WholeNumber count = readWholeNumber(parts.value(1));
    if (parts.size() != 2 || !index.isNumber() || !count.isNumber() || count.value < 1 ||
        index.value >= count.value)
        throw UsageError{QStringLiteral("--shard needs I/N with 0 <= I < N, got ") +
                         quotedArgument(value)};
    // Reached only when every check has passed, so the two fields change together. For "2/3" the
    // shard has points 2, 5, 8 and so on; "3/3" is refused, as the remainders modulo 3 end at 2.
    o.shardIndex = index.value;
    o.shardCount = count.value;
}

QList<FormulaMode> parseFormulas(const QString& value)
{
    QList<FormulaMode> formulas;
    for (const QString& name : value.split(u',')) {
        const std::optional<FormulaMode> named = formulaFromName(name);
        if (!named)
            throw UsageError{QStringLiteral("unknown formula ") + quotedArgument(name) +
                             QStringLiteral(" in --formulas")};
        const FormulaMode mode = *named;
        // Compares modes and not spellings. A mode listed twice would run every point twice with
        // the same formula.
        if (formulas.contains(mode))
            throw UsageError{QStringLiteral("formula ") + quotedArgument(name) +
                             QStringLiteral(" is named twice in --formulas")};
        formulas.append(mode);
    }
    return formulas;
}

int parsePeriods(const QString& value)
{
    // The least P is 2 because the CSV gets periods 1 to P-1, so a run to the close of period 1
    // would give no rows. The upper bound also makes the narrowing to int lossless.
    const WholeNumber n = readWholeNumber(value);
    if (!n.isNumber() || n.value < 2 || n.value > maxSweepPeriods)
        throw UsageError{QStringLiteral("--periods needs a whole number from 2 to ") +
                         QString::number(maxSweepPeriods) + QStringLiteral(", got ") +
                         quotedArgument(value)};
    return int(n.value);
}

using V = const QString&; // a name or a value

// A single run's option, given to the sweep, for the run of every point.
void passToRun(SweepParse& p, V name, V value)
{
    // Stores the single run's own table entry, so the option takes effect together with the
    // collected ones. The name must therefore be in experimentOptions() as well as in sweepTable.
    p.run.append({findOption(experimentOptions(), name), value});
}

const Option<SweepParse> sweepTable[] = {
    {.name = "--vary",
     .value = "BOX=FROM:TO:COUNT",
     .help = "COUNT values of an input box (named as for --set;\n"
             "its CSV column is named Text..) from FROM to TO, both\n"
             "included (repeatable; points are numbered from 0,\n"
             "the first --vary varying slowest)",
     .apply =
         [](SweepParse& p, V, V value) {
             // The range is parsed in full before the duplicate check, and boxes are compared by
             // their enum value, so the message names the box by inputBoxName and not as it was
             // typed.
             const VaryRange r = parseVary(value);
             for (const VaryRange& other : p.options.ranges)
                 if (other.box == r.box)
                     throw UsageError{inputBoxName(r.box) + QStringLiteral(" is varied twice")};
             p.options.ranges.append(r);
         }},
    {.name = "--out",
     .value = "FILE",
     .help = "the CSV file (required), replaced whole when the sweep\n"
             "ends; - writes it to standard output",
     .apply =
         [](SweepParse& p, V, V value) {
             if (value.isEmpty()) throw UsageError{QStringLiteral("--out needs a file name")};
             p.options.outFile = value;
         }},
    {.name = "--jobs",
     .value = "N",
     .help = "worker threads (default: every core)",
     .apply =
         [](SweepParse& p, V name, V value) {
             // The limit is checked on the 64-bit number, before the cast to int could cut it.
             const std::int64_t n = parsePositive(name, value);
             if (n > 4096)
                 throw UsageError{QStringLiteral("--jobs is too large, got ") +
                                  quotedArgument(value)};
             p.options.jobs = int(n);
         }},
    {.name = "--shard",
     .value = "I/N",
     .help = "only the points whose number is I modulo N",
     .apply = [](SweepParse& p, V, V value) { parseShard(p.options, value); }},
    {.name = "--formulas",
     .value = "LIST",
     .help = "comma list of retarded, lorentz, shockwave\n"
             "(default: the one of --formula)",
     .apply = [](SweepParse& p, V, V value) { p.options.formulas = parseFormulas(value); }},
    {.name = "--periods",
     .value = "P",
     .help = "run to the close of period P, 2..99 (default 20)",
     .apply = [](SweepParse& p, V, V value) { p.options.periods = parsePeriods(value); }},
    {.name = "--stop-after",
     .value = "N",
     .help = "a run without that close by step N fails\n"
             "(default 10000000; 0: never)",
     .apply = passToRun},
    {.name = "--lang",
     .value = "ru|en",
     .help = "the language of the program's messages in the failure\n"
             "column (default ru)",
     .apply = [](SweepParse& p, V, V value) { p.options.language = parseLanguage(value); }},
    {.name = "--exact",
     .value = nullptr,
     .help = "every point in closed form only, without stepping:\n"
             "the exact values in v, v1n, v1k, v1 too",
     .apply = [](SweepParse& p, V, V) { p.options.exact = true; }},
};

// The grid's number of points must be a count the sweep can number.
void checkGridSize(const QList<VaryRange>& ranges)
{
    // Starts at 1, so a sweep without --vary is a grid of one point. Two ranges of 10000000000
    // values each would make 1e20 points, beyond the 64-bit limit of about 9.2e18, and are
    // refused.
    std::int64_t points = 1;
    for (const VaryRange& r : ranges)
        if (__builtin_mul_overflow(points, r.count, &points))
            throw UsageError{QStringLiteral("the grid has too many points")};
}

void parseInto(SweepCommandLine& line, const QStringList& args)
{
    SweepParse p;
    // hardware_concurrency() may return 0 when the number of cores is unknown; the sweep then
    // defaults to one thread.
    p.options.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    ArgumentReader reader(args, 0);
    while (reader.next()) {
        if (reader.argument() == u"--help" || reader.argument() == u"--version") {
            line.kind = reader.argument() == u"--help" ? SweepCommandLine::Kind::Help
                                                       : SweepCommandLine::Kind::Version;
            // Help and version end the parsing here, so later arguments are not read and --out is
            // not required. An error in an earlier argument has already been thrown.
            return;
        }
        const QString& name = reader.name();
        // The sweep's table is searched first, so its own entry wins for a name that both tables
        // have, such as --stop-after.
        if (const Option<SweepParse>* own = findOption(sweepOptions(), name)) {
            own->apply(p, name, reader.valueOf(*own));
            continue;
        }
        const ExperimentOption* run = findOption(experimentOptions(), name);
        if (!run) throw UsageError{QStringLiteral("unknown option ") + quotedArgument(name)};
        if (!run->inSweep) throw UsageError{name + QStringLiteral(" is not a sweep option")};
        p.run.append({run, reader.valueOf(*run)});
    }
    SweepOptions& o = line.options;
    o = p.options;
    // Applied only now because --lang may come after the options whose handling takes the
    // language.
    applyExperimentOptions(o.experiment, p.run, o.language);
    // Set after the collected options, so that none of them can leave this box unchecked.
    o.experiment.formula.setChecked(CheckBox::Check1, true);
    // Needs the run's options in place: without --formulas the list is the one mode that they left
    // in the experiment.
    if (o.formulas.isEmpty()) o.formulas = {o.experiment.formula.mode};
    if (o.outFile.isEmpty()) throw UsageError{QStringLiteral("sweep needs --out FILE.csv")};
    checkGridSize(o.ranges);
}

} // namespace

SweepCommandLine parseSweepCommandLine(const QStringList& args)
{
    SweepCommandLine line;
    try {
        parseInto(line, args);
    } catch (const UsageError& e) {
        // parseInto fills line.options before its last checks, so a missing --out, for example,
        // would leave half-accepted options beside the error. Starting afresh leaves only the kind
        // and the message.
        line = SweepCommandLine{};
        line.kind = SweepCommandLine::Kind::Error;
        line.error = e.message;
    }
    return line;
}

OptionTable<SweepParse> sweepOptions()
{
    return sweepTable;
}

QString sweepUsageText()
{
    return QStringLiteral(
               "Sweep options (after sweep; with --set, --formula, --plus-k, --plus-l):\n"
               "  Every grid point and formula is one run in Auto mode with no display\n"
               "  (Text10 = 0) to the close of period P; its periods 1..P-1 go to the CSV.\n") +
           usageLines(sweepOptions()) +
           QStringLiteral(
               "  Ctrl+C keeps the rows of the points finished in order; exit status 130.\n"
               "  A failure (a write error, no worker thread) keeps the old file; status 1.\n");
}

} // namespace ondix::batch
