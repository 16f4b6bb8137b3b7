/*
 * Checks, inside the test process, how the command line parser joins setup files with the options
 * around them. The values of the setups come first, in the order of the files, and the options are
 * laid over them wherever they stand on the line, while a setup that cannot be used turns the
 * whole line into an error. The larger tests then run complete scripts and require the same
 * transcript from a setup as from the same values given another way. The fixture writes each setup
 * into a temporary folder, where it must lie before the line naming it is parsed.
 */
#include "engine/scenarios.h"
#include "tests/batch/batchscript.h"
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ondix::batch::test {
namespace {

using Kind = CommandLine::Kind;
using ondixtest::writeFile;

class BatchSetup : public ::testing::Test
{
protected:
    // Belongs to a single test and is removed with it, together with the setups written there.
    QTemporaryDir dir;

    // A setup file of the given members after format and version.
    QString setupFile(const QString& name, const char* members)
    {
        // The members follow the comma directly, so they need at least one entry and no closing
        // brace. With "periods": 8 the file reads {"format": "ondix-setup", "version": 1,
        // "periods": 8}.
        const QByteArray head = "{\"format\": \"ondix-setup\", \"version\": 1, ";
        return writeFile(dir, name, head + members + "}");
    }
    // For lines that should be accepted. A refused one is reported with its own error text, and
    // the test goes on with whatever options the line holds.
    static ExperimentOptions parsed(const QStringList& args)
    {
        const CommandLine line = parseCommandLine(args);
        EXPECT_EQ(line.kind, Kind::Experiment) << line.error.toStdString();
        return line.experiment;
    }
};

TEST_F(BatchSetup, SetupComesBeforeTheOptionsWhereverItStands)
{
    // The file names Text3 before Text1 and writes 7.5 with a point, so the expected list below
    // shows both the sorting into box order and the change to 7,5.
    const QString f = setupFile("a.ondix", R"("inputs": {"Text3": "7.5", "Text1": "10"},
        "formula": "lorentz", "checks": {"Check1": true, "Check3": true}, "picture": "9")");
    for (const QStringList& args : {QStringList{"--set", "Text1=5", "--setup", f},
                                    QStringList{"--setup", f, "--set", "Text1=5"}}) {
        const ExperimentOptions o = parsed(args);
        // The setup's texts in box order, as the user's locale shows them,
        // then the option's, which wins.
        EXPECT_EQ(o.texts,
                  (InputSettings{
                      {InputBox::Text1, "10"}, {InputBox::Text3, "7,5"}, {InputBox::Text1, "5"}}));
        EXPECT_EQ(o.formula.mode, FormulaMode::Lorentz);
        EXPECT_TRUE(o.formula.check1);
        EXPECT_TRUE(o.formula.check3);
        EXPECT_FALSE(o.formula.check2);
    }
}

TEST_F(BatchSetup, PeriodsComesFromTheSetupAndTheOptionWins)
{
    const QString f = setupFile("p.ondix", R"("periods": 8)");
    EXPECT_EQ(parsed({"--setup", f}).periods, 8);
    EXPECT_EQ(parsed({"--periods", "5", "--setup", f}).periods, 5);
    // With neither a setup nor an option the number stays unset, which differs from any number a
    // user could give.
    EXPECT_EQ(parsed({}).periods, std::nullopt);
    // 100 is the first number above the allowed range of 2 to 99.
    const QString bad = setupFile("bad.ondix", R"("periods": 100)");
    const CommandLine line = parseCommandLine({"--setup", bad});
    EXPECT_EQ(line.kind, Kind::Error);
    EXPECT_TRUE(line.error.contains("число периодов должно быть целым от 2 до 99"))
        << line.error.toStdString();
}

TEST_F(BatchSetup, OptionsOverrideTheSetup)
{
    const QString f = setupFile("a.ondix", R"("formula": "lorentz",
        "checks": {"Check1": false, "Check2": false, "Check3": true})");
    const ExperimentOptions o =
        parsed({"--setup", f, "--formula", "shockwave", "--auto", "--plus-k"});
    EXPECT_EQ(o.formula.mode, FormulaMode::ShockWave);
    EXPECT_TRUE(o.formula.check1); // the setup's false, then the option's true
    EXPECT_TRUE(o.formula.check2);
    EXPECT_FALSE(o.formula.check3); // checking +K clears the setup's +L, as in the window

    // The opposite case, with the option typed ahead of the setup: +L must still clear the +K that
    // the file checks.
    const QString k = setupFile("k.ondix", R"("checks": {"Check2": true})");
    const ExperimentOptions l = parsed({"--plus-l", "--setup", k});
    EXPECT_TRUE(l.formula.check3);
    EXPECT_FALSE(l.formula.check2);
}

TEST_F(BatchSetup, WhatASetupLeavesOutStaysAsTheOptionsHaveIt)
{
    // A setup with a single box. The formula and the check boxes it does not mention must keep
    // what a line without a setup gives: retarded, and all three clear.
    const QString f = setupFile("a.ondix", R"("inputs": {"Text9": "1E-4"})");
    const ExperimentOptions o = parsed({"--setup", f});
    EXPECT_EQ(o.texts, (InputSettings{{InputBox::Text9, "1E-4"}}));
    EXPECT_EQ(o.formula.mode, FormulaMode::Retarded);
    EXPECT_FALSE(o.formula.check1 || o.formula.check2 || o.formula.check3);
}

TEST_F(BatchSetup, LaterSetupsOverrideEarlierOnes)
{
    const QString a = setupFile("a.ondix", R"("inputs": {"Text1": "1", "Text2": "2"},
        "formula": "lorentz", "checks": {"Check1": true, "Check3": true})");
    const QString b = setupFile("b.ondix", R"("inputs": {"Text1": "3"}, "formula": "shockwave",
        "checks": {"Check2": true})");
    const ExperimentOptions o = parsed({"--setup", a, "--setup", b});
    // The texts of the second file are added after those of the first, not merged into them. Text1
    // therefore stands twice, and the later 3 is the one that counts.
    EXPECT_EQ(
        o.texts,
        (InputSettings{{InputBox::Text1, "1"}, {InputBox::Text2, "2"}, {InputBox::Text1, "3"}}));
    EXPECT_EQ(o.formula.mode, FormulaMode::ShockWave);
    // The second file says nothing of Check1, so the value from the first one stays.
    EXPECT_TRUE(o.formula.check1);
    EXPECT_TRUE(o.formula.check2);
    EXPECT_FALSE(o.formula.check3); // b's +K clears a's +L
}

// A setup naming its boxes by their symbols runs as one naming them by their
// control names; one box named both ways is refused.
TEST_F(BatchSetup, SymbolsInASetupNameTheirBoxes)
{
    const QString symbols = setupFile("symbols.ondix", R"("inputs": {"dt": "2E-3", "NC0": "500",
        "VX2": "12.5"}, "checks": {"Check1": true})");
    const QString names = setupFile("names.ondix", R"("inputs": {"Text9": "2E-3",
        "Text10": "500", "Text4": "12.5"}, "checks": {"Check1": true})");
    const QStringList run = {"--stop-after", "20000", "--outputs", "--state"};
    const ExperimentScript bySymbols(QStringList{"--setup", symbols} + run);
    const ExperimentScript byNames(QStringList{"--setup", names} + run);
    EXPECT_EQ(bySymbols.lines(), byNames.lines());
    // Two scripts that stopped at once would be equal too, so the transcript must have some
    // length.
    EXPECT_GT(bySymbols.lines().size(), 100);
    // Shows that the values reached the run and did not just fail alike in both files. Exact
    // comparison works, because a text and a literal of the same decimal number round to the same
    // double.
    EXPECT_EQ(bySymbols.state().dt.value(), 2E-3);
    EXPECT_EQ(bySymbols.state().VX2.value(), 12.5);

    const QString both = setupFile("both.ondix", R"("inputs": {"Text9": "1E-3", "dt": "2E-3"})");
    EXPECT_EQ(parseCommandLine({"--setup", both}).error,
              "Не удалось открыть установку «" + QDir::toNativeSeparators(both) +
                  "»: поле ввода Text9 указано дважды: \"Text9\" и \"dt\"");
}

TEST_F(BatchSetup, BadSetupIsAUsageErrorNamingTheFile)
{
    const QString unknown = setupFile("unknown.ondix", R"("foo": 1)");
    const QString both = setupFile("both.ondix", R"("checks": {"Check2": true, "Check3": true})");
    const QString empty = writeFile(dir, "empty.ondix", "");
    const QString missing = dir.filePath("missing.ondix");
    const struct
    {
        QString path, reason;
    } cases[] = {
        {unknown, "неизвестный член \"foo\""},
        {both, "флажки «+К» (Check2) и «+Л» (Check3) не могут быть отмечены вместе"},
        {empty, "файл пуст"},
        {missing, "нет такого файла"},
    };
    for (const auto& c : cases) {
        // Good options stand on both sides of the setup, so the error can come from the file
        // alone.
        const CommandLine line = parseCommandLine({"--auto", "--setup", c.path, "--run", "start"});
        EXPECT_EQ(line.kind, Kind::Error);
        EXPECT_EQ(line.error, "Не удалось открыть установку «" + QDir::toNativeSeparators(c.path) +
                                  "»: " + c.reason);
        // A refused setup leaves no texts behind, not even from a part of the file that could be
        // read.
        EXPECT_TRUE(line.experiment.texts.isEmpty());
    }
    // Here just the start of the message is compared, since what follows "не JSON: " is a detail
    // of the parse error.
    const QString text = writeFile(dir, "text.ondix", "Text1=5");
    EXPECT_TRUE(parseCommandLine({"--setup", text})
                    .error.startsWith("Не удалось открыть установку «" +
                                      QDir::toNativeSeparators(text) + "»: не JSON: "));
    EXPECT_EQ(parseCommandLine({"--setup", ""}).error, "--setup needs a file name");
    EXPECT_EQ(parseCommandLine({"--setup"}).error, "--setup needs a value");
    // For the calculator the option itself is unknown, so the file is not what the error speaks
    // of.
    EXPECT_EQ(parseCommandLine({"calc", "--setup", unknown}).error,
              "unknown option '--setup' for calc");
    // A good setup does not make --plus-k and --plus-l on one line acceptable.
    const QString good = setupFile("good.ondix", R"("checks": {"Check3": true})");
    EXPECT_EQ(parseCommandLine({"--setup", good, "--plus-k", "--plus-l"}).error,
              "--plus-k and --plus-l exclude each other");
}

// The options that say what a setup says: --set for every box it holds, as
// the user's locale shows it, and the formula and check boxes.
QStringList equivalentOptions(const Setup& setup)
{
    QStringList args;
    for (auto it = setup.inputs.begin(); it != setup.inputs.end(); ++it)
        args << "--set" << inputBoxName(it.key()) + u'=' + it.value();
    if (setup.formula) args << "--formula" << formulaToken(*setup.formula);
    // value gives false for a box the setup does not mention, so an absent box and one set to
    // false both add no option. That is right because the boxes start clear.
    if (setup.checks.value(CheckBox::Check1)) args << "--auto";
    if (setup.checks.value(CheckBox::Check2)) args << "--plus-k";
    if (setup.checks.value(CheckBox::Check3)) args << "--plus-l";
    if (setup.periods) args << "--periods" << QString::number(*setup.periods);
    return args;
}

TEST_F(BatchSetup, EveryScenarioGivesTheTranscriptOfItsOptions)
{
    // Two closes of period 1 and 2 at most, every output box and frame recorded.
    const QStringList run = {"--stop-after", "12000", "--outputs", "--state"};
    // The file goes through the setup reader, while the options are built from the scenario's
    // setup already in memory. A value lost or changed on either way makes the transcripts differ.
    for (const Scenario& scenario : scenarios()) {
        QFile resource(scenarioPath(scenario.id));
        ASSERT_TRUE(resource.open(QIODevice::ReadOnly));
        // The resource is copied to a real file named after the scenario, so that it is opened by
        // path as a user's setup would be.
        const QString path = writeFile(dir, scenario.id + ".ondix", resource.readAll());
        const ExperimentScript fromFile(QStringList{"--setup", path} + run);
        const ExperimentScript fromOptions(equivalentOptions(scenario.setup) + run);
        const QStringList lines = fromFile.lines();
        // Guards against two equal but nearly empty transcripts; the check for message lines below
        // rules out two runs that were refused alike.
        EXPECT_GT(lines.size(), 600) << scenario.id.toStdString();
        EXPECT_TRUE(linesStartingWith(lines, "message ").isEmpty()) << scenario.id.toStdString();
        EXPECT_EQ(lines, fromOptions.lines()) << scenario.id.toStdString();
    }
}

} // namespace
} // namespace ondix::batch::test
