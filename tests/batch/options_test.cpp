#include "batchoptions.h"

#include <gtest/gtest.h>

namespace ondix::batch {
namespace {

using Kind = CommandLine::Kind;

TEST(BatchOptions, DefaultsAreTheWindowAtStart)
{
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("experiment")}}) {
        const CommandLine line = parseCommandLine(args);
        ASSERT_EQ(line.kind, Kind::Experiment);
        const ExperimentOptions& o = line.experiment;
        EXPECT_TRUE(o.texts.isEmpty());
        EXPECT_EQ(o.formula, FormulaMode::Retarded);
        EXPECT_FALSE(o.autoMode || o.plusK || o.plusL || o.outputs || o.state);
        EXPECT_TRUE(o.answers.isEmpty());
        EXPECT_EQ(o.stopAfter, 10000000);
        EXPECT_EQ(o.actions, QList<RunAction>{RunAction::Start});
        EXPECT_TRUE(o.tablesFile.isEmpty());
        EXPECT_TRUE(o.canvasFile.isEmpty());
    }
}

TEST(BatchOptions, EveryExperimentOptionIsRead)
{
    const CommandLine line = parseCommandLine({"--set",     "Text1=1,5",     "--set=Text19=0",
                                               "--set",     "Text9=a=b",     "--formula",
                                               "shockwave", "--auto",        "--plus-l",
                                               "--answers", "yyn",           "--stop-after",
                                               "0",         "--run",         "start,continue,nc0",
                                               "--outputs", "--state",       "--tables",
                                               "t.csv",     "--canvas=c.bmp"});
    ASSERT_EQ(line.kind, Kind::Experiment) << line.error.toStdString();
    const ExperimentOptions& o = line.experiment;
    const BoxSettings texts = {{"Text1", "1,5"}, {"Text19", "0"}, {"Text9", "a=b"}};
    EXPECT_EQ(o.texts, texts);
    EXPECT_EQ(o.formula, FormulaMode::ShockWave);
    EXPECT_TRUE(o.autoMode && o.plusL && o.outputs && o.state);
    EXPECT_FALSE(o.plusK);
    EXPECT_EQ(o.answers, "yyn");
    EXPECT_EQ(o.stopAfter, 0);
    EXPECT_EQ(o.actions,
              (QList<RunAction>{RunAction::Start, RunAction::Continue, RunAction::NC0Steps}));
    EXPECT_EQ(o.tablesFile, "t.csv");
    EXPECT_EQ(o.canvasFile, "c.bmp");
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
    for (const auto& c : cases)
        EXPECT_EQ(parseCommandLine({"--formula", c.name}).experiment.formula, c.mode) << c.name;
}

TEST(BatchOptions, EmptyListsMeanNoAction)
{
    EXPECT_TRUE(parseCommandLine({"--run", ""}).experiment.actions.isEmpty());
    EXPECT_TRUE(parseCommandLine({"calc", "--do", ""}).calculator.items.isEmpty());
    EXPECT_TRUE(parseCommandLine({"--answers", ""}).experiment.answers.isEmpty());
}

TEST(BatchOptions, CalculatorOptionsAreRead)
{
    const CommandLine line = parseCommandLine(
        {"calc", "--set", "Text12=0,5", "--do", "polar,1,lorentz,2,cartesian,retarded", "--state"});
    ASSERT_EQ(line.kind, Kind::Calculator) << line.error.toStdString();
    EXPECT_EQ(line.calculator.texts, (BoxSettings{{"Text12", "0,5"}}));
    EXPECT_EQ(line.calculator.items,
              (QList<CalculatorItem>{CalculatorItem::Polar, CalculatorItem::Press1,
                                     CalculatorItem::Lorentz, CalculatorItem::Press2,
                                     CalculatorItem::Cartesian, CalculatorItem::Retarded}));
    EXPECT_TRUE(line.calculator.state);
    EXPECT_TRUE(parseCommandLine({"calc"}).calculator.items.isEmpty());
}

TEST(BatchOptions, LanguageIsRussianUnlessTold)
{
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

TEST(BatchOptions, HelpWinsWhereverItStands)
{
    EXPECT_EQ(parseCommandLine({"--help"}).kind, Kind::Help);
    EXPECT_EQ(parseCommandLine({"--auto", "--help"}).kind, Kind::Help);
    EXPECT_EQ(parseCommandLine({"calc", "--help"}).kind, Kind::Help);
    EXPECT_TRUE(usageText().contains("--stop-after"));
    EXPECT_TRUE(usageText().contains("--do"));
}

TEST(BatchOptions, BadUsageIsAnErrorWithAMessage)
{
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
        EXPECT_FALSE(line.error.contains(u'\n'));
    }
}

} // namespace
} // namespace ondix::batch
