#include "app/batch/orderedrows.h"
#include "app/batch/sweep.h"
#include "app/batch/sweepoptions.h"
#include "app/batch/sweepprogress.h"
#include "engine/numbertext.h"
#include "tests/batch/batchscript.h"
#include "tests/support/programrun.h"
#include "tests/support/temporaryfolder.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <future>
#include <gtest/gtest.h>
#include <signal.h>
#include <thread>

namespace ondix::batch {
namespace {

using test::ExperimentScript;
using test::linesOf;
using test::sweepOptions;

// csv holds the text as it would stand in the file, header line included; outcome holds the counts
// of points and the write result that runSweep returns.
struct SweepRun
{
    std::string csv;
    SweepOutcome outcome;
};

// A sweep run in-process, its CSV kept in memory.
SweepRun runInMemory(const SweepOptions& options)
{
    SweepRun run;
    // Never raised in this helper, so the sweep runs through all its points.
    std::atomic<bool> stop{false};
    // The callback appends to a plain string without a lock, so this relies on runSweep calling it
    // from one thread at a time. Its result tells the sweep whether the write succeeded; false
    // would end the sweep.
    run.outcome = runSweep(
        options,
        [&run](std::string_view text) {
            run.csv += text;
            return true;
        },
        stop, nullptr);
    return run;
}

SweepRun runInMemory(const QStringList& args)
{
    return runInMemory(sweepOptions(args));
}

// The data rows of a CSV, each split into its fields (no field is quoted).
QList<QStringList> dataRows(const std::string& csv)
{
    QList<QStringList> rows;
    const QStringList lines = linesOf(csv);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(lines[i].split(u','));
    return rows;
}

// A field that is no number, an empty one included, is reported as a failure and read as 0, so
// this is only for columns that must hold a value.
double csvNumber(const QString& field)
{
    bool ok = false;
    const double v = field.toDouble(&ok); // the C form, whatever the locale
    EXPECT_TRUE(ok) << field.toStdString();
    return v;
}

// ---- the grid

TEST(SweepGrid, RangeValuesIncludeBothEndsInTheWrittenOrder)
{
    const struct
    {
        double from, to;
        std::int64_t count;
        std::vector<double> values;
    } cases[] = {
        {-1, 2, 4, {-1, 0, 1, 2}},
        {0, 1, 5, {0, 0.25, 0.5, 0.75, 1}},
        {2, -2, 3, {2, 0, -2}}, // descending
        {3, 9, 1, {3}},         // one value: FROM
        {5, 5, 3, {5, 5, 5}},
        // FROM + (j * (TO - FROM)) / (COUNT - 1), each operation rounded in that
        // order: 7/9 correctly rounded, where 7 * (1/9) would be 0.7777777777777777.
        {0,
         1,
         10,
         {0, 1.0 / 9, 2.0 / 9, 3.0 / 9, 4.0 / 9, 5.0 / 9, 6.0 / 9, 0.7777777777777778, 8.0 / 9, 1}},
        // 0.9 - 0.1 = 0.8 (0.80000000000000004); times 3 over 3 is 0.8000000000000002,
        // plus 0.1 is 0.9000000000000001: the last value is TO itself instead.
        {0.1, 0.9, 4, {0.1, 0.3666666666666667, 0.6333333333333333, 0.9}},
    };
    for (const auto& c : cases) {
        const VaryRange r{InputBox::Text3, c.from, c.to, c.count};
        for (std::int64_t j = 0; j < c.count; ++j)
            EXPECT_EQ(rangeValue(r, j), c.values[std::size_t(j)])
                << c.from << ":" << c.to << ":" << c.count << " j=" << j;
    }
}

TEST(SweepGrid, PointsAreNumberedRowMajorWithTheFirstRangeSlowest)
{
    const SweepGrid grid(
        {{InputBox::Text3, 0, 1, 2}, {InputBox::Text4, 10, 30, 3}, {InputBox::Text1, 5, 6, 2}});
    EXPECT_EQ(grid.pointCount(), 12);
    // point = a * 6 + b * 2 + c
    const struct
    {
        std::int64_t point;
        QList<double> values;
    } cases[] = {{0, {0, 10, 5}}, {1, {0, 10, 6}}, {2, {0, 20, 5}},
                 {5, {0, 30, 6}}, {7, {1, 10, 6}}, {11, {1, 30, 6}}};
    for (const auto& c : cases)
        EXPECT_EQ(grid.values(c.point), c.values) << c.point;
    EXPECT_EQ(SweepGrid({}).pointCount(), 1);
}

TEST(SweepBoxText, IsTheCFormInTheLocaleAndReadsBackToTheSameDouble)
{
    // The tests run under a Russian locale: decimal comma.
    const struct
    {
        double v;
        const char* text;
    } cases[] = {{0.25, "0,25"},
                 {-2.5e20, "-2,5E+20"},
                 {1e-05, "1E-05"},
                 {86.60254, "86,60254"},
                 {120, "120"}};
    for (const auto& c : cases)
        EXPECT_EQ(boxText(c.v), QString::fromUtf8(c.text)) << c.v;
    // The list holds the smallest and the largest positive double and values with no short decimal
    // form. The text must carry enough digits: 1/3 cut to 15 digits would read back as a different
    // double.
    for (double v : {0.1, 1.0 / 3, 5e-324, 1.7976931348623157e308, -123456789.125, 2e-300})
        EXPECT_EQ(readNumber(boxText(v)).value(), v) << boxText(v).toStdString();

    // A default-constructed QLocale is the current default, saved here because the default belongs
    // to the whole process. Without putting it back, later tests that expect or write a decimal
    // comma would fail.
    const QLocale russian;
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(boxText(0.25), "0.25");
    EXPECT_EQ(readNumber(boxText(1.0 / 3)).value(), 1.0 / 3);
    QLocale::setDefault(russian);
}

// ---- the command line

TEST(SweepOptions, DefaultsAndEveryOptionAreRead)
{
    const SweepCommandLine plain = parseSweepCommandLine({"--out", "a.csv"});
    ASSERT_EQ(plain.kind, SweepCommandLine::Kind::Sweep) << plain.error.toStdString();
    EXPECT_EQ(plain.options.jobs, int(std::max(1u, std::thread::hardware_concurrency())));
    EXPECT_EQ(plain.options.periods, 20);
    EXPECT_EQ(plain.options.shardIndex, 0);
    EXPECT_EQ(plain.options.shardCount, 1);
    EXPECT_EQ(plain.options.formulas, QList<FormulaMode>{FormulaMode::Retarded});
    EXPECT_TRUE(plain.options.experiment.formula.check1);
    EXPECT_EQ(plain.options.experiment.stopAfter, 10000000);
    EXPECT_TRUE(plain.options.ranges.isEmpty());
    EXPECT_FALSE(plain.options.exact);

    const SweepCommandLine line = parseSweepCommandLine({"--set",
                                                         "Text1=1,5",
                                                         "--formula",
                                                         "lorentz",
                                                         "--plus-k",
                                                         "--stop-after",
                                                         "500",
                                                         "--vary",
                                                         "Text3=0,5:1.5:3",
                                                         "--vary=Text19=1e1:-2:1",
                                                         "--out=x.csv",
                                                         "--jobs",
                                                         "3",
                                                         "--shard",
                                                         "1/4",
                                                         "--formulas",
                                                         "shockwave,retarded",
                                                         "--periods",
                                                         "7",
                                                         "--exact",
                                                         "--auto"});
    ASSERT_EQ(line.kind, SweepCommandLine::Kind::Sweep) << line.error.toStdString();
    const SweepOptions& o = line.options;
    EXPECT_EQ(o.experiment.texts, (InputSettings{{InputBox::Text1, "1,5"}}));
    EXPECT_EQ(o.experiment.formula.mode, FormulaMode::Lorentz);
    EXPECT_TRUE(o.experiment.formula.check2 && o.experiment.formula.check1);
    EXPECT_FALSE(o.experiment.formula.check3);
    EXPECT_EQ(o.experiment.stopAfter, 500);
    ASSERT_EQ(o.ranges.size(), 2);
    EXPECT_EQ(o.ranges[0].box, InputBox::Text3);
    EXPECT_EQ(o.ranges[0].from, 0.5); // the locale's form
    EXPECT_EQ(o.ranges[0].to, 1.5);   // the C form
    EXPECT_EQ(o.ranges[0].count, 3);
    EXPECT_EQ(o.ranges[1].box, InputBox::Text19);
    EXPECT_EQ(o.ranges[1].from, 10);
    EXPECT_EQ(o.ranges[1].to, -2);
    EXPECT_EQ(o.ranges[1].count, 1);
    EXPECT_EQ(o.outFile, "x.csv");
    EXPECT_EQ(o.jobs, 3);
    EXPECT_EQ(o.shardIndex, 1);
    EXPECT_EQ(o.shardCount, 4);
    EXPECT_EQ(o.formulas, (QList<FormulaMode>{FormulaMode::ShockWave, FormulaMode::Retarded}));
    EXPECT_EQ(o.periods, 7);
    EXPECT_TRUE(o.exact);

    const SweepCommandLine oneShard = parseSweepCommandLine({"--shard", "0/1", "--out", "a"});
    EXPECT_EQ(oneShard.kind, SweepCommandLine::Kind::Sweep) << oneShard.error.toStdString();
    EXPECT_EQ(parseSweepCommandLine({"--jobs", "4096", "--out", "a"}).options.jobs, 4096);
    EXPECT_EQ(parseSweepCommandLine({"--formula", "shockwave", "--out", "a"}).options.formulas,
              QList<FormulaMode>{FormulaMode::ShockWave});
    EXPECT_EQ(parseSweepCommandLine({"--vary", "Text3=1:2:2", "--help"}).kind,
              SweepCommandLine::Kind::Help);
}

// Each bound that BadUseIsOneMessage refuses one past is itself accepted.
TEST(SweepOptions, TheBoundsThemselvesAreAccepted)
{
    const QList<QStringList> cases = {
        {"--periods", "2"},
        {"--periods", "99"},
        {"--jobs", "1"},
        {"--shard", "3/4"},
        {"--vary", "Text3=0:1:1"},
        {"--vary", "Text3=0:1e308:2"},
        // 3037000499 squared, 9223372030926249001, is just below the largest
        // count of points, 9223372036854775807.
        {"--vary", "Text3=0:1:3037000499", "--vary", "Text4=0:1:3037000499"},
    };
    for (const QStringList& args : cases) {
        const SweepCommandLine line = parseSweepCommandLine(args + QStringList{"--out", "a"});
        EXPECT_EQ(line.kind, SweepCommandLine::Kind::Sweep)
            << args.join(' ').toStdString() << ": " << line.error.toStdString();
    }
}

TEST(SweepOptions, BadUseIsOneMessage)
{
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--vary", "Text3=0:1:0"},
         "COUNT of --vary Text3 must be a whole number of at least 1, "
         "got '0'"},
        {{"--vary", "Text3=0:1:-2"}, "COUNT of --vary Text3 must be"},
        {{"--vary", "Text3=0:1:2.5"}, "COUNT of --vary Text3 must be"},
        {{"--vary", "Text3=0:1:"}, "COUNT of --vary Text3 must be"},
        {{"--vary", "Text3=abc:1:2"}, "FROM of --vary Text3 is no number: 'abc'"},
        {{"--vary", "Text3=nan:1:2"}, "FROM of --vary Text3 is no number"},
        {{"--vary", "Text3=:1:2"}, "FROM of --vary Text3 is no number"},
        {{"--vary", "Text3=0:1e999:2"}, "TO of --vary Text3 is no number"},
        {{"--vary", "Text3=0:x:2"}, "TO of --vary Text3 is no number: 'x'"},
        {{"--vary", "Text13=0:1:2"}, "--vary: unknown box 'Text13'"},
        {{"--vary", "text3=0:1:2"}, "--vary: unknown box 'text3'"},
        {{"--vary", "Text10=0:1:2"}, "Text10 is 0 in every sweep point and cannot be varied"},
        {{"--vary", "Text3=0:1"}, "--vary needs BOX=FROM:TO:COUNT, got 'Text3=0:1'"},
        {{"--vary", "Text3"}, "--vary needs BOX=FROM:TO:COUNT"},
        {{"--vary", "Text3=0:1:2:3"}, "--vary needs BOX=FROM:TO:COUNT"},
        {{"--vary", "Text3=-1e308:1e308:3"}, "the range of --vary Text3 is too wide"},
        // Two steps of 1e308 go past the largest double, one does not.
        {{"--vary", "Text3=0:1e308:3"}, "the range of --vary Text3 is too wide"},
        {{"--vary", "Text3=0:1:2", "--vary", "Text3=0:1:3"}, "Text3 is varied twice"},
        // A symbol names the box of its control name.
        {{"--vary", "VX1=0:1:2", "--vary", "Text3=0:1:3"}, "Text3 is varied twice"},
        {{"--vary", "dt=1e-3:2e-3:2", "--vary", "dt=1e-3:2e-3:3"}, "Text9 is varied twice"},
        {{"--vary", "NC0=0:1:2"}, "NC0 is 0 in every sweep point and cannot be varied"},
        {{"--vary", "DT=0:1:2"}, "--vary: unknown box 'DT'"},
        {{"--vary", "dt=x:1:2"}, "FROM of --vary dt is no number: 'x'"},
        {{"--vary", "Text3=0:1:100000000", "--vary", "Text4=0:1:100000000", "--vary",
          "Text1=0:1:1000000000"},
         "the grid has too many points"},
        {{"--jobs", "0"}, "--jobs needs a whole number of at least 1, got '0'"},
        {{"--jobs", "two"}, "--jobs needs a whole number of at least 1"},
        {{"--jobs", "+3"}, "--jobs needs a whole number of at least 1"},
        {{"--jobs", "99999999999999999999"}, "--jobs needs a whole number of at least 1"},
        {{"--jobs", "4097"}, "--jobs is too large, got '4097'"},
        {{"--shard", "4/4"}, "--shard needs I/N with 0 <= I < N, got '4/4'"},
        {{"--shard", "0/0"}, "--shard needs I/N"},
        {{"--shard", "1"}, "--shard needs I/N"},
        {{"--shard", "-1/4"}, "--shard needs I/N"},
        {{"--periods", "1"}, "--periods needs a whole number from 2 to 99, got '1'"},
        {{"--periods", "100"}, "--periods needs a whole number from 2 to 99, got '100'"},
        {{"--formulas", "retarded,doppler"}, "unknown formula 'doppler' in --formulas"},
        {{"--formulas", ""}, "unknown formula '' in --formulas"},
        {{"--formulas", "lorentz,lorentz"}, "formula 'lorentz' is named twice in --formulas"},
        // Control characters of an echoed argument are shown escaped: one line.
        {{"--formulas", "retarded,\x1b[2J\nx"}, "unknown formula '\\x1b[2J\\nx' in --formulas"},
        {{"--vary", "Text3=a\tb:1:2"}, "FROM of --vary Text3 is no number: 'a\\tb'"},
        {{"--vary", "Te\rxt3=0:1:2"}, "--vary: unknown box 'Te\\rxt3'"},
        {{"--run", "start"}, "--run is not a sweep option"},
        {{"--answers=yy"}, "--answers is not a sweep option"},
        {{"--tables", "t.csv"}, "--tables is not a sweep option"},
        {{"--state"}, "--state is not a sweep option"},
        {{"extra"}, "unexpected argument 'extra'"},
        {{"--set", "Text99=1"}, "unknown box 'Text99'"},
        {{"--plus-k", "--plus-l"}, "--plus-k and --plus-l exclude each other"},
        {{"--auto", "5"}, "unexpected argument '5'"},
        {{"--bogus"}, "unknown option '--bogus'"},
    };
    for (const auto& c : cases) {
        const SweepCommandLine line = parseSweepCommandLine(c.args + QStringList{"--out", "a"});
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(line.kind, SweepCommandLine::Kind::Error) << what;
        EXPECT_TRUE(line.error.startsWith(QString::fromUtf8(c.message)))
            << what << ": " << line.error.toStdString();
    }
    const SweepCommandLine noFile = parseSweepCommandLine({"--vary", "Text3=0:1:2"});
    EXPECT_EQ(noFile.error, "sweep needs --out FILE.csv");
    EXPECT_EQ(parseSweepCommandLine({"--out", ""}).error, "--out needs a file name");
    EXPECT_EQ(parseSweepCommandLine({"--out", "a", "--vary"}).error, "--vary needs a value");
}

// A box named by its symbol is varied as by its control name, and the CSV
// names it by the control name, as a reader of older files expects.
TEST(Sweep, ASymbolVariesTheBoxOfItsControlName)
{
    const QStringList rest = {"--periods", "3", "--formulas", "retarded,shockwave"};
    const SweepRun bySymbol =
        runInMemory(QStringList{"--vary", "dt=1E-3:4E-3:3", "--vary", "Vs=20:30:2"} + rest);
    const SweepRun byName =
        runInMemory(QStringList{"--vary", "Text9=1E-3:4E-3:3", "--vary", "Text12=20:30:2"} + rest);
    EXPECT_TRUE(linesOf(bySymbol.csv).value(0).startsWith("point,Text9,Text12,formula,"));
    EXPECT_EQ(linesOf(bySymbol.csv).size(), 1 + 6 * 2 * 2);
    EXPECT_EQ(bySymbol.csv, byName.csv);
}

// ---- the rows

TEST(Sweep, HeaderNamesTheVariedBoxesAfterThePointNumber)
{
    const SweepRun run =
        runInMemory({"--vary", "Text4=0:1:1", "--vary", "Text1=50:60:1", "--periods", "2"});
    EXPECT_EQ(linesOf(run.csv).value(0),
              "point,Text4,Text1,formula,i,Q,v,v1n,v1k,v1,(v1-v)/v,v_exact,v1_exact,"
              "(v1_exact-v_exact)/v_exact,failure");
}

TEST(Sweep, EachPointAndFormulaReportsThePeriodsBeforeItsLastClose)
{
    const SweepRun run =
        runInMemory({"--vary", "Text1=40:120:3", "--vary", "Text3=0.5:1.5:2", "--formulas",
                     "lorentz,retarded", "--periods", "5", "--jobs", "2"});
    EXPECT_EQ(run.outcome.points, 6);
    EXPECT_EQ(run.outcome.written, 6);
    const QList<QStringList> rows = dataRows(run.csv);
    // 6 points, 2 formulas, periods 1..4 each; the failure column is empty.
    ASSERT_EQ(rows.size(), 6 * 2 * 4);
    for (qsizetype n = 0; n < rows.size(); ++n) {
        const QStringList& row = rows[n];
        ASSERT_EQ(row.size(), 15);
        const qsizetype point = n / 8;
        EXPECT_EQ(row[0], QString::number(point));
        EXPECT_EQ(csvNumber(row[1]), (QList<double>{40, 80, 120})[point / 2]);
        EXPECT_EQ(csvNumber(row[2]), (QList<double>{0.5, 1.5})[point % 2]);
        EXPECT_EQ(row[3], n % 8 < 4 ? "lorentz" : "retarded");
        EXPECT_EQ(row[4], QString::number(n % 4 + 1));
        const double v = csvNumber(row[6]), v1 = csvNumber(row[9]);
        EXPECT_GT(v, 0);
        EXPECT_EQ(csvNumber(row[10]), (v1 - v) / v);
        // The exact experiment of the same point: the step's error is a few
        // dt / dT, dT being about 4 s.
        const double vExact = csvNumber(row[11]), v1Exact = csvNumber(row[12]);
        EXPECT_NEAR(v, vExact, 3 * 1e-3 / 4 * vExact);
        EXPECT_NEAR(v1, v1Exact, 1e-3 * v1Exact);
        EXPECT_EQ(csvNumber(row[13]), (v1Exact - vExact) / vExact);
        EXPECT_EQ(row[14], "");
    }
}

// The step at which a single run closes period P: in Auto mode there is no
// jump, so the close of P is at t = Tk1(P - 1), a whole number of steps dt.
std::int64_t stepOfClose(const QStringList& experiment, int P)
{
    // The step limit bounds the probe. A period that has not closed by then shows up in the check
    // on t below.
    ExperimentScript probe(experiment + QStringList{"--stop-after", "400000"});
    const double t = probe.state().Tk1(P - 1).value();
    EXPECT_GT(t, 0) << "period " << P << " did not close";
    // t and dt are binary fractions, so the quotient can fall slightly beside a whole number.
    // Rounding keeps 1234.9999 from becoming step 1234.
    return std::llround(t / probe.state().dt.value());
}

// The last number of a report line: what follows its last "= ".
QString reported(const QString& line)
{
    // A line such as "v(1) = Nv0/dT= 5" has more than one equals sign, which is why the search
    // runs from the end. If there is none, the index is -1 and the result is the line without its
    // first character, not an empty text.
    return line.mid(line.lastIndexOf(QStringLiteral("= ")) + 2);
}

TEST(Sweep, EveryPointEqualsASingleRunStoppedAfterTheStepOfItsLastClose)
{
    constexpr int P = 5;
    // The point number and the texts of the single run must be matched by hand. In the first case
    // point 3 is 1 * 2 + 1, the second value of Text1 and the second of Text3, hence 80 and 1.5.
    // The single run's texts are typed with a decimal comma, as the tests' locale wants.
    const struct
    {
        QStringList sweep;
        std::int64_t point;
        QStringList single; // the point's texts and check boxes
        const char* formula;
    } cases[] = {
        {{"--vary", "Text1=40:120:3", "--vary", "Text3=0.5:1.5:2", "--formulas",
          "retarded,lorentz,shockwave"},
         3,
         {"--set", "Text1=80", "--set", "Text3=1,5"},
         "lorentz"},
        {{"--vary", "Text1=40:120:3", "--vary", "Text3=0.5:1.5:2", "--formulas",
          "retarded,lorentz,shockwave"},
         0,
         {"--set", "Text1=40", "--set", "Text3=0,5"},
         "retarded"},
        {{"--vary", "Text1=40:120:3", "--vary", "Text3=0.5:1.5:2", "--formulas",
          "retarded,lorentz,shockwave"},
         5,
         {"--set", "Text1=120", "--set", "Text3=1,5"},
         "shockwave"},
        {{"--plus-k", "--set", "Text4=5", "--vary", "Text5=0:100:3", "--formulas", "shockwave"},
         1,
         {"--plus-k", "--set", "Text4=5", "--set", "Text5=50"},
         "shockwave"},
    };
    for (const auto& c : cases) {
        const std::string what = c.single.join(' ').toStdString() + " " + c.formula;
        const SweepRun sweep = runInMemory(c.sweep + QStringList{"--periods", QString::number(P)});
        // The columns after the varied values: formula, i, Q, v, v1n, v1k, v1.
        const qsizetype f = linesOf(sweep.csv).value(0).split(u',').indexOf("formula");
        QList<QStringList> rows;
        // Rows of all the formulas carry the same point number, so both the number and the formula
        // are needed to pick one run.
        for (const QStringList& row : dataRows(sweep.csv))
            if (row[0] == QString::number(c.point) && row[f] == c.formula) rows.append(row);
        ASSERT_EQ(rows.size(), P - 1) << what;

        // A sweep runs in Auto mode and holds Text10 at 0 in each point; a single run has to be
        // told both to be comparable.
        const QStringList experiment =
            QStringList{"--auto", "--set", "Text10=0", "--formula", c.formula} + c.single;
        // The experiment is run twice: a long probe finds the step at which period P closes, then
        // a second run is stopped there, so its report covers the same periods as the sweep.
        const std::int64_t step = stepOfClose(experiment, P);
        ExperimentScript single(experiment + QStringList{"--stop-after", QString::number(step)});
        // Stopped in the pump after that step: the run has made one more.
        EXPECT_EQ(single.state().k, P + 1) << what;
        EXPECT_EQ(single.state().stepCount, step + 1) << what;
        const QStringList lines = single.lines();
        // The angle lines do not name their period, so they are matched by position: the line for
        // period i is entry i - 1.
        const QStringList angles = test::linesStartingWith(
            lines, "|  угол луча зрения в начале приема условного периода = ");
        for (const QStringList& row : rows) {
            const int i = row[f + 1].toInt();
            const QString n = QString::number(i);
            // Finds the one report line with this prefix and returns its number. No match or more
            // than one is reported as a failure, and an absent line gives an empty text instead of
            // an access past the end.
            const auto line = [&](const QString& prefix) {
                const QStringList found = test::linesStartingWith(lines, prefix);
                EXPECT_EQ(found.size(), 1) << what << " " << prefix.toStdString();
                return found.isEmpty() ? QString() : reported(found[0]);
            };
            // The CSV value is turned into the report's number form instead of reading the report
            // back, so the comparison also holds where the report shows fewer digits than the CSV.
            const auto text = [&](qsizetype column) {
                return numberText(csvNumber(row[f + column]));
            };
            EXPECT_EQ(text(2), reported(angles.value(i - 1))) << what << " Q(" << i << ")";
            EXPECT_EQ(text(3), line("|  v(" + n + ") = Nv0/dT= ")) << what << " v(" << i << ")";
            EXPECT_EQ(text(4), line("|  частота в начале условного периода v1n(" + n + ")"))
                << what;
            EXPECT_EQ(text(5), line("|  частота в конце условного периода   v1k(" + n + ")"))
                << what;
            EXPECT_EQ(text(6), line("|                         v1(" + n + ")")) << what;
        }
    }
}

TEST(Sweep, AFailedRunIsOneRowWithItsMessage)
{
    const struct
    {
        QStringList args;
        const char* row; // the row of point 0
    } cases[] = {
        // Vs = 0 is refused as input.
        {{"--vary", "Text12=0:20:2", "--periods", "3"},
         "0,0,retarded,,,,,,,,,,,Введите правильно данные"},
        // Tc = R0 / Vs overflows at the start.
        {{"--set", "Text1=1E150", "--vary", "Text12=1E-200:1E-200:1", "--periods", "3"},
         "0,9.9999999999999998e-201,retarded,,,,,,,,,,,Ошибка решения"},
        {{"--set", "Text2=abc", "--vary", "Text12=20:20:1", "--periods", "3"},
         "0,20,retarded,,,,,,,,,,,Введите правильно данные"},
        // The source flies at Vs along the X axis straight at a receiver at
        // rest: the line from the emission point of period 1 to the receiver
        // makes the angle 0 with the source's velocity, so the bracket
        // 1 - cos 0 * V2 / Vs of v1n(1) is 0 and the report divides by it.
        // The message ends in a blank, so it is quoted.
        {{"--set", "Text1=100", "--set", "Text5=0", "--set", "Text3=0", "--set", "Text4=20",
          "--vary", "Text12=20:20:1", "--periods", "3"},
         "0,20,retarded,,,,,,,,,,,\"Ошибка в отчете \""},
        {{"--stop-after", "1000", "--vary", "Text12=20:20:1", "--periods", "3"},
         "0,20,retarded,,,,,,,,,,,stopped after step 1000 before the close of period 3"},
    };
    for (const auto& c : cases) {
        const SweepRun run = runInMemory(c.args);
        EXPECT_EQ(linesOf(run.csv).value(1), QString::fromUtf8(c.row))
            << c.args.join(' ').toStdString();
    }
    // The other points of a grid go on.
    const SweepRun run = runInMemory({"--vary", "Text12=0:20:2", "--periods", "3"});
    const QList<QStringList> rows = dataRows(run.csv);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].mid(0, 4), (QStringList{"1", "20", "retarded", "1"}));
    ASSERT_EQ(rows[1].size(), 14);
    EXPECT_EQ(rows[1][13], "");
    EXPECT_EQ(rows[2].mid(0, 4), (QStringList{"1", "20", "retarded", "2"}));
}

TEST(Sweep, AZeroObservedFrequencyLeavesTheRelativeDifferenceEmpty)
{
    // Both bodies start at the origin: Tc = 0 puts every emission at time 0,
    // so no transmitter period lies between two fronts and v is 0, and
    // (v1 - v) / v has no value.
    const SweepRun run = runInMemory(
        {"--set", "Text1=0", "--set", "Text5=0", "--vary", "Text3=6:6:1", "--periods", "3"});
    const QList<QStringList> rows = dataRows(run.csv);
    ASSERT_FALSE(rows.empty());
    for (const QStringList& row : rows) {
        ASSERT_EQ(row.size(), 14);
        EXPECT_EQ(row[5], "0");
        EXPECT_NE(row[8], "0"); // v1, by the Doppler formula
        // (v1-v)/v; then the exact columns: exactly, every front arrives at
        // time 0, so the exact report divides by dT = 0 and has no values.
        EXPECT_EQ(row.mid(9), (QStringList{"", "", "", "", ""}));
    }
}

// --exact: the same rows as the exact columns of the stepped sweep, digit for
// digit, with the exact values in the stepped columns as well.
TEST(Sweep, ExactRowsEqualTheExactColumnsOfTheSteppedSweep)
{
    const QStringList grid = {"--vary",     "Text1=60:120:3",
                              "--vary",     "Text4=-8:12:3",
                              "--formulas", "retarded,lorentz,shockwave",
                              "--periods",  "4"};
    const QList<QStringList> stepped = dataRows(runInMemory(grid).csv);
    const QList<QStringList> exact = dataRows(runInMemory(grid + QStringList{"--exact"}).csv);
    ASSERT_EQ(stepped.size(), 9 * 3 * 3);
    ASSERT_EQ(exact.size(), stepped.size());
    for (qsizetype n = 0; n < exact.size(); ++n) {
        const QStringList& e = exact[n];
        const QStringList& s = stepped[n];
        ASSERT_EQ(e.size(), 15);
        EXPECT_EQ(e.mid(0, 5), s.mid(0, 5)) << n; // point, values, formula, i
        EXPECT_EQ(e.mid(11), s.mid(11)) << n;     // the exact columns, failure
        EXPECT_FALSE(e[11].isEmpty()) << n;
        EXPECT_EQ(e[6], e[11]) << n; // v
        EXPECT_EQ(e[9], e[12]) << n; // v1
        EXPECT_EQ(e[10], e[13]) << n;
        EXPECT_NEAR(csvNumber(e[5]), csvNumber(s[5]), 0.05) << n; // Q, degrees
    }
}

TEST(Sweep, AnExactPointThatFailsIsOneRowWithItsMessage)
{
    // A receiver receding at 30 m/s, faster than the signal, outruns front 2;
    // the other point runs.
    const SweepRun run = runInMemory({"--exact", "--vary", "Text3=30:6:2", "--periods", "4"});
    const QList<QStringList> rows = dataRows(run.csv);
    ASSERT_EQ(rows.size(), 1 + 3);
    EXPECT_EQ(linesOf(run.csv).value(1),
              "0,30,retarded,,,,,,,,,,,Сигнал периода № 2 никогда не достигает приемника");
    EXPECT_EQ(rows[1].mid(0, 4), (QStringList{"1", "6", "retarded", "1"}));
}

// ---- order, threads and shards

// --exact hands the points over in runs; the file is still the same for any
// number of threads, and the points are all there in order.
TEST(Sweep, AnExactFileIsTheSameForAnyNumberOfThreads)
{
    const QStringList grid = {"--exact",   "--vary", "Text1=40:120:10", "--vary", "Text3=-5:5:10",
                              "--periods", "3"};
    const SweepRun one = runInMemory(grid + QStringList{"--jobs", "1"});
    ASSERT_EQ(one.outcome.written, 100);
    const QList<QStringList> rows = dataRows(one.csv);
    ASSERT_EQ(rows.size(), 100 * 2);
    for (qsizetype n = 0; n < rows.size(); ++n)
        EXPECT_EQ(rows[n][0], QString::number(n / 2)) << n;
    for (const char* jobs : {"3", "13"}) {
        const SweepRun many = runInMemory(grid + QStringList{"--jobs", jobs});
        EXPECT_EQ(many.outcome.written, 100) << jobs << " jobs";
        EXPECT_EQ(many.csv, one.csv) << jobs << " jobs";
    }
}

const QStringList orderGrid = {"--vary",     "Text12=0:20:3",    "--vary",    "Text3=-2:6:4",
                               "--formulas", "retarded,lorentz", "--periods", "3"};

TEST(Sweep, TheFileIsTheSameForAnyNumberOfThreads)
{
    // Points 0 to 3 have Text12 = 0 and fail at the start, while the others run on to their third
    // close. Threads therefore finish points at uneven times, which is what would disturb the
    // order.
    const SweepRun one = runInMemory(orderGrid + QStringList{"--jobs", "1"});
    ASSERT_EQ(one.outcome.written, 12);
    // 13 is one more than the grid has points, so at least one thread finds nothing to do.
    for (const char* jobs : {"4", "13"}) {
        const SweepRun many = runInMemory(orderGrid + QStringList{"--jobs", jobs});
        EXPECT_EQ(many.csv, one.csv) << jobs << " jobs";
    }
    // Point numbers never go down.
    qsizetype last = -1;
    // Equal numbers in a row are allowed, since a point that succeeds has several rows for its
    // formulas and periods.
    for (const QStringList& row : dataRows(one.csv)) {
        EXPECT_GE(row[0].toInt(), last);
        last = row[0].toInt();
    }
    EXPECT_EQ(last, 11);
}

// A shard takes the points whose number leaves its index as remainder, and it keeps their numbers
// from the whole grid. That is what lets separate files be merged again by sorting.
TEST(Sweep, ShardsJoinedAndSortedByPointEqualTheWholeRun)
{
    const SweepRun whole = runInMemory(orderGrid);
    const QStringList wholeLines = linesOf(whole.csv);
    QStringList joined;
    for (int shard = 0; shard < 5; ++shard) {
        const SweepRun part = runInMemory(
            orderGrid + QStringList{"--shard", QString::number(shard) + "/5", "--jobs", "3"});
        const QStringList lines = linesOf(part.csv);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], wholeLines[0]);
        EXPECT_EQ(part.outcome.points, shard < 2 ? 3 : 2); // 12 points: 0,5,10 / 1,6,11 / 2,7 ...
        for (qsizetype i = 1; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].section(u',', 0, 0).toInt() % 5, shard) << lines[i].toStdString();
            joined.append(lines[i]);
        }
    }
    // The sort must be stable: the rows of one point compare equal, and their order by formula and
    // period has to survive. The key is compared as a number, because as text 10 would come before
    // 2.
    std::stable_sort(joined.begin(), joined.end(), [](const QString& a, const QString& b) {
        return a.section(u',', 0, 0).toInt() < b.section(u',', 0, 0).toInt();
    });
    EXPECT_EQ(joined, wholeLines.mid(1));

    // Shard 12 of 13 would begin at point 12, but the grid ends at 11. Such a shard is valid and
    // yields just the header.
    const SweepRun empty = runInMemory(orderGrid + QStringList{"--shard", "12/13"});
    EXPECT_EQ(empty.outcome.points, 0);
    EXPECT_EQ(linesOf(empty.csv), wholeLines.mid(0, 1));
}

// How many points a cut file holds in full, when it is the start of the whole
// file and ends between two points; -1 otherwise.
qsizetype wholePointsAtStart(const std::string& cut, const std::string& whole)
{
    // If cut were longer than whole, substr would return all of whole and the comparison would
    // fail, so that case gives -1 as well. The newline test also rules out an empty cut, on which
    // the size minus one below depends.
    if (!cut.ends_with('\n') || whole.substr(0, cut.size()) != cut) return -1;
    const QList<QStringList> rows = dataRows(cut);
    // The rest is taken from the newline that ends cut. It forms an empty first line, which
    // dataRows skips as if it were the header; starting one byte later would lose the first real
    // row.
    const QList<QStringList> next = dataRows(whole.substr(cut.size() - 1));
    // When the next row has the same point number as the last one kept, the cut goes through the
    // middle of a point.
    if (!rows.isEmpty() && !next.isEmpty() && next[0][0] == rows.last()[0]) return -1;
    // A point can have several rows, so distinct numbers are counted. A cut holding the header
    // alone gives 0.
    QStringList points;
    for (const QStringList& row : rows)
        if (!points.contains(row[0])) points.append(row[0]);
    return points.size();
}

TEST(Sweep, AStopKeepsTheRowsOfThePointsFinishedInOrder)
{
    // Enough points that the stop comes long before the last one is done.
    const QStringList grid = {"--vary", "Text1=40:120:400", "--periods", "8", "--jobs", "4"};
    // The same grid without a stop gives the text that the interrupted one must be a beginning of.
    const SweepRun whole = runInMemory(grid);
    ASSERT_EQ(whole.outcome.written, 400);

    std::string csv;
    std::atomic<bool> stop{false};
    const SweepOutcome outcome = runSweep(
        sweepOptions(grid),
        [&](std::string_view text) {
            // While only the header line is there, the position after its newline equals the size
            // and the stop stays down. The first row makes the text longer than that and raises
            // it.
            csv += text;
            // Raised once the first rows are out, as a signal handler would.
            if (csv.find('\n') + 1 < csv.size()) stop.store(true);
            return true;
        },
        stop, nullptr);
    // Points already handed to the callback count as written, so there is at least one. Fewer than
    // 400 shows that the stop cut the work short.
    EXPECT_GE(outcome.written, 1);
    EXPECT_LT(outcome.written, 400);
    // Exactly the rows of the points it counts as written.
    EXPECT_EQ(wholePointsAtStart(csv, whole.csv), outcome.written);
}

// Points that finished and wait in order when the stop comes are written
// too: the writer hands over what is ready once more after the workers end.
TEST(Sweep, AStopWritesThePointsThatWaitedInOrder)
{
    const QStringList grid = {"--vary", "Text1=40:120:400", "--periods", "8", "--jobs", "1"};
    const SweepRun whole = runInMemory(grid);
    ASSERT_EQ(whole.outcome.written, 400);

    std::string csv;
    std::atomic<bool> stop{false};
    int calls = 0;
    std::int64_t firstBatch = -1;
    const SweepOutcome outcome = runSweep(
        sweepOptions(grid),
        [&](std::string_view text) {
            csv += text;
            if (++calls == 2) {
                // The first rows are out; while this write lasts the worker
                // finishes a window's worth more, then the stop comes.
                firstBatch = wholePointsAtStart(csv, whole.csv);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                stop.store(true);
            }
            return true;
        },
        stop, nullptr);
    ASSERT_GE(firstBatch, 1);
    EXPECT_GT(outcome.written, firstBatch);
    EXPECT_LT(outcome.written, 400);
    EXPECT_EQ(wholePointsAtStart(csv, whole.csv), outcome.written);
}

// The first callback accepts one write, the header, and refuses the second. The rows refused are
// not counted as written, and exactly two calls show that nothing is written after a failure.
TEST(Sweep, AWriteFailureEndsTheSweep)
{
    std::atomic<bool> stop{false};
    int writes = 0;
    const SweepOutcome outcome = runSweep(
        sweepOptions({"--vary", "Text1=40:120:40", "--periods", "3", "--jobs", "2"}),
        [&](std::string_view) { return ++writes == 1; }, stop, nullptr);
    EXPECT_TRUE(outcome.writeFailed);
    EXPECT_EQ(outcome.written, 0);
    EXPECT_EQ(writes, 2);

    // Here the header itself is refused, which has to be reported in the same way.
    const SweepOutcome noHeader = runSweep(
        sweepOptions({"--vary", "Text1=40:120:4"}), [](std::string_view) { return false; }, stop,
        nullptr);
    EXPECT_TRUE(noHeader.writeFailed);
}

TEST(OrderedRows, HandsOutTheRowsInPointOrder)
{
    OrderedRows rows(8, 3);
    std::string out;
    rows.put(2, "c");
    EXPECT_EQ(rows.take(out, std::chrono::milliseconds(0)), 0);
    rows.put(0, "a");
    EXPECT_EQ(rows.take(out, std::chrono::milliseconds(0)), 1);
    rows.put(1, "b");
    EXPECT_EQ(rows.take(out, std::chrono::milliseconds(0)), 2);
    EXPECT_EQ(out, "abc");
}

// A writer waiting a minute is woken, not by its limit, when a batch of
// points is done in order, when the points done fill the window, or when the
// last point is done; a point done out of order or short of those lets it
// sleep on.
TEST(OrderedRows, TheWriterWakesWhenABatchTheWindowOrTheLastIsDone)
{
    using namespace std::chrono_literals;
    struct Case
    {
        std::int64_t window, count;
        int sleepingAfter; // points 1.. put, then point 0: the writer sleeps on
        int wokenBy;       // the points put after those, in order
    };
    const Case cases[] = {
        {8, 2, 1, 0},     // point 0 completes the last two
        {64, 100, 14, 1}, // point 15 completes a batch of 16
        {2, 100, 0, 1},   // points 0 and 1 fill the window
    };
    for (const Case& c : cases) {
        OrderedRows rows(c.window, c.count);
        std::string out;
        std::future<std::int64_t> taken =
            std::async(std::launch::async, [&] { return rows.take(out, 60s); });
        for (int i = 1; i <= c.sleepingAfter; ++i)
            rows.put(i, "b");
        rows.put(0, "a");
        if (c.wokenBy > 0) {
            EXPECT_EQ(taken.wait_for(50ms), std::future_status::timeout) << c.count;
            for (int i = c.sleepingAfter + 1; i <= c.sleepingAfter + c.wokenBy; ++i)
                rows.put(i, "c");
        }
        ASSERT_EQ(taken.wait_for(10s), std::future_status::ready) << c.count;
        EXPECT_EQ(taken.get(), 1 + c.sleepingAfter + c.wokenBy) << c.count;
    }
}

TEST(OrderedRows, AWorkerAheadOfTheWindowWaitsForTheWriter)
{
    using namespace std::chrono_literals;
    OrderedRows rows(2, 100);
    EXPECT_TRUE(rows.waitForRoom(1)); // within the window: no wait
    // Point 2 may start once point 0 is written, and not before.
    std::promise<bool> room;
    std::future<bool> roomGiven = room.get_future();
    std::thread worker([&] { room.set_value(rows.waitForRoom(2)); });
    EXPECT_EQ(roomGiven.wait_for(50ms), std::future_status::timeout);
    rows.put(0, "a");
    std::string out;
    EXPECT_EQ(rows.take(out, 0ms), 1);
    EXPECT_EQ(roomGiven.wait_for(10s), std::future_status::ready);
    worker.join();
    EXPECT_TRUE(roomGiven.get());

    // Closing ends the wait of a worker far ahead, with no room given.
    std::promise<bool> closedRoom;
    std::future<bool> closedGiven = closedRoom.get_future();
    std::thread late([&] { closedRoom.set_value(rows.waitForRoom(10)); });
    rows.close();
    EXPECT_EQ(closedGiven.wait_for(10s), std::future_status::ready);
    late.join();
    EXPECT_FALSE(closedGiven.get());
    EXPECT_EQ(rows.take(out, 10s), 0); // closed: no wait either
}

// ---- progress

TEST(SweepProgress, TextsShowPointsRateAndTimeLeft)
{
    const struct
    {
        double seconds;
        const char* text;
    } durations[] = {{0, "0:00"},       {59.4, "0:59"},      {61, "1:01"}, {3599.6, "1:00:00"},
                     {3725, "1:02:05"}, {36000, "10:00:00"}, {-1, "?"}};
    for (const auto& d : durations)
        EXPECT_EQ(durationText(d.seconds), d.text) << d.seconds;

    // 12 of 40 in 4 s: 3 points a second, 28 left take 9.3 s; 12/40 of 30 marks is 9.
    EXPECT_EQ(progressBarText(12, 40, 4),
              "[#########.....................]  12/40 points  3.0 points/s  0:09 left");
    EXPECT_EQ(progressBarText(0, 40, 0),
              "[..............................]  0/40 points  - points/s  ? left");
    // A shard with no points is done at once.
    EXPECT_EQ(progressBarText(0, 0, 0.5),
              "[##############################]  0/0 points  - points/s  ? left");
    EXPECT_EQ(progressLineText(30, 12, 40, 4),
              "ondix-batch: sweep 30 % (12/40 points, 3.0 points/s, 0:09 left)");
}

std::string readAll(std::FILE* f)
{
    // A stream that was just written to must be repositioned or flushed before it is read. rewind
    // does that and goes back to the start.
    std::rewind(f);
    std::string text;
    // c is an int so that EOF differs from each possible byte value.
    for (int c; (c = std::fgetc(f)) != EOF;)
        text += char(c);
    return text;
}

TEST(SweepProgress, ALogGetsOneLineForEachTenth)
{
    std::FILE* log = std::tmpfile();
    ASSERT_NE(log, nullptr);
    {
        // The flag false means that the output is not a terminal, so lines are written instead of
        // a bar; 7 is the total number of points.
        SweepProgress progress(log, false, 7);
        // 1 of 7 is 14 %, 5 of 7 is 71 %: the tenths 20 to 70 at once.
        for (std::int64_t done : {0, 1, 1, 5, 7})
            progress.update(done, 1);
        progress.finish(7, 1);
    }
    const QStringList lines = linesOf(readAll(log));
    std::fclose(log);
    // Update 0 prints nothing, the first 1 prints 10 %, the second 1 nothing new, 5 prints the six
    // tenths from 20 to 70, and 7 prints 80, 90 and 100: 1 + 6 + 3 lines. The call to finish
    // repeats none of them.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[0], "ondix-batch: sweep 10 % (1/7 points, 1.0 points/s, 0:06 left)");
    // Tenths that are passed together share the figures of the update that passed them, so the 20
    // % line already says 5/7.
    EXPECT_EQ(lines[1], "ondix-batch: sweep 20 % (5/7 points, 5.0 points/s, 0:00 left)");
    EXPECT_EQ(lines[6], "ondix-batch: sweep 70 % (5/7 points, 5.0 points/s, 0:00 left)");
    EXPECT_EQ(lines[9], "ondix-batch: sweep 100 % (7/7 points, 7.0 points/s, 0:00 left)");
}

TEST(SweepProgress, ATerminalGetsABarRedrawnInPlace)
{
    std::FILE* tty = std::tmpfile();
    ASSERT_NE(tty, nullptr);
    {
        SweepProgress progress(tty, true, 4);
        // The first update is drawn at once. The next comes 0.1 s later and is dropped, and the
        // one at 1.0 s is 0.5 s after the last drawing and is shown.
        progress.update(1, 0.5);
        progress.update(2, 0.6); // too soon to redraw
        progress.update(3, 1.0);
        // No time has passed since the last drawing, but the final state is drawn all the same, so
        // the bar does not stop short of 4/4.
        progress.finish(4, 1.0);
    }
    const std::string text = readAll(tty);
    std::fclose(tty);
    // The carriage return goes back to the start of the line, and the escape sequence clears from
    // the cursor to its end, so a shorter text leaves no remains of a longer one. Only the last
    // drawing ends in a newline.
    EXPECT_EQ(text, "\r" + progressBarText(1, 4, 0.5) + "\033[K" + "\r" +
                        progressBarText(3, 4, 1.0) + "\033[K" + "\r" + progressBarText(4, 4, 1.0) +
                        "\033[K\n");
}

// ---- the program

using Program = ondixtest::ProgramResult;

// Both variables are set because LC_ALL overrides LANG and the single LC_ categories; the locale
// of the machine running the tests then has no influence. The rest of the environment is passed on
// unchanged.
QProcessEnvironment programEnvironment(const QString& locale)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", locale);
    env.insert("LC_ALL", locale);
    return env;
}

Program runProgram(const QStringList& args, const QString& locale = "ru_RU.UTF-8")
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(locale));
    process.start(ONDIX_BATCH_PROGRAM, QStringList{"sweep"} + args);
    return ondixtest::finishedProgram(process, 120000);
}

// A file that cannot be opened reads as empty, so callers have to check the content and not just
// compare two results.
QByteArray fileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SweepProgram, BadUsageIsOneLineOnStandardErrorAndNoFile)
{
    QTemporaryDir dir;
    const QString out = dir.filePath("out.csv");
    // The cases that name a file share it, so its absence is checked after each run and not once
    // at the end. The fourth case leaves out --out.
    const QList<QStringList> cases = {
        {"--vary", "Text3=0:1:0", "--out", out}, {"--vary", "Text30=0:1:2", "--out", out},
        {"--vary", "Text3=a:1:2", "--out", out}, {"--vary", "Text3=0:1:2"},
        {"--run", "start", "--out", out},        {"--shard", "2/2", "--out", out}};
    for (const QStringList& args : cases) {
        const Program r = runProgram(args);
        const std::string what = args.join(' ').toStdString();
        // 2 stands for a line that was refused, in contrast to the 1 further down for a sweep that
        // was accepted but could not write its file.
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_EQ(r.err.count('\n'), 1) << what;
        EXPECT_TRUE(r.err.startsWith("ondix-batch: ")) << what;
        EXPECT_FALSE(QFile::exists(out)) << what;
    }
    const Program help = runProgram({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* option : {"sweep", "--vary", "--jobs", "--shard", "--formulas", "--periods"})
        EXPECT_TRUE(help.out.contains(option)) << option;

    // The line itself is valid; the directory in the path does not exist, so the failure comes
    // when the file is to be written.
    const Program unwritable = runProgram({"--out", dir.filePath("no/such/dir.csv")});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_TRUE(unwritable.err.startsWith("ondix-batch: cannot write the sweep to"));
}

TEST(SweepProgram, TheFileIsTheSameInEveryLocale)
{
    // Fractional values go into the boxes with the locale's separator, and the
    // CSV is C-locale text: the two runs must agree byte for byte.
    QTemporaryDir dir;
    QByteArray files[2];
    const char* locales[] = {"ru_RU.UTF-8", "C.UTF-8"};
    for (int n = 0; n < 2; ++n) {
        const QString out = dir.filePath(QString::number(n) + ".csv");
        // Three values times two make six points. 40.5, 86.25, 0.15 and 0.25 need a decimal
        // separator, which is where the locales differ.
        const Program r = runProgram({"--vary", "Text1=40.5:86.25:3", "--vary",
                                      "Text11=0.15:0.25:2", "--periods", "3", "--out", out},
                                     locales[n]);
        EXPECT_EQ(r.status, 0) << locales[n] << r.err.toStdString();
        files[n] = fileText(out);
    }
    // Eight commas in a row mark a failed run. Without this check two runs that failed in the same
    // way in both locales would pass as equal.
    EXPECT_FALSE(files[0].contains("ondix-batch") || files[0].contains(",,,,,,,,"));
    EXPECT_EQ(files[0].count('\n'), 1 + 6 * 2);
    // Point 5 is 2 * 2 + 1, the last value of both ranges. Its numbers have a decimal point
    // although this file was written under the Russian locale.
    EXPECT_TRUE(files[0].contains("\n5,86.25,0.25,retarded,2,"));
    EXPECT_EQ(files[0], files[1]);
}

TEST(SweepProgram, LangEnWritesTheFailuresInEnglish)
{
    // Point 0 has Vs = 0 and is refused; point 1 runs as in any language.
    QTemporaryDir dir;
    QByteArray files[2];
    const char* languages[] = {"ru", "en"};
    for (int n = 0; n < 2; ++n) {
        const QString out = dir.filePath(QString::number(n) + ".csv");
        const Program r = runProgram(
            {"--lang", languages[n], "--vary", "Text12=0:20:2", "--periods", "3", "--out", out});
        EXPECT_EQ(r.status, 0) << languages[n] << r.err.toStdString();
        files[n] = fileText(out);
    }
    QList<QByteArray> russian = files[0].split('\n');
    QList<QByteArray> english = files[1].split('\n');
    ASSERT_EQ(english.size(), 5); // the header, the failure, two periods, the end
    EXPECT_EQ(russian[1], "0,0,retarded,,,,,,,,,,,Введите правильно данные");
    EXPECT_EQ(english[1], "0,0,retarded,,,,,,,,,,,Enter valid data");
    russian.removeAt(1);
    english.removeAt(1);
    EXPECT_EQ(english, russian);
    // A refused setup speaks the same language.
    const QString bad = ondixtest::writeFile(dir, "bad.ondix", R"({"format": "ondix-setup"})");
    const Program refused = runProgram({"--setup", bad, "--lang", "en", "--vary", "Text12=20:20:1",
                                        "--out", dir.filePath("r.csv")});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.contains("”: no member \"version\" (see --help)\n"))
        << refused.err.toStdString();
}

TEST(SweepProgram, ALogShowsEveryTenth)
{
    QTemporaryDir dir;
    const Program r =
        runProgram({"--vary", "Text1=40:120:13", "--periods", "2", "--out", dir.filePath("p.csv")});
    EXPECT_EQ(r.status, 0);
    // Without trimming, the final newline would add an empty eleventh entry.
    const QList<QByteArray> lines = r.err.trimmed().split('\n');
    // Standard error is a pipe here and not a terminal, so the log form is used, and exactly ten
    // lines show that nothing else is written there.
    ASSERT_EQ(lines.size(), 10) << r.err.toStdString();
    for (int n = 0; n < 10; ++n)
        EXPECT_TRUE(
            lines[n].startsWith("ondix-batch: sweep " + QByteArray::number(10 * (n + 1)) + " % ("))
            << lines[n].toStdString();
    EXPECT_TRUE(lines[9].contains("(13/13 points"));
}

TEST(SweepProgram, CtrlCKeepsTheFinishedPointsInOrderAndExitsWith130)
{
    // 1200 points of about 160,000 steps each on one thread: seconds of work,
    // interrupted once the log shows the first tenth done.
    const QStringList grid = {"--vary",          "Text1=40:120:30", "--vary",
                              "Text5=10:100:40", "--periods",       "20"};
    QTemporaryDir dir;
    const QString out = dir.filePath("cut.csv");
    QProcess process;
    process.setProcessEnvironment(programEnvironment("ru_RU.UTF-8"));
    process.start(ONDIX_BATCH_PROGRAM,
                  QStringList{"sweep"} + grid + QStringList{"--jobs", "1", "--out", out});
    ASSERT_TRUE(process.waitForStarted());
    QByteArray err = test::standardErrorUntil(process, " 10 % (");
    ASSERT_EQ(process.state(), QProcess::Running) << "the sweep ended before the signal";
    ::kill(pid_t(process.processId()), SIGINT);
    ASSERT_TRUE(process.waitForFinished(60000));
    err += process.readAllStandardError();
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 130);
    EXPECT_TRUE(err.contains("ondix-batch: interrupted; ")) << err.toStdString();

    const QByteArray cut = fileText(out);
    const SweepRun whole = runInMemory(grid);
    EXPECT_LT(cut.size(), qsizetype(whole.csv.size()));
    // Whole points from the start, at least the tenth it had shown.
    EXPECT_GE(wholePointsAtStart(cut.toStdString(), whole.csv), 120);
}

} // namespace
} // namespace ondix::batch
