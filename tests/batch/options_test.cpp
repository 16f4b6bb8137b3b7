/*
 * Feeds argument lists to parseCommandLine and checks the kind, the option values and the error
 * text of the CommandLine that comes back. Kind is asserted before the options are looked at,
 * because they belong to the experiment or the calculator command depending on it. Other tests
 * pass the parsed options on to runDraws, or call the message helpers directly with awkward
 * characters. Tables of cases run through one loop and stream the arguments into the failure text,
 * so that a failing row can be told apart. One test works in a temporary folder made current for
 * its duration, since it compares relative file names.
 */
#include "app/batch/batchoptions.h"
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace ondix::batch {
namespace {

using Kind = CommandLine::Kind;

TEST(BatchOptions, DefaultsAreTheWindowAtStart)
{
    // The command word is optional: no arguments and a lone "experiment" must give the same
    // defaults. The word has to come first, as "--auto experiment" is among the errors further
    // down.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("experiment")}}) {
        const CommandLine line = parseCommandLine(args);
        // ASSERT leaves the test at once on a wrong kind, so the checks below never read the
        // options of a failed parse.
        ASSERT_EQ(line.kind, Kind::Experiment);
        const ExperimentOptions& o = line.experiment;
        EXPECT_TRUE(o.texts.isEmpty());
        EXPECT_EQ(o.formula.mode, FormulaMode::Retarded);
        EXPECT_FALSE(o.formula.check1 || o.formula.check2 || o.formula.check3 || o.outputs ||
                     o.state);
        EXPECT_TRUE(o.answers.isEmpty());
        EXPECT_EQ(o.stopAfter, 10000000);
        EXPECT_EQ(o.periods, std::nullopt);
        // The default is one Start, not an empty list. An explicitly empty --run gives the empty
        // list instead, so the two must stay distinguishable.
        EXPECT_EQ(o.actions, QList<RunAction>{RunAction::Start});
        EXPECT_TRUE(o.tablesFile.isEmpty());
        EXPECT_TRUE(o.canvasFile.isEmpty());
    }
}

TEST(BatchOptions, EveryExperimentOptionIsRead)
{
    // Mixes both spellings of a value, "--set Text1=1,5" as two arguments and "--set=Text19=0" as
    // one. In the second form the option name ends at the first '=', and the rest, "Text19=0", is
    // then split again into box and text.
    const CommandLine line = parseCommandLine({"--set",
                                               "Text1=1,5",
                                               "--set=Text19=0",
                                               "--set",
                                               "Text9=a=b",
                                               "--formula",
                                               "shockwave",
                                               "--auto",
                                               "--plus-l",
                                               "--answers",
                                               "yyn",
                                               "--stop-after",
                                               "0",
                                               "--run",
                                               "start,continue,nc0",
                                               "--outputs",
                                               "--state",
                                               "--tables",
                                               "t.csv",
                                               "--canvas=c.bmp",
                                               "--periods",
                                               "2"});
    ASSERT_EQ(line.kind, Kind::Experiment) << line.error.toStdString();
    const ExperimentOptions& o = line.experiment;
    // Settings are kept in the order given, with the text unread: "1,5" keeps its comma. Only the
    // first '=' separates box from text, so "Text9=a=b" yields the text "a=b".
    const InputSettings texts = {
        {InputBox::Text1, "1,5"}, {InputBox::Text19, "0"}, {InputBox::Text9, "a=b"}};
    EXPECT_EQ(o.texts, texts);
    EXPECT_EQ(o.formula.mode, FormulaMode::ShockWave);
    // --auto sets check1 and --plus-l sets check3. The option for check2, --plus-k, cannot be
    // added to this command line because it excludes --plus-l.
    EXPECT_TRUE(o.formula.check1 && o.formula.check3 && o.outputs && o.state);
    EXPECT_FALSE(o.formula.check2);
    EXPECT_EQ(o.answers, "yyn");
    EXPECT_EQ(o.stopAfter, 0);
    // The extra parentheses are needed: the preprocessor does not treat braces as grouping, so the
    // commas of the list would otherwise split it into further macro arguments.
    EXPECT_EQ(o.actions,
              (QList<RunAction>{RunAction::Start, RunAction::Continue, RunAction::NC0Steps}));
    EXPECT_EQ(o.tablesFile, "t.csv");
    EXPECT_EQ(o.canvasFile, "c.bmp");
    EXPECT_EQ(o.periods, 2);
    EXPECT_EQ(parseCommandLine({"--periods=99"}).experiment.periods, 99);
    // The long command line above has no --scene, so the file stays empty while the size still has
    // its default. A size is therefore no sign that a scene was asked for.
    EXPECT_TRUE(o.sceneFile.isEmpty());
    EXPECT_EQ(o.sceneSize, QSize(1280, 720));
    // 16384 is the largest side accepted and 1 the smallest, checked just below; 16385 and 0 are
    // refused in the error tests.
    const ExperimentOptions scene =
        parseCommandLine({"--scene", "s.svg", "--scene-size", "640x16384"}).experiment;
    EXPECT_EQ(scene.sceneFile, "s.svg");
    EXPECT_EQ(scene.sceneSize, QSize(640, 16384));
    EXPECT_EQ(parseCommandLine({"--scene-size=1x1"}).experiment.sceneSize, QSize(1, 1));
}

// --set takes a box by its control name or by the symbol of its caption
// (tooltip), as the window shows them.
TEST(BatchOptions, SetTakesTheSymbolOfABox)
{
    // Symbols are matched with their case: "DT" and "x1n" are errors in the bad usage test. They
    // are names for the experiment's boxes, and calc refuses "dt=1".
    const std::pair<const char*, InputBox> symbols[] = {
        {"X1n", InputBox::Text1},   {"X2n", InputBox::Text2}, {"VX1", InputBox::Text3},
        {"VX2", InputBox::Text4},   {"Y1n", InputBox::Text5}, {"Y2n", InputBox::Text6},
        {"VY1", InputBox::Text7},   {"VY2", InputBox::Text8}, {"dt", InputBox::Text9},
        {"NC0", InputBox::Text10},  {"v0", InputBox::Text11}, {"Vs", InputBox::Text12},
        {"scale", InputBox::Text19}};
    for (const auto& [symbol, box] : symbols) {
        const CommandLine line =
            parseCommandLine({"--set", QString::fromLatin1(symbol) + QStringLiteral("=7,5")});
        ASSERT_EQ(line.kind, Kind::Experiment) << symbol << ": " << line.error.toStdString();
        // The symbol is resolved while parsing, so the setting carries the InputBox itself and
        // compares equal to one given by control name.
        EXPECT_EQ(line.experiment.texts, (InputSettings{{box, "7,5"}})) << symbol;
    }
    // A symbol and a control name of one box: the later text wins, as for one name.
    EXPECT_EQ(parseCommandLine({"--set", "dt=1E-4", "--set", "Text9=2E-4"}).experiment.texts,
              (InputSettings{{InputBox::Text9, "1E-4"}, {InputBox::Text9, "2E-4"}}));
    // The usage names every symbol, in the order of the control names.
    QStringList listed;
    // Builds the expected list from the inputBoxes table itself, so a box added or moved there
    // must also show up in the usage at the same place.
    for (const InputBoxRow& row : inputBoxes)
        listed << QString::fromLatin1(row.symbol);
    // simplified() turns each run of white space, line breaks included, into one blank. The list
    // is thus found even where the usage wraps it over several lines.
    EXPECT_TRUE(usageText().simplified().contains(listed.join(QStringLiteral(", "))));
}

TEST(BatchOptions, CountsReadEveryDigit)
{
    // The rows put 0 and 9, the ends of the digit range, in first, middle and last place. A
    // leading zero does not change the base: "0123456789" is 123456789. The last row is the
    // largest value that std::int64_t holds.
    const struct
    {
        const char* text;
        std::int64_t count;
    } cases[] = {{"9", 9},
                 {"19", 19},
                 {"90", 90},
                 {"1099", 1099},
                 {"0123456789", 123456789},
                 {"9223372036854775807", INT64_MAX}};
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine({"--stop-after", c.text});
        ASSERT_EQ(line.kind, Kind::Experiment) << c.text << ": " << line.error.toStdString();
        EXPECT_EQ(line.experiment.stopAfter, c.count) << c.text;
    }
    // One past the largest count, and a letter after the digits.
    EXPECT_EQ(parseCommandLine({"--stop-after", "9223372036854775808"}).kind, Kind::Error);
    EXPECT_EQ(parseCommandLine({"--stop-after", "9a"}).kind, Kind::Error);
    // A minus before the digits is named as such.
    EXPECT_EQ(parseCommandLine({"--stop-after", "-19"}).error,
              "--stop-after cannot be negative, got '-19'");
}

TEST(BatchOptions, FormulaNamesSelectTheOptionButtons)
{
    const struct
    {
        const char* name;
        FormulaMode mode;
    } cases[] = {{"shockwave", FormulaMode::ShockWave},
                 {"retarded", FormulaMode::Retarded},
                 {"lorentz", FormulaMode::Lorentz}};
    // Each name gets a parse of its own, so no mode is carried over from the row before.
    for (const auto& c : cases)
        EXPECT_EQ(parseCommandLine({"--formula", c.name}).experiment.formula.mode, c.mode)
            << c.name;
}

TEST(BatchOptions, EmptyListsMeanNoAction)
{
    // An empty value means an empty list, and here it replaces the default Start. An empty item
    // between commas is different: "start,,continue" is an error.
    EXPECT_TRUE(parseCommandLine({"--run", ""}).experiment.actions.isEmpty());
    EXPECT_TRUE(parseCommandLine({"calc", "--do", ""}).calculator.items.isEmpty());
    EXPECT_TRUE(parseCommandLine({"--answers", ""}).experiment.answers.isEmpty());
}

TEST(BatchOptions, CalculatorOptionsAreRead)
{
    // Presses and formula names share one list and keep their order, so "polar,1,lorentz,2"
    // presses 1 after polar and 2 after lorentz.
    const CommandLine line = parseCommandLine(
        {"calc", "--set", "Text12=0,5", "--do", "polar,1,lorentz,2,cartesian,retarded", "--state"});
    ASSERT_EQ(line.kind, Kind::Calculator) << line.error.toStdString();
    // The calculator's settings name the box by its text, "Text12", where the experiment's use an
    // InputBox value.
    EXPECT_EQ(line.calculator.texts, (BoxSettings{{"Text12", "0,5"}}));
    EXPECT_EQ(line.calculator.items,
              (QList<CalculatorItem>{CalculatorItem::Polar, CalculatorItem::Press1,
                                     CalculatorItem::Lorentz, CalculatorItem::Press2,
                                     CalculatorItem::Cartesian, CalculatorItem::Retarded}));
    EXPECT_TRUE(line.calculator.state);
    // Without --do nothing is pressed; unlike --run, it has no default item.
    EXPECT_TRUE(parseCommandLine({"calc"}).calculator.items.isEmpty());
}

TEST(BatchOptions, LanguageIsRussianUnlessTold)
{
    // The rows put --lang before and after other options and on both commands. With "--lang en
    // --lang ru" the later one wins.
    const struct
    {
        QStringList args;
        Kind kind;
        Language language;
    } cases[] = {
        {{}, Kind::Experiment, Language::Russian},
        {{"--lang", "ru"}, Kind::Experiment, Language::Russian},
        {{"--lang", "en", "--answers", "y"}, Kind::Experiment, Language::English},
        {{"experiment", "--lang=en"}, Kind::Experiment, Language::English},
        {{"--lang", "en", "--lang", "ru"}, Kind::Experiment, Language::Russian},
        {{"calc", "--lang", "en", "--do", "1"}, Kind::Calculator, Language::English},
        {{"calc", "--do", "1"}, Kind::Calculator, Language::Russian},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        const std::string what = c.args.join(' ').toStdString();
        ASSERT_EQ(line.kind, c.kind) << what << ": " << line.error.toStdString();
        EXPECT_EQ(line.language, c.language) << what;
    }
    // The option is not taken for a box text or an answer.
    EXPECT_EQ(parseCommandLine({"--lang", "en", "--answers", "y"}).experiment.answers, "y");
    EXPECT_EQ(parseCommandLine({"--lang", "de"}).error, "unknown language 'de' (ru or en)");
    EXPECT_TRUE(usageText().contains("--lang ru|en"));
}

// A run draws when it saves the canvas or when its NC0 brings displays: the
// last Text10 set counts, a setup file's among them, and the window's default
// of 20 when none is set.
TEST(BatchOptions, ARunDrawsWithACanvasOrWithDisplays)
{
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file sets Text10 to 0, the opposite of the default's effect, so a false result shows
    // that its inputs reached the texts runDraws reads.
    const QString setup = ondixtest::writeFile(
        dir, "nc0.ondix", R"({"format": "ondix-setup", "version": 1, "inputs": {"Text10": "0"}})");
    struct Case
    {
        QStringList args;
        bool draws;
    };
    // Rows with Text10=0 isolate the other causes of drawing: --canvas or --scene is enough
    // without displays, while --outputs and --state are not. The pairs 0 then 3 and 3 then 0 show
    // that order decides, not the larger value.
    const Case cases[] = {
        {{}, true},
        {{"--set", "Text10=0"}, false},
        {{"--set", "Text10=-5"}, false},
        {{"--set", "Text10=1"}, true},
        {{"--set", "Text10=x"}, false}, // the run ends at the input message
        {{"--set", "Text10=0", "--set", "Text10=3"}, true},
        {{"--set", "Text10=3", "--set", "Text10=0"}, false},
        {{"--set", "Text10=0", "--canvas", "c.bmp"}, true},
        {{"--set", "Text10=0", "--scene", "s.png"}, true},
        {{"--set", "Text10=0", "--outputs", "--state"}, false},
        {{"--setup", setup}, false},
        {{"--setup", setup, "--set", "Text10=7"}, true},
    };
    for (const Case& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        ASSERT_EQ(line.kind, Kind::Experiment) << c.args.join(' ').toStdString();
        EXPECT_EQ(runDraws(line.experiment), c.draws) << c.args.join(' ').toStdString();
    }
}

TEST(BatchOptions, HelpWinsWhereverItStands)
{
    // What precedes --help in these lines is valid. An unknown option before it is still reported
    // as an error, as "--bogus --help" shows in the option table tests.
    EXPECT_EQ(parseCommandLine({"--help"}).kind, Kind::Help);
    EXPECT_EQ(parseCommandLine({"--auto", "--help"}).kind, Kind::Help);
    EXPECT_EQ(parseCommandLine({"calc", "--help"}).kind, Kind::Help);
    EXPECT_TRUE(usageText().contains("--stop-after"));
    EXPECT_TRUE(usageText().contains("--do"));
}

TEST(BatchOptions, BadUsageIsAnErrorWithAMessage)
{
    // Many rows are near misses of valid input: a wrong case ("Start", "EN"), a value just outside
    // its range (1 and 100 for --periods, 16385 for --scene-size), or an option of the other
    // command. Widening what the parser accepts means moving the row concerned to a test of valid
    // options.
    const QList<QStringList> cases = {
        {"--bogus"},
        {"--bogus=1"},
        {"-a"},
        {"-h"},
        {"stray"},
        {"--auto", "experiment"},
        {"--set"},
        {"--set", "Text1"},
        {"--set", "Text13=1"},
        {"--set", "Text20=1"},
        {"--set", "text1=1"},
        {"--set", "DT=1"},
        {"--set", "x1n=1"},
        {"--set", "Label68=1"},
        {"calc", "--set", "dt=1"},
        {"--formula", "Lorentz"},
        {"--formula"},
        {"--answers", "yes"},
        {"--answers", "Y"},
        {"--stop-after", "-1"},
        {"--stop-after", "1.5"},
        {"--stop-after", "1,5"},
        {"--stop-after", "+3"},
        {"--stop-after", ""},
        {"--stop-after", "99999999999999999999"},
        {"--stop-after"},
        {"--periods", "1"},
        {"--periods", "100"},
        {"--periods", "0"},
        {"--periods", "-5"},
        {"--periods", "8.0"},
        {"--periods"},
        {"--scene", ""},
        {"--scene-size", "0x5"},
        {"--scene-size", "12x"},
        {"--scene-size", "1280*720"},
        {"--scene-size", "+12x5"},
        {"--scene-size", "16385x10"},
        {"--scene-size", "10x16385"},
        {"--scene", "a.png", "--canvas", "a.png"},
        {"--run", "start,stop"},
        {"--run", "start,,continue"},
        {"--run", "Start"},
        {"--plus-k", "--plus-l"},
        {"--plus-l", "--plus-k"},
        {"--auto=1"},
        {"--tables", ""},
        {"--canvas"},
        {"--do", "1"},
        {"calc", "--auto"},
        {"calc", "--run", "start"},
        {"calc", "--set", "Text13=1"},
        {"calc", "--set", "Text19=1"},
        {"calc", "--do", "3"},
        {"calc", "--do", "1,,2"},
        {"calc", "--do"},
        {"calc", "experiment"},
        {"--lang"},
        {"--lang", ""},
        {"--lang", "de"},
        {"--lang", "EN"},
        {"--lang=english"},
        {"calc", "--lang", "fr"},
    };
    for (const QStringList& args : cases) {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.kind, Kind::Error) << args.join(' ').toStdString();
        EXPECT_FALSE(line.error.isEmpty());
        // A message has to fit on one line, whatever the argument it echoes.
        EXPECT_FALSE(line.error.contains(u'\n'));
    }
}

// Each message names the option and echoes what was wrong with it.
TEST(BatchOptions, UsageErrorsSayWhatIsWrong)
{
    // The texts are compared in full, so rewording a message means changing its row. A lone "-" is
    // no whole number, while "-19" is called negative: the minus counts as a sign only with digits
    // after it. The last row shows that the file is named in its tidied form, 'a' for "./a".
    const struct
    {
        QStringList args;
        const char* error;
    } cases[] = {
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"calc", "--auto"}, "unknown option '--auto' for calc"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--auto=1"}, "--auto takes no value"},
        {{"--answers"}, "--answers needs a value"},
        {{"--set", "Text1"}, "--set needs BOX=TEXT, got 'Text1'"},
        {{"--set", "=5"}, "unknown box ''"},
        {{"calc", "--set", "Text19=1"}, "unknown box 'Text19'"},
        {{"--formula", "Lorentz"}, "unknown formula 'Lorentz'"},
        {{"--answers", "yes"}, "--answers takes only y and n, got 'yes'"},
        {{"--stop-after", "1.5"}, "--stop-after needs a whole number, got '1.5'"},
        {{"--stop-after", "-"}, "--stop-after needs a whole number, got '-'"},
        {{"--stop-after", "-19"}, "--stop-after cannot be negative, got '-19'"},
        {{"--stop-after", "9223372036854775808"},
         "--stop-after is too large, got '9223372036854775808'"},
        {{"--periods", "1"}, "--periods must be from 2 to 99, got '1'"},
        {{"--periods", "100"}, "--periods must be from 2 to 99, got '100'"},
        {{"--periods", "x"}, "--periods needs a whole number, got 'x'"},
        {{"--scene-size", "0x5"}, "--scene-size needs WxH, each from 1 to 16384, got '0x5'"},
        {{"--tables="}, "--tables needs a file name"},
        {{"--setup", ""}, "--setup needs a file name"},
        {{"--run", "start,stop"}, "unknown item 'stop' in --run"},
        {{"calc", "--do", "1,,2"}, "unknown item '' in --do"},
        {{"--plus-l", "--plus-k"}, "--plus-k and --plus-l exclude each other"},
        {{"--tables", "a", "--canvas", "a"}, "--tables and --canvas name the same file 'a'"},
        {{"--scene", "a", "--canvas", "./a"}, "--scene and --canvas name the same file 'a'"},
    };
    for (const auto& c : cases) {
        const CommandLine line = parseCommandLine(c.args);
        EXPECT_EQ(line.kind, Kind::Error) << c.args.join(' ').toStdString();
        EXPECT_EQ(line.error, QString::fromUtf8(c.error)) << c.args.join(' ').toStdString();
    }
}

TEST(BatchOptions, EchoedArgumentsShowControlCharactersEscaped)
{
    const struct
    {
        QString text, shown;
    } cases[] = {
        {"plain Кварена 1,5", "plain Кварена 1,5"},
        {"a\nb", "a\\nb"},
        {"\tx\r", "\\tx\\r"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {QString(QChar(0)) + "\x7f", "\\x00\\x7f"},
        {QString(QChar(0x9b)), "\\x9b"},                // the one-character CSI
        {QString(QChar(0x202e)) + "txt", "\\u202etxt"}, // right-to-left override
        {QString(QChar(0x2028)), "\\u2028"},            // line separator
        {"C:\\n", "C:\\\\n"},                           // a backslash stays apart from an escape
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapedForMessage(c.text), c.shown) << c.shown.toStdString();
        // quotedArgument adds single quotes around the same escaped text, so the two functions
        // have to agree on every row.
        EXPECT_EQ(quotedArgument(c.text), "'" + c.shown + "'");
    }
    // In a usage error.
    const CommandLine line = parseCommandLine({"--run", "start,\x1b]0;title\x07\nstop"});
    // The list is split at the comma first, so "start" is accepted and the message holds just the
    // second item, with its escape, bell and line break made visible.
    ASSERT_EQ(line.kind, Kind::Error);
    EXPECT_EQ(line.error, "unknown item '\\x1b]0;title\\x07\\nstop' in --run");
    // The carriage return and line feed before '=' belong to the box name. They are not trimmed
    // off, which would have made it the valid Text1.
    const CommandLine box = parseCommandLine({"--set", "Text1\r\n=1"});
    EXPECT_EQ(box.error, "unknown box 'Text1\\r\\n'");
}

TEST(BatchOptions, TablesAndCanvasMustNameTwoFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Kept so that the process can return to it at the end, as the current folder is shared by the
    // whole test program.
    const QString previous = QDir::currentPath();
    // The relative names in the table and the links below are resolved against this folder, so it
    // must be current before anything is created.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_TRUE(QDir().mkdir("sub"));
    {
        // The file must really exist for link.bmp to lead somewhere. The block closes it before
        // the names are compared.
        QFile existing("old.csv");
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    // A relative link target is resolved from the folder that holds the link, so link.bmp leads to
    // old.csv beside it.
    ASSERT_EQ(::symlink("old.csv", "link.bmp"), 0);
    ASSERT_EQ(::symlink("sub", "folder"), 0);
    ASSERT_TRUE(QDir().mkdir("sub/deeper"));
    // Makes ".." differ from its textual reading: down leads to sub/deeper, whose parent is sub.
    // So "down/../out" is sub/out, whereas cancelling "down/.." as text would give out.
    ASSERT_EQ(::symlink("sub/deeper", "down"), 0);
    const QString here = dir.path();

    // The rows cover names of files that do not exist yet, such as "out", and even folders that do
    // not, as in "no/such/out". Such names must still compare equal when they mean one place.
    const struct
    {
        QString tables, canvas;
        bool same;
    } cases[] = {
        {"out", "out", true},
        {"out", "./out", true},
        {"sub/../out", "out", true},
        {"out", here + "/out", true},
        {"out", here + "//sub/./../out", true},
        {"old.csv", "link.bmp", true},   // an existing file and a link to it
        {"folder/new", "sub/new", true}, // one folder under two names
        {"out", "Out", false},
        {"out.csv", "out.bmp", false},
        {"sub/out", "out", false},
        {"down/../out", "out", false}, // that is sub/out
        {"down/../out", "sub/out", true},
        {"no/such/out", "no/such/../such/out", true},
    };
    for (const auto& c : cases) {
        const std::string what = (c.tables + " | " + c.canvas).toStdString();
        const CommandLine line = parseCommandLine({"--tables", c.tables, "--canvas", c.canvas});
        EXPECT_EQ(line.kind, c.same ? Kind::Error : Kind::Experiment) << what;
        // An Error could have another cause, so the message is checked too.
        if (c.same) {
            EXPECT_TRUE(line.error.contains("same file")) << what;
        }
    }
    // Leaves the temporary folder before the destructor of dir removes it, and gives later tests
    // their old current folder back.
    QDir::setCurrent(previous);
}

} // namespace
} // namespace ondix::batch
