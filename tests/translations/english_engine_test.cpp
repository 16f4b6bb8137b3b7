/*
 * Checks the English translation by putting the same inputs through the engine in both languages
 * and comparing the results. A scripted host records the prints, questions and messages of a run;
 * scenario texts and setup file errors are taken straight from the calls that give them. English
 * is in force while a LanguageTexts object lives, so Russian texts must be fetched outside its
 * scope. Numbers are expected with a decimal comma in both languages, since the test program's
 * main() sets a Russian locale.
 */
#include "drawing/scene.h"
#include "engine/messages.h"
#include "engine/scenarios.h"
#include "engine/setupfile.h"
#include "tests/support/guiapp.h"
#include "tests/support/scriptedhost.h"
#include "tests/translations/englishtexts.h"

#include <QDir>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

// A run of the default experiment that reports three periods (four closes,
// then No), in the language installed now.
void threePeriodRun(ExperimentState& s, ScriptedHost& host, FormulaMode mode)
{
    host.formula.mode = mode;
    host.inputs[InputBox::Text10] = "0";
    // The fourth question finds no answer left and gets the host's afterAnswers, No by default.
    // That ends the run with lastClosed at 4.
    host.answers = {Reply::Yes, Reply::Yes, Reply::Yes};
    StartExperiment(s, host);
    EXPECT_EQ(s.lastClosed, 4);
}

std::vector<Print> printsOfThreePeriods(FormulaMode mode)
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    threePeriodRun(s, host, mode);
    // Copied out, as the host and the state it refers to end with this call.
    return host.prints;
}

std::vector<Print> englishPrintsOfThreePeriods(FormulaMode mode)
{
    // Must live until the run is over: the engine's messages are looked up at each use, not once
    // at the start.
    const LanguageTexts english(Language::English);
    // An ASSERT could not stand here, because it leaves by a plain return and this function gives
    // a value.
    EXPECT_TRUE(english.installed());
    return printsOfThreePeriods(mode);
}

// The numbers of a text in their order: digits with the locale's decimal comma.
QStringList numbersIn(const QString& text)
{
    // Digits within names count as well: " Tk1(1) = 8,907" gives 1, 1 and 8,907. A sign is not
    // captured, and a decimal point would split a number in two, so 8.907 would give 8 and 907.
    static const QRegularExpression number(QStringLiteral("\\d+(,\\d+)?"));
    QStringList found;
    for (const QRegularExpressionMatch& m : number.globalMatch(text))
        found << m.captured();
    return found;
}

// The width in pixels of the longest printed line, 0 when there is none. Lines are measured one by
// one, as a whole text would be measured as if it ran on in one line.
int widestLine(const QFontMetrics& metrics, const QString& text)
{
    int widest = 0;
    for (const QString& line : printedLines(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

class EnglishEngine : public ::testing::Test
{
protected:
    // QFontMetrics needs a GUI application. The first test makes it and the later ones get the
    // same one back.
    void SetUp() override { guiApp(); }
};

// Both runs of a mode have the same inputs, so part, numbers and their order must agree print by
// print; the words alone may differ.
TEST_F(EnglishEngine, ReportAndLegendCarryTheRussianNumbersInEnglishSentences)
{
    for (FormulaMode mode : {FormulaMode::Retarded, FormulaMode::ShockWave, FormulaMode::Lorentz}) {
        const std::vector<Print> russian = printsOfThreePeriods(mode);
        const std::vector<Print> english = englishPrintsOfThreePeriods(mode);
        // The legend's two parts, three blocks and the table.
        ASSERT_EQ(russian.size(), 6u);
        // An ASSERT, since the loop indexes both lists by the Russian one's size.
        ASSERT_EQ(english.size(), russian.size());
        for (std::size_t p = 0; p < russian.size(); ++p) {
            const std::string where = "print " + std::to_string(p);
            EXPECT_EQ(english[p].part, russian[p].part) << where;
            EXPECT_FALSE(hasCyrillic(english[p].text)) << english[p].text.toStdString();
            // The same values at the same places: a translation that swapped or
            // dropped a placeholder would move them.
            EXPECT_EQ(numbersIn(english[p].text), numbersIn(russian[p].text)) << where;
            // A block keeps its 20 lines and the table its header and rows.
            if (p >= 2) {
                // Prints 0 and 1 are the legend, whose line count may differ between the
                // languages; 2 to 4 are the blocks and 5 is the table.
                EXPECT_EQ(printedLines(english[p].text).size(),
                          printedLines(russian[p].text).size())
                    << where;
            }
        }
    }
}

TEST_F(EnglishEngine, ReportLinesAreWholeEnglishLines)
{
    const std::vector<Print> english = englishPrintsOfThreePeriods(FormulaMode::Retarded);
    ASSERT_EQ(english.size(), 6u);
    // Two legend prints and the first block come before it, so index 3 is the block of period 2.
    const QStringList block2 = printedLines(english[3].text);
    ASSERT_EQ(block2.size(), 20);
    EXPECT_EQ(block2[0], "             processing the signals of conditional period No. 2");
    // Numbers keep the user's locale (Russian in the tests): a decimal comma.
    EXPECT_EQ(block2[4], " Tk1(1) = 8,907        Xk1(1) = 110,04454        Yk1(1) = 50");
    // Compared by its start, which leaves the further digits and the rest of the line open.
    EXPECT_TRUE(block2[12].startsWith(" dT= Tk1(2) - Tk1(1) = 4,14")) << block2[12].toStdString();
    const QStringList table = printedLines(english[5].text);
    // The header and one row for each of the three reported periods.
    ASSERT_EQ(table.size(), 4);
    EXPECT_EQ(table[0], "Period   angle     observed frequency        computed frequency");
    EXPECT_TRUE(table[1].startsWith("   1         30         0,25")) << table[1].toStdString();
}

TEST_F(EnglishEngine, EnglishLinesAreNoWiderOnTheReportPanelThanTheRussian)
{
    // Nothing is drawn on it, so its height of 10 does not matter: the surface is there for the
    // font that SetUpReportPanel gives it.
    DrawingSurface panel(reportWidth, 10);
    SetUpReportPanel(panel);
    const QFontMetrics metrics(panel.font());
    const std::vector<Print> russian = printsOfThreePeriods(FormulaMode::Retarded);
    const std::vector<Print> english = englishPrintsOfThreePeriods(FormulaMode::Retarded);
    ASSERT_EQ(english.size(), russian.size());
    // The widest line of a print is held against the widest of the same print in Russian, so a
    // single English line may be wider than its own Russian counterpart.
    for (std::size_t p = 0; p < russian.size(); ++p)
        EXPECT_LE(widestLine(metrics, english[p].text), widestLine(metrics, russian[p].text))
            << english[p].text.toStdString();
}

TEST_F(EnglishEngine, MessagesAreTranslatedAtEachUse)
{
    // Fetched before English is installed, to be compared with the same call once it is gone.
    const QString russianComputing = messages::computing();
    {
        const LanguageTexts english(Language::English);
        // The table must be built after English is installed, because its QString members are
        // filled by the calls at this point.
        const struct
        {
            QString text;
            const char* english;
        } cases[] = {
            {messages::title(), "Ondix1"},
            {messages::input(), "Enter valid data"},
            {messages::computing(), "Computation error"},
            {messages::report(), "Error in the report"},
            {messages::saving(), "Error saving the picture"},
            {messages::continueQuestion(), "CONTINUE THE EXPERIMENT"},
            {messages::tablesFull(), "Experiment finished: the period tables are full"},
            {messages::tooManyRuns(),
             "Click ignored: too many experiments are running inside one another"},
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.text, c.english);
    }
    // The translation gone, the same call gives the Russian again.
    EXPECT_EQ(messages::computing(), russianComputing);
    // Pinned to the literal too: the comparison above would also pass if both calls gave English.
    EXPECT_EQ(russianComputing, "Ошибка решения");
}

TEST_F(EnglishEngine, QuestionsAndFailuresReachTheHostInEnglish)
{
    const LanguageTexts english(Language::English);
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    threePeriodRun(s, host, FormulaMode::Retarded);
    // One question after each of the four closes: three answered Yes and the last one No.
    ASSERT_EQ(host.questions.size(), 4u);
    EXPECT_EQ(host.questions[0].prompt, "CONTINUE THE EXPERIMENT");
    EXPECT_EQ(host.questions[0].title, "Ondix1");

    // The receiver faster than the signal in the shock-wave mode: the report
    // fails at period 3 (as in the Russian report's test).
    ExperimentState f = loadedState();
    ScriptedHost failing(f);
    failing.formula.mode = FormulaMode::ShockWave;
    failing.inputs[InputBox::Text1] = "40";
    failing.inputs[InputBox::Text5] = "5";
    failing.inputs[InputBox::Text3] = "-25";
    failing.inputs[InputBox::Text4] = "0";
    failing.inputs[InputBox::Text10] = "0";
    failing.answers = {Reply::Yes, Reply::Yes, Reply::Yes};
    StartExperiment(f, failing);
    // The failure is told once, and no other message comes with it.
    ASSERT_EQ(failing.messages.size(), 1u);
    EXPECT_EQ(failing.messages[0].prompt, "Error in the report");
}

TEST_F(EnglishEngine, ScenarioTitlesAndDescriptionsAreTranslated)
{
    const QList<Scenario> russian = scenarios();
    QList<Scenario> english;
    {
        // scenarios() gives titles and descriptions in the language of the moment, so the second
        // list is made inside this scope and outlives it.
        const LanguageTexts texts(Language::English);
        english = scenarios();
    }
    ASSERT_EQ(english.size(), russian.size());
    // Without a lower bound, two empty lists would pass the whole test.
    ASSERT_GE(russian.size(), 11);
    for (qsizetype i = 0; i < russian.size(); ++i) {
        const std::string id = russian[i].id.toStdString();
        EXPECT_EQ(english[i].id, russian[i].id);
        // The setup itself, its Russian title and description included, is the file's.
        EXPECT_EQ(english[i].setup, russian[i].setup) << id;
        // A setup without a title of its own must give an empty scenario title.
        EXPECT_EQ(russian[i].title, russian[i].setup.title.value_or(QString())) << id;
        EXPECT_TRUE(hasCyrillic(russian[i].description)) << id;
        EXPECT_FALSE(hasCyrillic(english[i].title)) << english[i].title.toStdString();
        EXPECT_FALSE(hasCyrillic(english[i].description)) << english[i].description.toStdString();
        // An empty text holds no Cyrillic either, so the check above would let a lost description
        // through.
        EXPECT_FALSE(english[i].description.isEmpty()) << id;
    }
    EXPECT_EQ(english[0].title, "The default experiment");
}

// A setup file's bytes after its format and version.
QByteArray setupWith(const char* members)
{
    // The members go in without outer braces and must not be empty, because a comma stands before
    // them: "colour": 1 becomes {"format": "ondix-setup", "version": 1, "colour": 1}.
    return QByteArray(R"({"format": "ondix-setup", "version": 1, )") + members + '}';
}

TEST_F(EnglishEngine, SetupRefusalsAreWholeEnglishLines)
{
    const struct
    {
        QByteArray bytes;
        const char* english;
    } cases[] = {
        {"\xFF", "the text is not UTF-8"},
        {"", "the file is empty"},
        {"[1]", "the file holds no JSON object"},
        {"{\"a\": tru}", "not JSON: illegal value (line 1, column 7)"},
        {"{\n\"a\" 1}", "not JSON: no colon after a name (line 2, column 5)"},
        {"{}", "no member \"format\": this is not a setup"},
        {R"({"format": 1})", "member \"format\" must be a string"},
        {R"({"format": "ondix-scene"})", "format \"ondix-scene\" instead of \"ondix-setup\""},
        {R"({"format": "ondix-setup"})", "no member \"version\""},
        {R"({"format": "ondix-setup", "version": "1"})", "member \"version\" must be a number"},
        {R"({"format": "ondix-setup", "version": 3})",
         "version 3 is newer than this program, which reads version 1"},
        {R"({"format": "ondix-setup", "version": 0.5})", "invalid version 0.5"},
        {setupWith(R"("inputs": [])"), "member \"inputs\" must be an object"},
        {setupWith(R"("inputs": {"Text13": "1"})"), "unknown input box \"Text13\""},
        {setupWith(R"("checks": {"Check9": true})"), "unknown check box \"Check9\""},
        {setupWith(R"("checks": {"Check1": 1})"), "member \"Check1\" must be true or false"},
        {setupWith(R"("checks": {"Check2": true, "Check3": true})"),
         "the check boxes “+K” (Check2) and “+L” (Check3) cannot both be checked"},
        {setupWith(R"("formula": "doppler")"), "unknown formula mode \"doppler\""},
        {setupWith(R"("colour": 1)"), "unknown member \"colour\""},
    };
    // Can come after the table, which holds fixed bytes and literals; the texts under test are
    // made by readSetup in the loop.
    const LanguageTexts english(Language::English);
    for (const auto& c : cases)
        EXPECT_EQ(readSetup(c.bytes).error, c.english) << c.bytes.toStdString();
}

TEST_F(EnglishEngine, SetupFileMessagesNameTheFileWholeInEitherLanguage)
{
    // A name with placeholders of its own: the message keeps it as it is.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // If the name were put in by one arg() call and the reason by a later one, the reason would
    // land in the name's own %1.
    const QString missing = dir.filePath("%2 и %1.ondix");
    const QString shown = QDir::toNativeSeparators(missing);
    EXPECT_EQ(openSetupFile(missing).error,
              "Не удалось открыть установку «" + shown + "»: нет такого файла");
    // The subfolder was not made, so the save must be refused with that reason; the name again
    // holds a placeholder.
    EXPECT_EQ(saveSetupFile(dir.filePath("нет/%1.ondix"), ondix::Setup{}),
              "Не удалось сохранить установку «" +
                  QDir::toNativeSeparators(dir.filePath("нет/%1.ondix")) + "»: нет такой папки");
    // English holds from here to the end of the test, so the Russian checks have to stay above.
    const LanguageTexts english(Language::English);
    EXPECT_EQ(openSetupFile(missing).error,
              "Could not open the setup “" + shown + "”: no such file");
    // The temporary folder's own path stands for the file, and opening and saving must each word
    // that case in their own way.
    EXPECT_EQ(openSetupFile(dir.path()).error, "Could not open the setup “" +
                                                   QDir::toNativeSeparators(dir.path()) +
                                                   "”: this is a folder, not a file");
    EXPECT_EQ(saveSetupFile(dir.path(), ondix::Setup{}), "Could not save the setup “" +
                                                             QDir::toNativeSeparators(dir.path()) +
                                                             "”: a folder is in its place");
}

} // namespace
