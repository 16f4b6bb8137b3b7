#include "app/batch/batchoptions.h"
#include "app/batch/optiontable.h"
#include "app/batch/sweepoptions.h"
#include "tests/support/temporaryfolder.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ondix::batch {
namespace {

// The names of a table's options, in its order.
template <typename Options> QStringList namesOf(OptionTable<Options> table)
{
    QStringList names;
    for (const Option<Options>& option : table)
        names.append(QString::fromLatin1(option.name));
    return names;
}

// The options a section of the usage lists, from its heading to its end (an
// empty line, or the end of the text): the first word of each line that
// begins with "  --".
QStringList namesInUsage(const QString& heading)
{
    const QStringList lines = usageText().split(u'\n');
    const qsizetype at = lines.indexOf(heading);
    EXPECT_GE(at, 0) << heading.toStdString();
    QStringList names;
    for (qsizetype i = at + 1; at >= 0 && i < lines.size() && !lines[i].isEmpty(); ++i)
        if (lines[i].startsWith(u"  --")) names.append(lines[i].mid(2).section(u' ', 0, 0));
    return names;
}

TEST(OptionTables, EachSectionOfTheUsageListsItsTableOnceInOrder)
{
    const struct
    {
        const char* heading;
        QStringList names;
    } sections[] = {
        {"Options of both:", namesOf(commonOptions())},
        {"Experiment options:", namesOf(experimentOptions())},
        {"Calculator options (after calc):", namesOf(calculatorOptions())},
        {"Sweep options (after sweep; with --set, --formula, --plus-k, --plus-l):",
         namesOf(sweepOptions())},
    };
    for (const auto& s : sections) {
        EXPECT_FALSE(s.names.isEmpty()) << s.heading;
        EXPECT_EQ(namesInUsage(s.heading), s.names) << s.heading;
        EXPECT_EQ(QSet<QString>(s.names.begin(), s.names.end()).size(), s.names.size())
            << s.heading << ": an option named twice";
    }
}

TEST(OptionTables, ALineOfTheUsageShowsTheValueAndStartsTheHelpInItsColumn)
{
    const struct
    {
        const char *name, *value, *help, *lines;
    } cases[] = {
        {"--auto", nullptr, "check it", "  --auto               check it\n"},
        {"--set", "BOX=TEXT", "one\ntwo",
         "  --set BOX=TEXT       one\n"
         "                       two\n"},
        // A name that ends two blanks before the column, and one past that.
        {"--abcdefghijklmnopq", nullptr, "x", "  --abcdefghijklmnopq  x\n"},
        {"--abcdefghijklmnopqr", nullptr, "x", "  --abcdefghijklmnopqr  x\n"},
        {"--vary", "BOX=FROM:TO:COUNT", "x", "  --vary BOX=FROM:TO:COUNT  x\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(usageLines(c.name, c.value, c.help), QString::fromLatin1(c.lines)) << c.name;
}

// The error of a command line, whichever command reads it.
QString errorOf(const QStringList& args)
{
    if (args.value(0) == u"sweep") {
        const SweepCommandLine line = parseSweepCommandLine(args.mid(1));
        return line.kind == SweepCommandLine::Kind::Error ? line.error : QString();
    }
    const CommandLine line = parseCommandLine(args);
    return line.kind == CommandLine::Kind::Error ? line.error : QString();
}

// Every option of every table: one that takes a value needs it when it comes
// last, and a flag given one after '=' refuses it.
template <typename Options>
void expectValuesChecked(OptionTable<Options> table, const QStringList& before)
{
    for (const Option<Options>& option : table) {
        const QString name = QString::fromLatin1(option.name);
        if (option.takesValue()) {
            EXPECT_EQ(errorOf(before + QStringList{name}), name + " needs a value")
                << before.join(' ').toStdString() << ' ' << option.name;
        } else {
            EXPECT_EQ(errorOf(before + QStringList{name + "=1"}), name + " takes no value")
                << before.join(' ').toStdString() << ' ' << option.name;
            EXPECT_EQ(errorOf(before + QStringList{name, "1"}), "unexpected argument '1'")
                << before.join(' ').toStdString() << ' ' << option.name;
        }
    }
}

TEST(OptionTables, AValueIsTakenExactlyWhereTheTableSaysOne)
{
    expectValuesChecked(experimentOptions(), {});
    expectValuesChecked(commonOptions(), {});
    expectValuesChecked(calculatorOptions(), {"calc"});
    expectValuesChecked(commonOptions(), {"calc"});
    expectValuesChecked(sweepOptions(), {"sweep", "--out", "a"});
    // The next argument is the value whatever it is, in the sweep as in a
    // single run, even when it is the name of an option.
    EXPECT_EQ(errorOf({"--formula", "--auto"}), "unknown formula '--auto'");
    EXPECT_EQ(errorOf({"sweep", "--out", "a", "--formula", "--exact"}),
              "unknown formula '--exact'");
    EXPECT_EQ(errorOf({"sweep", "--out", "a", "--set", "--help"}),
              "--set needs BOX=TEXT, got '--help'");
    const SweepCommandLine out = parseSweepCommandLine({"--out", "--jobs"});
    EXPECT_EQ(out.kind, SweepCommandLine::Kind::Sweep) << out.error.toStdString();
    EXPECT_EQ(out.options.outFile, "--jobs");
}

// The options of a single run as a sweep's points run them.
struct RunOptions
{
    InputSettings texts;
    FormulaChoice formula;
    std::int64_t stopAfter;
    std::optional<std::int32_t> periods;
    QString sceneFile;
    QSize sceneSize;

    explicit RunOptions(const ExperimentOptions& o)
        : texts(o.texts), formula(o.formula), stopAfter(o.stopAfter), periods(o.periods),
          sceneFile(o.sceneFile), sceneSize(o.sceneSize)
    {
    }
    bool operator==(const RunOptions&) const = default;
};

// A sweep passes on the single run's options its table marks for it, read as
// the single run reads them, and refuses the others by name; its own options
// of the same name stand in their place.
TEST(OptionTables, TheSweepTakesOrRefusesEachOptionOfASingleRunAsItsTableSays)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString setup = ondixtest::writeFile(
        dir, "s.ondix", R"({"format": "ondix-setup", "version": 1, "inputs": {"Text3": "7"},
                       "formula": "lorentz", "checks": {"Check3": true}})");
    // A valid value of each option that takes one.
    const QHash<QString, QString> values = {
        {"--setup", setup},   {"--set", "Text1=5"},       {"--formula", "shockwave"},
        {"--answers", "yn"},  {"--stop-after", "77"},     {"--periods", "5"},
        {"--run", "start"},   {"--tables", "t.csv"},      {"--canvas", "c.bmp"},
        {"--scene", "s.svg"}, {"--scene-size", "640x480"}};
    const QStringList own = namesOf(sweepOptions());
    qsizetype taken = 0, refused = 0;
    for (const ExperimentOption& option : experimentOptions()) {
        const QString name = QString::fromLatin1(option.name);
        ASSERT_TRUE(!option.takesValue() || values.contains(name))
            << "no value for " << option.name;
        if (own.contains(name)) continue;
        QStringList given{name};
        if (option.takesValue()) given.append(values.value(name));
        const SweepCommandLine sweep = parseSweepCommandLine(given + QStringList{"--out", "a"});
        if (!option.inSweep) {
            ++refused;
            EXPECT_EQ(sweep.error, name + " is not a sweep option");
            EXPECT_EQ(errorOf({"sweep", name + "=x", "--out", "a"}),
                      name + " is not a sweep option");
            continue;
        }
        ++taken;
        ASSERT_EQ(sweep.kind, SweepCommandLine::Kind::Sweep) << sweep.error.toStdString();
        const CommandLine single = parseCommandLine(given);
        ASSERT_EQ(single.kind, CommandLine::Kind::Experiment) << single.error.toStdString();
        ExperimentOptions expected = single.experiment;
        expected.formula.setChecked(CheckBox::Check1, true); // every point runs in Auto mode
        EXPECT_EQ(RunOptions(sweep.options.experiment), RunOptions(expected)) << option.name;
    }
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
    // Its own --stop-after is the single run's, its own --periods not.
    const SweepCommandLine line =
        parseSweepCommandLine({"--stop-after", "77", "--periods", "5", "--out", "a"});
    EXPECT_EQ(line.options.experiment.stopAfter, 77);
    EXPECT_EQ(line.options.periods, 5);
    EXPECT_EQ(line.options.experiment.periods, std::nullopt);
}

// What wins when --help or --version stands after a bad option: the
// calculator's and the sweep's own options are read as they come, the
// experiment's (in a sweep too) once all are read, and an unknown option or
// a missing value is bad at once.
TEST(OptionTables, HelpAfterABadValueWinsOnlyWhereTheValueIsReadLater)
{
    const struct
    {
        QStringList args;
        bool help;
    } cases[] = {
        {{"--stop-after", "x", "--help"}, true},
        {{"--set", "Text99=1", "--version"}, true},
        {{"--help", "--bogus"}, true},
        {{"--bogus", "--help"}, false},
        {{"--auto=1", "--help"}, false},
        {{"--lang", "de", "--help"}, false},
        {{"calc", "--do", "9", "--help"}, false},
        {{"calc", "--help", "--do", "9"}, true},
        {{"sweep", "--set", "Text99=1", "--help"}, true},
        {{"sweep", "--jobs", "0", "--help"}, false},
        {{"sweep", "--run", "start", "--help"}, false},
        {{"sweep", "--version", "--jobs", "0"}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.args).isEmpty(), c.help) << c.args.join(' ').toStdString();
    EXPECT_EQ(parseSweepCommandLine({"--version"}).kind, SweepCommandLine::Kind::Version);
    EXPECT_EQ(parseSweepCommandLine({"--out", "a", "--help"}).kind, SweepCommandLine::Kind::Help);
}

TEST(OptionTables, LaterOptionsOverrideEarlierOnesAndRepeatedOnesAddUp)
{
    const ExperimentOptions o =
        parseCommandLine({"--formula", "lorentz", "--set", "Text1=1", "--formula=shockwave",
                          "--set", "Text1=2", "--stop-after", "5", "--stop-after", "6", "--plus-k",
                          "--plus-k"})
            .experiment;
    EXPECT_EQ(o.formula.mode, FormulaMode::ShockWave);
    EXPECT_EQ(o.texts, (InputSettings{{InputBox::Text1, "1"}, {InputBox::Text1, "2"}}));
    EXPECT_EQ(o.stopAfter, 6);
    EXPECT_TRUE(o.formula.check2);
    const SweepOptions s =
        parseSweepCommandLine({"--periods", "3", "--jobs", "2", "--periods", "4", "--jobs=5",
                               "--lang", "en", "--lang=ru", "--out", "a", "--out", "b"})
            .options;
    EXPECT_EQ(s.periods, 4);
    EXPECT_EQ(s.jobs, 5);
    EXPECT_EQ(s.language, Language::Russian);
    EXPECT_EQ(s.outFile, "b");
}

TEST(WholeNumber, OnlyDecimalDigitsInRangeAreANumber)
{
    using Reading = WholeNumber::Reading;
    const struct
    {
        QString text;
        Reading reading;
        std::int64_t value;
    } cases[] = {
        {"0", Reading::Number, 0},
        {"7", Reading::Number, 7},
        {"007", Reading::Number, 7},
        {"1099", Reading::Number, 1099},
        {"9223372036854775807", Reading::Number, INT64_MAX},
        {"9223372036854775808", Reading::TooLarge, 0},
        {"99999999999999999999", Reading::TooLarge, 0},
        {"-3", Reading::Negative, 0},
        {"-0", Reading::Negative, 0},
        {"-99999999999999999999", Reading::Negative, 0},
        {"", Reading::NoNumber, 0},
        {"-", Reading::NoNumber, 0},
        {"+3", Reading::NoNumber, 0},
        {"--3", Reading::NoNumber, 0},
        {"3 ", Reading::NoNumber, 0},
        {" 3", Reading::NoNumber, 0},
        {"1.5", Reading::NoNumber, 0},
        {"1e3", Reading::NoNumber, 0},
        {"0x10", Reading::NoNumber, 0},
        {"-a", Reading::NoNumber, 0},
        {QString::fromUtf8("\u0663"), Reading::NoNumber, 0}, // an Arabic-Indic three
        {QString::fromUtf8("\uff13"), Reading::NoNumber, 0}, // a full-width three
        {QStringLiteral("3") + QChar(0), Reading::NoNumber, 0},
    };
    for (const auto& c : cases) {
        const WholeNumber n = readWholeNumber(c.text);
        EXPECT_EQ(n.reading, c.reading) << c.text.toStdString();
        EXPECT_EQ(n.isNumber(), c.reading == Reading::Number) << c.text.toStdString();
        if (n.isNumber()) {
            EXPECT_EQ(n.value, c.value) << c.text.toStdString();
        }
    }
}

} // namespace
} // namespace ondix::batch
