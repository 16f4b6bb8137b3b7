#include "app/batch/sweepoptions.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <thread>

namespace ondix::batch {

namespace {

// Options of a single run that mean nothing in a sweep, where each point is one
// Start in Auto mode with no display and its numbers go to the CSV.
const QStringList singleRunOnly = {QStringLiteral("--answers"), QStringLiteral("--run"),
                                   QStringLiteral("--outputs"), QStringLiteral("--state"),
                                   QStringLiteral("--tables"),  QStringLiteral("--canvas")};

const QStringList sweepValued = {QStringLiteral("--vary"),     QStringLiteral("--out"),
                                 QStringLiteral("--jobs"),     QStringLiteral("--shard"),
                                 QStringLiteral("--formulas"), QStringLiteral("--periods")};

struct UsageError
{
    QString message;
};

// Decimal digits only; false when empty, signed, not digits or too large.
bool readWholeNumber(const QString& text, std::int64_t& n)
{
    const QByteArray digits = text.toLatin1();
    // from_chars alone would take a minus sign.
    if (digits.isEmpty() || digits[0] < '0' || digits[0] > '9') return false;
    const auto [end, ec] = std::from_chars(digits.begin(), digits.end(), n);
    return ec == std::errc() && end == digits.end();
}

// A FROM or TO: the C form with a point ("0.25", "1e-3"), or the user's locale
// form ("0,25" under a decimal comma). Finite only.
bool readRangeNumber(const QString& text, double& v)
{
    const QByteArray latin = text.toLatin1();
    const auto [end, ec] =
        std::from_chars(latin.begin(), latin.end(), v, std::chars_format::general);
    if (ec == std::errc() && end == latin.end()) return std::isfinite(v);
    bool ok = false;
    v = QLocale().toDouble(text, &ok);
    return ok && std::isfinite(v);
}

VaryRange parseVary(const QString& value)
{
    const UsageError malformed{QStringLiteral("--vary needs BOX=FROM:TO:COUNT, got ") +
                               quotedArgument(value)};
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
    const QStringList parts = value.mid(eq + 1).split(u':');
    if (parts.size() != 3) throw malformed;
    const QString what = QStringLiteral(" of --vary ") + name;
    if (!readRangeNumber(parts[0], r.from))
        throw UsageError{QStringLiteral("FROM") + what + QStringLiteral(" is no number: ") +
                         quotedArgument(parts[0])};
    if (!readRangeNumber(parts[1], r.to))
        throw UsageError{QStringLiteral("TO") + what + QStringLiteral(" is no number: ") +
                         quotedArgument(parts[1])};
    if (!readWholeNumber(parts[2], r.count) || r.count < 1)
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
    std::int64_t n = 0;
    if (!readWholeNumber(value, n) || n < 1)
        throw UsageError{option + QStringLiteral(" needs a whole number of at least 1, got ") +
                         quotedArgument(value)};
    return n;
}

void parseShard(SweepOptions& o, const QString& value)
{
    const QStringList parts = value.split(u'/');
    std::int64_t index = 0, count = 0;
    if (parts.size() != 2 || !readWholeNumber(parts[0], index) ||
        !readWholeNumber(parts[1], count) || count < 1 || index >= count)
        throw UsageError{QStringLiteral("--shard needs I/N with 0 <= I < N, got ") +
                         quotedArgument(value)};
    o.shardIndex = index;
    o.shardCount = count;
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
        if (formulas.contains(mode))
            throw UsageError{QStringLiteral("formula ") + quotedArgument(name) +
                             QStringLiteral(" is named twice in --formulas")};
        formulas.append(mode);
    }
    return formulas;
}

int parsePeriods(const QString& value)
{
    std::int64_t n = 0;
    if (!readWholeNumber(value, n) || n < 2 || n > maxSweepPeriods)
        throw UsageError{QStringLiteral("--periods needs a whole number from 2 to ") +
                         QString::number(maxSweepPeriods) + QStringLiteral(", got ") +
                         quotedArgument(value)};
    return int(n);
}

void applySweepOption(SweepOptions& o, const QString& name, const QString& value)
{
    if (name == u"--vary") {
        const VaryRange r = parseVary(value);
        for (const VaryRange& other : o.ranges)
            if (other.box == r.box)
                throw UsageError{inputBoxName(r.box) + QStringLiteral(" is varied twice")};
        o.ranges.append(r);
    } else if (name == u"--out") {
        if (value.isEmpty()) throw UsageError{QStringLiteral("--out needs a file name")};
        o.outFile = value;
    } else if (name == u"--jobs") {
        const std::int64_t n = parsePositive(name, value);
        if (n > 4096)
            throw UsageError{QStringLiteral("--jobs is too large, got ") + quotedArgument(value)};
        o.jobs = int(n);
    } else if (name == u"--shard") {
        parseShard(o, value);
    } else if (name == u"--formulas") {
        o.formulas = parseFormulas(value);
    } else {
        o.periods = parsePeriods(value);
    }
}

// The grid's number of points must be a count the sweep can number.
void checkGridSize(const QList<VaryRange>& ranges)
{
    std::int64_t points = 1;
    for (const VaryRange& r : ranges)
        if (__builtin_mul_overflow(points, r.count, &points))
            throw UsageError{QStringLiteral("the grid has too many points")};
}

void parseInto(SweepCommandLine& line, const QStringList& args)
{
    SweepOptions& o = line.options;
    o.jobs = int(std::max(1u, std::thread::hardware_concurrency()));
    // The experiment options go to the single run's parser, each with the
    // argument after it unless that is an option itself.
    QStringList experimentArgs;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == u"--help") {
            line.kind = SweepCommandLine::Kind::Help;
            return;
        }
        if (!arg.startsWith(u"--"))
            throw UsageError{QStringLiteral("unexpected argument ") + quotedArgument(arg)};
        if (arg == u"--exact") {
            o.exact = true;
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        const QString name = eq < 0 ? arg : arg.left(eq);
        if (singleRunOnly.contains(name))
            throw UsageError{name + QStringLiteral(" is not a sweep option")};
        if (!sweepValued.contains(name)) {
            experimentArgs.append(arg);
            if (eq < 0 && i + 1 < args.size() && !args[i + 1].startsWith(u"--"))
                experimentArgs.append(args[++i]);
            continue;
        }
        QString value;
        if (eq >= 0)
            value = arg.mid(eq + 1);
        else if (i + 1 < args.size())
            value = args[++i];
        else
            throw UsageError{name + QStringLiteral(" needs a value")};
        applySweepOption(o, name, value);
    }
    const CommandLine experiment = parseCommandLine(experimentArgs);
    if (experiment.kind == CommandLine::Kind::Error) throw UsageError{experiment.error};
    o.experiment = experiment.experiment;
    o.language = experiment.language;
    o.experiment.formula.setChecked(CheckBox::Check1, true);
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
        line = SweepCommandLine{};
        line.kind = SweepCommandLine::Kind::Error;
        line.error = e.message;
    }
    return line;
}

QString sweepUsageText()
{
    return QStringLiteral(
        "Sweep options (after sweep; with --set, --formula, --plus-k, --plus-l):\n"
        "  Every grid point and formula is one run in Auto mode with no display\n"
        "  (Text10 = 0) to the close of period P; its periods 1..P-1 go to the CSV.\n"
        "  --vary BOX=FROM:TO:COUNT  COUNT values of an input box (named as for --set;\n"
        "                       its CSV column is named Text..) from FROM to TO, both\n"
        "                       included (repeatable; points are numbered from 0,\n"
        "                       the first --vary varying slowest)\n"
        "  --out FILE           the CSV file (required), replaced whole when the sweep\n"
        "                       ends; - writes it to standard output\n"
        "  --jobs N             worker threads (default: every core)\n"
        "  --shard I/N          only the points whose number is I modulo N\n"
        "  --formulas LIST      comma list of retarded, lorentz, shockwave\n"
        "                       (default: the one of --formula)\n"
        "  --periods P          run to the close of period P, 2..99 (default 20)\n"
        "  --stop-after N       a run without that close by step N fails\n"
        "                       (default 10000000; 0: never)\n"
        "  --lang ru|en         the language of the program's messages in the failure\n"
        "                       column (default ru)\n"
        "  --exact              every point in closed form only, without stepping:\n"
        "                       the exact values in v, v1n, v1k, v1 too\n"
        "  Ctrl+C keeps the rows of the points finished in order; exit status 130.\n"
        "  A failure (a write error, no worker thread) keeps the old file; status 1.\n");
}

} // namespace ondix::batch
