/*
 * Checks the text form of an experiment setup, from single numbers up to whole files on disk. Each
 * path starts from a setup or raw bytes, goes through writeSetup or saveSetupFile, and comes back
 * through readSetup or openSetupFile as a reading that holds either a setup or an error text.
 * Numbers are stored with a decimal point and shown in the user's form, so results depend on Qt's
 * default locale, which is shared by the whole process. Tests that need a certain locale therefore
 * hold a UserLocale around the conversion; the others rely on the Russian default it leaves
 * behind. Refusals are compared word for word, since the reason is what the user sees.
 */
#include "engine/numbertext.h"
#include "engine/setupfile.h"
#include "tests/setup/localeguard.h"
#include "tests/support/oddfiles.h"
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ondix;
using namespace ondixtest;

namespace {

// The no-break space stands between thousands in one Russian case below, beside the same number
// with a plain blank. Neither is read as a number, so both must be stored unchanged.
const QString nbsp = QStringLiteral("\u00a0");
// Swedish and Arabic are here because changing the decimal separator is not enough for them: one
// writes its minus as U+2212, the other has its own digits and separator. They reach the branch
// that writes the value anew instead of editing the text.
const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
const QLocale arabic(QLocale::Arabic, QLocale::Egypt);

// ---------------------------------------------------------------------------
// Number texts

struct NumberCase
{
    // Points at one of the namespace-scope locales, which outlive the tables, so the cases need no
    // copies.
    const QLocale* locale;
    // The direction depends on the test: from a box text to its stored form in the first one, from
    // a stored text to the box in the second.
    QString from, to;
};

// Storing changes the separator and keeps the rest as typed, so 1,5E+3 becomes 1.5E+3 and not
// 1500. Whether a text is a number depends on the locale: 86,60254 turns into 86.60254 under
// Russian but stays as it is under English.
TEST(SetupNumbers, BoxNumbersAreStoredWithAPoint)
{
    const NumberCase cases[] = {
        {&russian, "86,60254", "86.60254"},
        {&russian, "-0,5", "-0.5"},
        {&russian, "1,5E+3", "1.5E+3"},
        {&russian, "1E-3", "1E-3"}, // no separator: as it stands, exponent and all
        {&russian, "20", "20"},
        {&russian, ",5", ".5"},
        {&russian, "86.60254", "86.60254"}, // a point reads under a decimal comma too
        {&russian, ".5", ".5"},
        {&english, "86.60254", "86.60254"},
        {&english, "5.", "5."},
        {&german, "1.5", "1.5"},
        {&german, "-1,5E-3", "-1.5E-3"},
        // Forms that no point makes readable: the value in the shortest form.
        {&swedish, "\u22120,5", "-0.5"},               // its own minus sign
        {&arabic, "\u0661\u0662\u066b\u0665", "12.5"}, // its own digits
        // Texts the engine would not read in that locale stay as they are,
        // among them numbers with group separators.
        {&russian, "1" + nbsp + "234,5", "1" + nbsp + "234,5"},
        {&russian, "1 234,5", "1 234,5"},
        {&english, "1,500", "1,500"},
        {&german, "1.234,5", "1.234,5"},
        {&russian, "1.5,3", "1.5,3"},
        {&russian, "1,2,3", "1,2,3"},
        {&russian, "abc", "abc"},
        {&russian, "", ""},
        {&russian, "inf", "inf"},
        {&russian, "1E400", "1E400"},
        {&english, "86,60254", "86,60254"},
        {&english, "12 m", "12 m"},
    };
    for (const NumberCase& c : cases) {
        // The guard needs a name: an unnamed temporary would be destroyed at the semicolon and put
        // Russian back before the conversion below runs.
        const UserLocale locale(*c.locale);
        EXPECT_EQ(storedNumberText(c.from), c.to) << c.locale->name() << " " << c.from;
    }
}

TEST(SetupNumbers, StoredNumbersAreShownInTheUserLocale)
{
    const NumberCase cases[] = {
        {&russian, "86.60254", "86,60254"},
        {&russian, "-0.5", "-0,5"},
        {&russian, "1.5E+3", "1,5E+3"},
        {&russian, "1E-3", "1E-3"},
        {&russian, "1234.5", "1234,5"},
        {&russian, "5.", "5,"},
        // The locale does not read the plain form (a small e here): its own.
        {&swedish, "1e-3", "0,001"},
        {&swedish, "1E-3", "1E-3"},
        // Not even that reads back here ("1×10^−07"): the engine's own form.
        {&swedish, "1e-7", "1e-7"},
        {&english, "86.60254", "86.60254"},
        {&english, "0.2", "0.2"},
        {&german, "1234.5", "1234,5"},
        // No number with a point: shown as stored.
        {&russian, "1,5", "1,5"},
        {&russian, "1,500", "1,500"},
        {&russian, "abc", "abc"},
        {&russian, "", ""},
        {&russian, "nan", "nan"},
        {&english, "1,5", "1,5"},
    };
    for (const NumberCase& c : cases) {
        const UserLocale locale(*c.locale);
        EXPECT_EQ(boxNumberText(c.from), c.to) << c.locale->name() << " " << c.from;
    }
}

// ---------------------------------------------------------------------------
// Round trips

// Every member, with input texts of the saving locale: numbers in all forms
// the engine reads, and texts that are no number.
ondix::Setup fullSetup(const QLocale& locale)
{
    // Chooses between two sets of texts, so the locale passed in should be one with a decimal
    // comma or a decimal point, and the same one should be the default when the setup is written.
    const bool comma = locale.decimalPoint() == u",";
    ondix::Setup s;
    // The texts differ in form on purpose: a signed zero, exponents with a large and a small e,
    // blanks around 20, an empty text and a number with a unit. Text8 is chosen so that it is no
    // number in its own locale: a blank between thousands under the comma, a comma under the
    // point. Such texts must pass through the file untouched.
    s.inputs = {{InputBox::Text1, comma ? "86,60254" : "86.60254"},
                {InputBox::Text2, "-0"},
                {InputBox::Text3, comma ? "-6,5" : "-6.5"},
                {InputBox::Text4, "1E+3"},
                {InputBox::Text5, comma ? "1,5e-2" : "1.5e-2"},
                {InputBox::Text6, "abc"}, // no number
                {InputBox::Text7, ""},
                {InputBox::Text8, comma ? "1 234,5" : "1,5"}, // no number here
                {InputBox::Text9, "1E-3"},
                {InputBox::Text10, "20"},
                {InputBox::Text11, comma ? "0,2" : "0.2"},
                {InputBox::Text12, "  20 "},
                {InputBox::Text19, "5 м"}};
    s.formula = FormulaMode::ShockWave;
    s.checks = {{CheckBox::Check1, true}, {CheckBox::Check2, false}, {CheckBox::Check3, true}};
    // The leading zero shows that this is kept as text: stored as a number it would come back as
    // 7.
    s.picture = "07";
    s.periods = 8;
    // Quotation marks and the backslash must be escaped in JSON, as must the line feed and the tab
    // of the description below.
    s.title = "Урок «1»: \"кавычки\" и \\";
    s.description = "две\nстроки\tи табуляция";
    // Foreign data is kept only under a name starting with x- and only as an object; the mixed
    // array inside checks that nested values keep their types.
    s.extensions = {{"x-other", QJsonObject{{"list", QJsonArray{1, "два", true}}}}};
    return s;
}

// Reads a text as the engine would under the given locale; the text must be a number there, as the
// result is taken without a check. On return the default locale is Russian, whatever the caller
// had set, so work that needs the caller's own locale has to be done before this is called.
double valueIn(const QLocale& locale, const QString& text)
{
    const UserLocale user(locale);
    return readNumber(text).value();
}

// Runs all four pairs of saving and opening locale. Numbers are compared by value, because their
// text may change between locales; everything else must come back equal.
TEST(SetupRoundTrip, EveryFieldSurvivesAcrossLocales)
{
    for (const QLocale* saving : {&russian, &english}) {
        for (const QLocale* opening : {&russian, &english}) {
            const std::string what = (saving->name() + " -> " + opening->name()).toStdString();
            const ondix::Setup saved = fullSetup(*saving);
            QByteArray bytes;
            {
                // The inner block ends this guard before the opening locale is set, so that
                // writing and reading each see just one locale.
                const UserLocale user(*saving);
                bytes = writeSetup(saved);
            }
            const UserLocale user(*opening);
            const SetupReading read = readSetup(bytes);
            ASSERT_TRUE(read.setup) << what << " " << read.error.toStdString();
            const ondix::Setup& opened = *read.setup;

            // Comparing the keys first matters for the empty Text7: value() gives an empty string
            // for a missing key too, so a lost box would look the same as an empty one in the
            // checks below.
            EXPECT_EQ(opened.inputs.keys(), saved.inputs.keys()) << what;
            // Numbers keep their values, read in the locale of each side.
            for (InputBox box : {InputBox::Text1, InputBox::Text2, InputBox::Text3, InputBox::Text4,
                                 InputBox::Text5, InputBox::Text9, InputBox::Text10,
                                 InputBox::Text11, InputBox::Text12})
                EXPECT_EQ(valueIn(*opening, opened.inputs.value(box)),
                          valueIn(*saving, saved.inputs.value(box)))
                    << what << " " << inputBox(box).name;
            // Texts that are no number come back exactly.
            for (InputBox box :
                 {InputBox::Text6, InputBox::Text7, InputBox::Text8, InputBox::Text19})
                EXPECT_EQ(opened.inputs.value(box), saved.inputs.value(box))
                    << what << " " << inputBox(box).name;
            EXPECT_EQ(opened.formula, saved.formula) << what;
            EXPECT_EQ(opened.checks, saved.checks) << what;
            EXPECT_EQ(opened.picture, saved.picture) << what;
            EXPECT_EQ(opened.periods, saved.periods) << what;
            EXPECT_EQ(opened.title, saved.title) << what;
            EXPECT_EQ(opened.description, saved.description) << what;
            EXPECT_EQ(opened.extensions, saved.extensions) << what;
        }
    }
}

// Looks at the texts themselves, not just their values: only the separator may change on the way.
// 1E-3 must not become 0.001, and 1,5e-2 keeps its small e. The first half goes from Russian to
// English, the second back the other way.
TEST(SetupRoundTrip, NumbersCrossLocalesInTheirOwnForm)
{
    QByteArray bytes;
    {
        const UserLocale user(russian);
        bytes = writeSetup(fullSetup(russian));
    }
    {
        const UserLocale user(english);
        // The setup is copied out, since the reading that holds it is a temporary that is gone
        // after this line.
        const ondix::Setup s = *readSetup(bytes).setup;
        EXPECT_EQ(s.inputs.value(InputBox::Text1), "86.60254");
        EXPECT_EQ(s.inputs.value(InputBox::Text3), "-6.5");
        EXPECT_EQ(s.inputs.value(InputBox::Text5), "1.5e-2");
        EXPECT_EQ(s.inputs.value(InputBox::Text9), "1E-3");
        EXPECT_EQ(s.inputs.value(InputBox::Text11), "0.2");
        // The Russian side could not read this as a number because of the blank, so it was stored
        // literally and keeps its comma even under English.
        EXPECT_EQ(s.inputs.value(InputBox::Text8), "1 234,5");
    }
    {
        const UserLocale user(english);
        bytes = writeSetup(fullSetup(english));
    }
    const UserLocale user(russian);
    const ondix::Setup s = *readSetup(bytes).setup;
    EXPECT_EQ(s.inputs.value(InputBox::Text1), "86,60254");
    EXPECT_EQ(s.inputs.value(InputBox::Text11), "0,2");
    // No number under a decimal point, so stored as it stood: here it is one.
    EXPECT_EQ(s.inputs.value(InputBox::Text8), "1,5");
}

// The file holds a point whichever separator was typed, so it cannot tell the two apart, and
// opening always shows the locale's own. This is the one number form here that does not return
// letter for letter under the same locale, which is why the Russian texts of fullSetup have no
// point in them.
TEST(SetupRoundTrip, APointTypedUnderADecimalCommaComesBackWithTheComma)
{
    const UserLocale user(russian);
    ondix::Setup saved;
    saved.inputs = {{InputBox::Text1, "86.60254"}, {InputBox::Text11, "0,2"}};
    const ondix::Setup opened = *readSetup(writeSetup(saved)).setup;
    EXPECT_EQ(opened.inputs,
              (QMap<InputBox, QString>{{InputBox::Text1, "86,60254"}, {InputBox::Text11, "0,2"}}));
}

// Stricter than the comparison by value: the whole setup must be equal, down to the blanks around
// 20 in Text12 and the sign of -0. A refused file fails here too, since a missing setup equals no
// setup.
TEST(SetupRoundTrip, SameLocaleGivesBackWhatTheBoxesHeld)
{
    for (const QLocale* locale : {&russian, &english}) {
        const UserLocale user(*locale);
        const ondix::Setup saved = fullSetup(*locale);
        EXPECT_EQ(readSetup(writeSetup(saved)).setup, saved) << locale->name().toStdString();
    }
}

TEST(SetupWriting, FixedOrderTwoBlankIndentAndLineFeeds)
{
    const UserLocale user(russian);
    ondix::Setup s;
    // The boxes are given out of order to show that the writer sorts them by box and not by name:
    // as strings, Text10 and Text19 would come before Text9.
    s.inputs = {{InputBox::Text19, "5"},
                {InputBox::Text1, "86,60254"},
                {InputBox::Text9, "1E-3"},
                {InputBox::Text10, "abc"}};
    s.formula = FormulaMode::Lorentz;
    s.checks = {{CheckBox::Check3, true}, {CheckBox::Check1, false}};
    s.picture = "7";
    s.periods = 99;
    s.title = "Урок \"1\"";
    s.description = "две\nстроки";
    // Names are given in reverse here as well; the output has x-a before x-b, and a, e, n inside.
    // The empty object and the empty array must stay on one line as {} and [].
    s.extensions = {{"x-b", QJsonObject{{"n", 1.5},
                                        {"e", QJsonArray{}},
                                        {"a", QJsonArray{1, QJsonObject{{"q", true}}}}}},
                    {"x-a", QJsonObject{}}};
    const QByteArray expected = "{\n"
                                "  \"format\": \"ondix-setup\",\n"
                                "  \"version\": 1,\n"
                                "  \"title\": \"Урок \\\"1\\\"\",\n"
                                "  \"description\": \"две\\nстроки\",\n"
                                "  \"inputs\": {\n"
                                "    \"Text1\": \"86.60254\",\n"
                                "    \"Text9\": \"1E-3\",\n"
                                "    \"Text10\": \"abc\",\n"
                                "    \"Text19\": \"5\"\n"
                                "  },\n"
                                "  \"formula\": \"lorentz\",\n"
                                "  \"checks\": {\n"
                                "    \"Check1\": false,\n"
                                "    \"Check3\": true\n"
                                "  },\n"
                                "  \"picture\": \"7\",\n"
                                "  \"periods\": 99,\n"
                                "  \"x-a\": {},\n"
                                "  \"x-b\": {\n"
                                "    \"a\": [\n"
                                "      1,\n"
                                "      {\n"
                                "        \"q\": true\n"
                                "      }\n"
                                "    ],\n"
                                "    \"e\": [],\n"
                                "    \"n\": 1.5\n"
                                "  }\n"
                                "}\n";
    EXPECT_EQ(writeSetup(s), expected);
}

// A member that is not set is left out altogether, not written as null or as an empty object. That
// keeps "not mentioned" apart from "empty" when the file is read.
TEST(SetupWriting, AnEmptySetupHasFormatAndVersionOnly)
{
    const QByteArray bytes = writeSetup(ondix::Setup{});
    EXPECT_EQ(bytes, "{\n  \"format\": \"ondix-setup\",\n  \"version\": 1\n}\n");
    EXPECT_EQ(readSetup(bytes).setup, ondix::Setup{});
}

TEST(SetupWriting, WhatIsNoPartOfTheFormatIsLeftOut)
{
    ondix::Setup s;
    // One name lacks the x- prefix, the other has a value that is no object. The reader refuses
    // both forms, so the writer drops them instead of making a file that could not be opened
    // again.
    s.extensions = {{"other", QJsonObject{}}, {"x-scalar", 5}};
    EXPECT_EQ(writeSetup(s), writeSetup(ondix::Setup{}));
}

TEST(SetupWriting, EveryFormulaHasItsName)
{
    // The names are spelled out because a round trip alone would still pass if writer and reader
    // both changed a name, while files saved earlier would stop opening.
    const struct
    {
        FormulaMode mode;
        const char* name;
    } cases[] = {{FormulaMode::ShockWave, "shockwave"},
                 {FormulaMode::Retarded, "retarded"},
                 {FormulaMode::Lorentz, "lorentz"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formulaToken(c.mode), c.name);
        ondix::Setup s;
        s.formula = c.mode;
        EXPECT_EQ(readSetup(writeSetup(s)).setup->formula, c.mode) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Reading

QByteArray withMembers(const char* members)
{
    // Puts raw JSON text after the two required members. The comma is added only when something
    // follows, as JSON allows none before the closing brace: "periods": 2 gives {"format":
    // "ondix-setup", "version": 1, "periods": 2}. The argument must not be null, and its text is
    // not checked, so a test can pass broken members on purpose.
    return QByteArray("{\"format\": \"ondix-setup\", \"version\": 1") + (*members ? ", " : "") +
           members + "}";
}

TEST(SetupReading, AbsentMembersLeaveTheirControlsAlone)
{
    const SetupReading r = readSetup(withMembers("\"inputs\": {\"Text3\": \"7\"}, "
                                                 "\"checks\": {\"Check2\": true}"));
    ASSERT_TRUE(r.setup) << r.error.toStdString();
    // The expected setup has nothing else set, so the comparison also fails if the reader fills in
    // a default for a member the file does not mention.
    ondix::Setup expected;
    expected.inputs = {{InputBox::Text3, "7"}};
    expected.checks = {{CheckBox::Check2, true}};
    EXPECT_EQ(*r.setup, expected);
    EXPECT_TRUE(r.error.isEmpty());
}

TEST(SetupReading, AcceptsWhatAFileMayHold)
{
    // Inside an x- object names and types are free, so Text99 with a plain number is accepted
    // there. Check2 and Check3 may both be named as long as they are not both true.
    const QByteArray cases[] = {
        "\xEF\xBB\xBF" + withMembers(""), // a byte order mark, as some editors write
        "{\"version\": 1.0, \"format\": \"ondix-setup\"}", // JSON's 1.0 is the number 1
        withMembers("\"x-editor\": {\"anything\": [1, {\"deep\": null}], \"Text99\": 5}"),
        withMembers("\"title\": \"\", \"description\": \"\", \"picture\": \"\""),
        withMembers("\"inputs\": {}, \"checks\": {}"),
        withMembers("\"checks\": {\"Check2\": true, \"Check3\": false}"),
        withMembers("\"periods\": 2"),
        withMembers("\"periods\": 99.0"), // JSON's 99.0 is the number 99
        "\n\n  " + withMembers("") + "\n\n",
    };
    for (const QByteArray& bytes : cases) {
        const SetupReading r = readSetup(bytes);
        EXPECT_TRUE(r.setup) << bytes.toStdString() << ": " << r.error.toStdString();
    }
}

// An input box may be named by its symbol; the file is written back with the
// control names, in their order, so that an older reader still reads it.
TEST(SetupReading, SymbolsNameTheirBoxesAndAreWrittenBackAsControlNames)
{
    // A locale with a decimal comma makes both conversions visible: 86.5 in the file is 86,5 in
    // the box and 86.5 again when written.
    const UserLocale user(russian);
    // The names are shuffled, and one control name stands among the symbols, since a file may mix
    // the two.
    const SetupReading r = readSetup(withMembers(
        R"("inputs": {"scale": "4", "dt": "2E-3", "Text5": "1.5", "X1n": "86.5", "NC0": "7",
                      "VX1": "-2", "v0": "0.3", "Vs": "25", "X2n": "1", "Y2n": "2",
                      "VX2": "3", "VY1": "4", "VY2": "5"})"));
    ASSERT_TRUE(r.setup) << r.error.toStdString();
    // Apart from the 4 shared by Text7 and Text19 the values all differ, so two symbols exchanged
    // in the mapping would show up here.
    const QMap<InputBox, QString> expected = {
        {InputBox::Text1, "86,5"}, {InputBox::Text2, "1"},    {InputBox::Text3, "-2"},
        {InputBox::Text4, "3"},    {InputBox::Text5, "1,5"},  {InputBox::Text6, "2"},
        {InputBox::Text7, "4"},    {InputBox::Text8, "5"},    {InputBox::Text9, "2E-3"},
        {InputBox::Text10, "7"},   {InputBox::Text11, "0,3"}, {InputBox::Text12, "25"},
        {InputBox::Text19, "4"}};
    EXPECT_EQ(r.setup->inputs, expected);
    EXPECT_EQ(writeSetup(*r.setup), "{\n"
                                    "  \"format\": \"ondix-setup\",\n"
                                    "  \"version\": 1,\n"
                                    "  \"inputs\": {\n"
                                    "    \"Text1\": \"86.5\",\n"
                                    "    \"Text2\": \"1\",\n"
                                    "    \"Text3\": \"-2\",\n"
                                    "    \"Text4\": \"3\",\n"
                                    "    \"Text5\": \"1.5\",\n"
                                    "    \"Text6\": \"2\",\n"
                                    "    \"Text7\": \"4\",\n"
                                    "    \"Text8\": \"5\",\n"
                                    "    \"Text9\": \"2E-3\",\n"
                                    "    \"Text10\": \"7\",\n"
                                    "    \"Text11\": \"0.3\",\n"
                                    "    \"Text12\": \"25\",\n"
                                    "    \"Text19\": \"4\"\n"
                                    "  }\n"
                                    "}\n");
}

TEST(SetupReading, OtherProgramsObjectsAreKept)
{
    // A default QJsonValue is JSON's null. It has to survive reading and writing, so that another
    // program finds its data unchanged after the file was saved here.
    const QJsonObject other{{"anything", QJsonArray{1, QJsonObject{{"deep", QJsonValue()}}}}};
    const SetupReading r =
        readSetup(withMembers("\"x-editor\": {\"anything\": [1, {\"deep\": null}]}"));
    ASSERT_TRUE(r.setup);
    EXPECT_EQ(r.setup->extensions, (QJsonObject{{"x-editor", other}}));
    EXPECT_EQ(readSetup(writeSetup(*r.setup)).setup->extensions, r.setup->extensions);
}

TEST(SetupReading, EveryBadFileIsRefusedWithItsReason)
{
    struct Case
    {
        QByteArray bytes;
        QString reason;
    };
    // The order of the reader's checks shows in the reasons: a lone \xC3 is reported as bad
    // encoding and not as bad JSON, and blanks alone count as an empty file. Names are matched by
    // case, so text1, DT and Format are unknown, and the x- prefix is free only at the top level.
    // Versions below 1 or with a fraction are wrong, while 2 and above are newer. 1e300 does not
    // fit an integer, so ranges have to be tested before any conversion.
    const Case cases[] = {
        {"{\"format\": \"ondix-setup\", \"version\": 1, \"title\": \"\xFF\"}",
         "текст не в кодировке UTF-8"},
        {"\xC3", "текст не в кодировке UTF-8"}, // cut in the middle of a character
        {"", "файл пуст"},
        {" \n\t", "файл пуст"},
        {"[1, 2]", "в файле не объект JSON"},
        {"{}", "нет члена \"format\": это не установка"},
        {"{\"version\": 1}", "нет члена \"format\": это не установка"},
        {"{\"format\": 1, \"version\": 1}", "член \"format\" должен быть строкой"},
        {"{\"format\": \"ondix-scene\", \"version\": 1}",
         "формат \"ondix-scene\" вместо \"ondix-setup\""},
        {"{\"format\": \"ondix-setup\"}", "нет члена \"version\""},
        {"{\"format\": \"ondix-setup\", \"version\": \"1\"}",
         "член \"version\" должен быть числом"},
        {"{\"format\": \"ondix-setup\", \"version\": true}", "член \"version\" должен быть числом"},
        {"{\"format\": \"ondix-setup\", \"version\": 1.5}", "неверная версия 1.5"},
        {"{\"format\": \"ondix-setup\", \"version\": 0}", "неверная версия 0"},
        {"{\"format\": \"ondix-setup\", \"version\": -1}", "неверная версия -1"},
        {"{\"format\": \"ondix-setup\", \"version\": 1e300}", "неверная версия 1e+300"},
        {"{\"format\": \"ondix-setup\", \"version\": 2}",
         "версия 2 новее этой программы, она читает версию 1"},
        {"{\"format\": \"ondix-setup\", \"version\": 17.0}",
         "версия 17 новее этой программы, она читает версию 1"},
        {withMembers("\"inputs\": [\"86.6\"]"), "член \"inputs\" должен быть объектом"},
        {withMembers("\"inputs\": {\"Text1\": \"1\", \"Text13\": \"5\"}"),
         "неизвестное поле ввода \"Text13\""},
        {withMembers("\"inputs\": {\"Text21\": \"5\"}"), "неизвестное поле ввода \"Text21\""},
        {withMembers("\"inputs\": {\"text1\": \"5\"}"), "неизвестное поле ввода \"text1\""},
        {withMembers("\"inputs\": {\"x-note\": {}}"), "неизвестное поле ввода \"x-note\""},
        {withMembers("\"inputs\": {\"Text1\": 86.6}"), "член \"Text1\" должен быть строкой"},
        {withMembers("\"inputs\": {\"Text10\": null}"), "член \"Text10\" должен быть строкой"},
        {withMembers("\"formula\": \"doppler\""), "неизвестный режим \"doppler\""},
        {withMembers("\"formula\": \"Lorentz\""), "неизвестный режим \"Lorentz\""},
        {withMembers("\"formula\": 2"), "член \"formula\" должен быть строкой"},
        // One box under its symbol and its control name, in either order.
        {withMembers("\"inputs\": {\"dt\": \"1\", \"Text9\": \"2\"}"),
         "поле ввода Text9 указано дважды: \"Text9\" и \"dt\""},
        {withMembers("\"inputs\": {\"Text19\": \"1\", \"Text1\": \"2\", \"scale\": \"3\"}"),
         "поле ввода Text19 указано дважды: \"Text19\" и \"scale\""},
        {withMembers("\"inputs\": {\"DT\": \"1\"}"), "неизвестное поле ввода \"DT\""},
        {withMembers("\"inputs\": {\"dt\": 1}"), "член \"dt\" должен быть строкой"},
        {withMembers("\"checks\": [true]"), "член \"checks\" должен быть объектом"},
        {withMembers("\"checks\": {\"Check4\": true}"), "неизвестный флажок \"Check4\""},
        {withMembers("\"checks\": {\"Check1\": 1}"), "член \"Check1\" должен быть true или false"},
        {withMembers("\"checks\": {\"Check1\": \"true\"}"),
         "член \"Check1\" должен быть true или false"},
        {withMembers("\"checks\": {\"Check2\": true, \"Check3\": true}"),
         "флажки «+К» (Check2) и «+Л» (Check3) не могут быть отмечены вместе"},
        {withMembers("\"picture\": 7"), "член \"picture\" должен быть строкой"},
        {withMembers("\"title\": null"), "член \"title\" должен быть строкой"},
        {withMembers("\"description\": [\"a\"]"), "член \"description\" должен быть строкой"},
        {withMembers("\"inputz\": {}"), "неизвестный член \"inputz\""},
        {withMembers("\"Format\": \"ondix-setup\""), "неизвестный член \"Format\""},
        {withMembers("\"x-editor\": \"note\""), "член \"x-editor\" должен быть объектом"},
        {withMembers("\"periods\": \"8\""), "член \"periods\" должен быть числом"},
        {withMembers("\"periods\": null"), "член \"periods\" должен быть числом"},
        {withMembers("\"periods\": 1"), "число периодов должно быть целым от 2 до 99"},
        {withMembers("\"periods\": 100"), "число периодов должно быть целым от 2 до 99"},
        {withMembers("\"periods\": 8.5"), "число периодов должно быть целым от 2 до 99"},
        {withMembers("\"periods\": -3"), "число периодов должно быть целым от 2 до 99"},
        {withMembers("\"periods\": 1e300"), "число периодов должно быть целым от 2 до 99"},
    };
    for (const Case& c : cases) {
        const SetupReading r = readSetup(c.bytes);
        EXPECT_FALSE(r.setup) << c.bytes.toStdString();
        EXPECT_EQ(r.error, c.reason) << c.bytes.toStdString();
    }
}

TEST(SetupReading, AMemberGivenTwiceInOneObjectIsRefusedByName)
{
    const struct
    {
        QByteArray bytes;
        // An empty string is not the same as none: it stands for a repeated member whose name is
        // empty, and the message then shows a pair of quotes with nothing between them.
        std::optional<QString> repeated; // none: accepted
    } cases[] = {
        {withMembers("\"checks\": {}, \"checks\": {\"Check1\": true}"), "checks"},
        {"{\"format\": \"ondix-setup\", \"version\": 1, \"format\": \"ondix-setup\"}", "format"},
        {withMembers("\"inputs\": {\"Text1\": \"1\", \"Text2\": \"2\", \"Text1\": \"3\"}"),
         "Text1"},
        // Empty texts before it, and an empty name.
        {withMembers("\"title\": \"\", \"description\": \"\", \"title\": \"x\""), "title"},
        {withMembers("\"x-a\": {\"\": 1, \"\": 2}"), QString()},
        // The same name written two ways.
        {withMembers("\"title\": \"a\", \"\\u0074itle\": \"b\""), "title"},
        {withMembers("\"x-a\": {\"b\": {\"c\": 1}, \"d\": [{\"c\": 1, \"c\": 2}]}"), "c"},
        {withMembers("\"x-a\": {\"k\": {}, \"k\": 1}"), "k"},
        // One name in different objects, in an array of objects, or as a text.
        {withMembers("\"x-a\": {\"c\": {\"c\": 1}, \"d\": [{\"c\": 1}, {\"c\": 2}]}"),
         std::nullopt},
        {withMembers("\"title\": \"\\\"title\\\": \\\\\", \"description\": \"title\""),
         std::nullopt},
        {withMembers("\"inputs\": {\"Text1\": \"1\"}, \"checks\": {\"Check1\": true}, "
                     "\"x-b\": {\"inputs\": {\"Text1\": \"1\"}}"),
         std::nullopt},
    };
    for (const auto& c : cases) {
        const SetupReading r = readSetup(c.bytes);
        if (!c.repeated) {
            EXPECT_TRUE(r.setup) << c.bytes.toStdString() << ": " << r.error.toStdString();
        } else {
            EXPECT_FALSE(r.setup) << c.bytes.toStdString();
            EXPECT_EQ(r.error, "член \"" + *c.repeated + "\" указан дважды")
                << c.bytes.toStdString();
        }
    }
}

TEST(SetupReading, NamesAndValuesFromTheFileAreEchoedOnOneEscapedLine)
{
    const struct
    {
        QByteArray bytes;
        QString reason;
    } cases[] = {
        {withMembers("\"a\\nb\\u001b[31m\": 1"), "неизвестный член \"a\\nb\\x1b[31m\""},
        {withMembers("\"inputs\": {\"T\\r\\u202e\": \"1\"}"),
         "неизвестное поле ввода \"T\\r\\u202e\""},
        {withMembers("\"formula\": \"x\\ty\""), "неизвестный режим \"x\\ty\""},
        {"{\"format\": \"a\\u0007\", \"version\": 1}", "формат \"a\\x07\" вместо \"ondix-setup\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readSetup(c.bytes).error, c.reason) << c.bytes.toStdString();
}

TEST(SetupReading, NotJsonNamesTheProblemAndItsPlace)
{
    // The place is that of the first character that cannot be taken, its
    // column counted in characters of its line.
    const struct
    {
        // Columns count characters, not bytes. In the line with "Тема" the quote of "x" is the
        // 19th character but the 23rd byte, as each of the four letters takes two bytes in UTF-8.
        QByteArray bytes;
        QString error;
    } cases[] = {
        // Qt takes a missing comma for the end of an unclosed object: at the
        // quote of "version", line 3 after two blanks.
        {"{\n  \"format\": \"ondix-setup\"\n  \"version\": 1\n}",
         "не JSON: объект не закрыт (строка 3, позиция 3)"},
        // The same after the four two-byte letters of "Тема".
        {"{\"format\": \"ondix-setup\", \"version\": 1,\n  \"title\": \"Тема\" \"x\": 1}",
         "не JSON: объект не закрыт (строка 2, позиция 19)"},
        {"{\"a\": tru}", "не JSON: недопустимое значение (строка 1, позиция 7)"},
        {"{\"a\" 1}", "не JSON: нет двоеточия после имени (строка 1, позиция 6)"},
        {"{\"a\": [1, 2}", "не JSON: массив не закрыт (строка 1, позиция 12)"},
        {"{\"a\": 1}}", "не JSON: лишний текст после объекта (строка 1, позиция 9)"},
        {"\"ondix-setup\"", "не JSON: недопустимое значение (строка 1, позиция 1)"},
    };
    for (const auto& c : cases) {
        const SetupReading r = readSetup(c.bytes);
        EXPECT_FALSE(r.setup);
        EXPECT_EQ(r.error, c.error) << c.bytes.toStdString();
    }
    // Cut off: the problem is named, at the end of the text.
    for (const char* cut : {"{\"format\": \"ondix-setup\", \"version\": 1",
                            "{\n\"title\": \"не закрыта\n}", "{'format': 'ondix-setup'}"})
        EXPECT_TRUE(readSetup(cut).error.startsWith(u"не JSON: ")) << cut;
}

// ---------------------------------------------------------------------------
// Files

class SetupFiles : public ::testing::Test
{
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // folder of its own, which is removed with the object.
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }

    // Gives an empty array both for an empty file and for one that cannot be opened, so compare
    // the result only with contents that are not empty.
    static QByteArray contents(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(SetupFiles, SavedFileIsTheWritersBytesAndOpensAgain)
{
    // No guard is set: the texts with a decimal comma fit the Russian locale, which is the default
    // between guards.
    const ondix::Setup s = fullSetup(russian);
    const QString p = path("урок 1.ondix");
    EXPECT_EQ(saveSetupFile(p, s), "");
    EXPECT_EQ(contents(p), writeSetup(s));
    const SetupReading r = openSetupFile(p);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.setup, s);
}

TEST_F(SetupFiles, SavingReplacesTheWholeOldFile)
{
    // The old file is much longer than the new one, so a save that wrote over its beginning
    // without cutting it would leave a tail of x behind.
    const QString p = writeFile(dir, "a.ondix", QByteArray(5000, 'x'));
    EXPECT_EQ(saveSetupFile(p, ondix::Setup{}), "");
    EXPECT_EQ(contents(p), writeSetup(ondix::Setup{}));
}

TEST_F(SetupFiles, FailedSaveNamesTheFileAndKeepsWhatWasThere)
{
    const QString existing = writeFile(dir, "old.ondix", "old contents");
    ondix::Setup both;
    // The reader refuses these two checked together, so saving must refuse them as well, and
    // before the existing file is touched.
    both.checks = {{CheckBox::Check2, true}, {CheckBox::Check3, true}};
    const struct
    {
        QString path;
        ondix::Setup setup;
        QString reason;
    } cases[] = {
        {existing, both, "флажки «+К» (Check2) и «+Л» (Check3) не могут быть отмечены вместе"},
        {path("нет/a.ondix"), ondix::Setup{}, "нет такой папки"},
        {dir.path(), ondix::Setup{}, "на этом месте папка"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saveSetupFile(c.path, c.setup), "Не удалось сохранить установку «" +
                                                      QDir::toNativeSeparators(c.path) +
                                                      "»: " + c.reason);
    }
    EXPECT_EQ(contents(existing), "old contents");
    // A failed save must not create the missing folder on its way.
    EXPECT_FALSE(QFileInfo::exists(path("нет")));
}

TEST_F(SetupFiles, RefusedFileNamesTheFileAndTheReason)
{
    writeFile(dir, "bad.ondix", withMembers("\"foo\": 1"));
    // Files of a given size in bytes: a setup whose title fills what is left.
    const auto sized = [](qint64 size) {
        // Head and tail take 50 and 2 bytes, so the requested size must be at least 52. All of it
        // is ASCII, which lets the title's length in characters be compared with a size in bytes
        // further down.
        const QByteArray head = "{\"format\": \"ondix-setup\", \"version\": 1, \"title\": \"";
        const QByteArray tail = "\"}";
        return head + QByteArray(size - head.size() - tail.size(), 'a') + tail;
    };
    // One byte over the limit is refused and exactly the limit is accepted, so the two files pin
    // down the comparison from both sides.
    writeFile(dir, "big.ondix", sized(maxSetupFileBytes + 1));
    writeFile(dir, "edge.ondix", sized(maxSetupFileBytes));
    // Opening any of these would wait for ever or read without end.
    ASSERT_TRUE(makeOddFile(path("fifo.ondix"), OddKind::Fifo));
    ASSERT_TRUE(makeOddFile(path("socket.ondix"), OddKind::Socket));
    ASSERT_TRUE(makeOddFile(path("loop.ondix"), OddKind::LinkLoop));
    // This loop is used as a folder in loop/inside.ondix: the problem then lies in the path before
    // the file name, and the reason must be the same.
    ASSERT_TRUE(makeOddFile(path("loop"), OddKind::LinkLoop));
    // The link itself is harmless to look at, so the kind of file has to be taken from what it
    // points to.
    ASSERT_TRUE(QFile::link(path("fifo.ondix"), path("to-fifo.ondix")));
    // Making a device node usually needs special rights. When it fails nothing exists at that
    // path, and the case below expects "no such file" instead, so the table holds either way.
    const bool hasDevice = makeOddFile(path("dev.ondix"), OddKind::Device);
    const struct
    {
        QString path;
        QString reason;
    } cases[] = {
        {path("bad.ondix"), "неизвестный член \"foo\""},
        {path("none.ondix"), "нет такого файла"},
        {dir.path(), "это папка, а не файл"},
        {path("big.ondix"), "файл слишком велик для установки"},
        {path("fifo.ondix"), "это канал (FIFO), а не файл"},
        {path("socket.ondix"), "это сокет, а не файл"},
        {path("loop.ondix"), "петля символических ссылок"},
        {path("to-fifo.ondix"), "это канал (FIFO), а не файл"},
        {path("loop/inside.ondix"), "петля символических ссылок"},
        {path("dev.ondix"), hasDevice ? "это устройство, а не файл" : "нет такого файла"},
        {path("new\nline\x1b.ondix"), "нет такого файла"},
    };
    for (const auto& c : cases) {
        const SetupReading r = openSetupFile(c.path);
        EXPECT_FALSE(r.setup) << c.path.toStdString();
        QString shown = QDir::toNativeSeparators(c.path);
        // Concerns the one case with a line feed and an escape character in its name; the message
        // shows them escaped, so the expected path is changed the same way. The other paths pass
        // through as they are.
        shown.replace("\n", "\\n").replace("\x1b", "\\x1b");
        EXPECT_EQ(r.error, "Не удалось открыть установку «" + shown + "»: " + c.reason);
    }
    // At the limit a file is read whole.
    const SetupReading edge = openSetupFile(path("edge.ondix"));
    ASSERT_TRUE(edge.setup) << edge.error.toStdString();
    EXPECT_EQ(edge.setup->title->size(), maxSetupFileBytes - 52); // 50 bytes before it, 2 after
}

// The error of opening a file as a user who may not read it: as this process
// when it is not the superuser, else in a child that becomes nobody.
QString errorAsUnprivileged(const QString& path)
{
    // The superuser may read a file whatever its mode, so under that user the refusal could not be
    // seen in this process.
    if (::geteuid() != 0) return openSetupFile(path).error;
    // The child works on its own copy of the memory after fork, so its error text can reach the
    // parent only through this pipe.
    int fds[2];
    if (::pipe(fds) != 0) return "(no pipe)";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        // The group is changed first: once the user is no longer the superuser, the right to
        // change it is gone. The child leaves by _exit on every path, because returning would run
        // the remaining tests a second time and destroy the fixture, deleting the folder the
        // parent still uses.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
        const QByteArray error = openSetupFile(path).error.toUtf8();
        // A failed or partial write becomes exit code 1, so the parent reports a failed child and
        // not a shortened message.
        const bool written =
            ::write(fds[1], error.constData(), size_t(error.size())) == ssize_t(error.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    // The parent has just closed its own write end. With that still open, read would never see the
    // end of the data and the loop below would wait for ever.
    QByteArray error;
    // The pieces are joined as bytes and decoded once at the end, since a two-byte Cyrillic letter
    // may be split between two reads.
    char buffer[256];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The text counts only if the child ended by itself with code 0; after a signal or a failed
    // change of user the fixed text is returned, which makes the caller's comparison fail.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(error)
                                                         : "(the child failed)";
}

TEST_F(SetupFiles, AFileThatMayNotBeReadIsRefusedForTheAccess)
{
    const QString p = writeFile(dir, "private.ondix", withMembers(""));
    // Mode 0 takes the right to read from the owner too, which is needed when the tests run as an
    // ordinary user and no child is started.
    ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0), 0);
    // QTemporaryDir makes a folder that only its owner may enter. Opening it to others lets the
    // unprivileged child reach the file, so that the refusal comes from the file's own mode and
    // not from the folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    EXPECT_EQ(errorAsUnprivileged(p), "Не удалось открыть установку «" +
                                          QDir::toNativeSeparators(p) + "»: нет доступа к файлу");
}

} // namespace
