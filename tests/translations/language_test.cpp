#include "englishtexts.h"
#include "experimenthost.h"
#include "guiapp.h"

#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ondix {
namespace {

TEST(Language, CodesAreRuAndEnOnly)
{
    const struct
    {
        const char* code;
        std::optional<Language> language;
    } cases[] = {{"ru", Language::Russian}, {"en", Language::English}, {"", std::nullopt},
                 {"EN", std::nullopt},      {"de", std::nullopt},      {"english", std::nullopt},
                 {" en", std::nullopt},     {"ru_RU", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(languageFromCode(QString::fromUtf8(c.code)), c.language) << c.code;
    for (Language l : {Language::Russian, Language::English})
        EXPECT_EQ(languageFromCode(languageCode(l)), l);
}

TEST(Language, RussianLocalesGiveRussianAndAllOthersEnglish)
{
    EXPECT_EQ(languageForLocale(QLocale(QLocale::Russian, QLocale::Russia)), Language::Russian);
    EXPECT_EQ(languageForLocale(QLocale(QLocale::Russian, QLocale::Ukraine)), Language::Russian);
    EXPECT_EQ(languageForLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
              Language::English);
    EXPECT_EQ(languageForLocale(QLocale(QLocale::German, QLocale::Germany)), Language::English);
    EXPECT_EQ(languageForLocale(QLocale::c()), Language::English);
}

// The user's settings in a fresh folder of their own.
class StoredLanguage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        ASSERT_TRUE(folder.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    QTemporaryDir folder;
};

TEST_F(StoredLanguage, ChoiceIsKeptForTheNextStart)
{
    EXPECT_EQ(storedLanguage(), std::nullopt);
    EXPECT_TRUE(storeLanguage(Language::English));
    EXPECT_EQ(storedLanguage(), Language::English);
    EXPECT_TRUE(storeLanguage(Language::Russian));
    EXPECT_EQ(storedLanguage(), Language::Russian);
    // Under the program's own name, whatever the application calls itself.
    EXPECT_EQ(QSettings(folder.filePath("Ondix/ondix.conf"), QSettings::IniFormat)
                  .value("language")
                  .toString(),
              "ru");
}

TEST_F(StoredLanguage, CommandLineBeatsTheStoredChoiceWhichBeatsTheLocale)
{
    // The tests' locale is Russian.
    EXPECT_EQ(startLanguage(std::nullopt), Language::Russian);
    EXPECT_EQ(startLanguage(Language::English), Language::English);
    storeLanguage(Language::English);
    EXPECT_EQ(startLanguage(std::nullopt), Language::English);
    EXPECT_EQ(startLanguage(Language::Russian), Language::Russian);
    // A stored value that is no language is no choice.
    QSettings(QStringLiteral("Ondix"), QStringLiteral("ondix")).setValue("language", "de");
    EXPECT_EQ(storedLanguage(), std::nullopt);
    EXPECT_EQ(startLanguage(std::nullopt), Language::Russian);
}

TEST(LanguageTexts, EnglishLastsAsLongAsItsTexts)
{
    guiApp();
    EXPECT_EQ(installedLanguage(), Language::Russian);
    {
        const LanguageTexts english(Language::English);
        EXPECT_TRUE(english.installed());
        EXPECT_EQ(installedLanguage(), Language::English);
        EXPECT_EQ(messages::input(), "Enter valid data");
    }
    EXPECT_EQ(installedLanguage(), Language::Russian);
    EXPECT_EQ(messages::input(), "Введите правильно данные");
}

TEST(LanguageTexts, RussianBringsTheToolkitsRussianTexts)
{
    guiApp();
    if (!QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_ru.qm"))
        GTEST_SKIP() << "the system has no Russian texts of the toolkit";
    // The toolkit's own texts are English until their translation comes.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    {
        const LanguageTexts russian(Language::Russian, LanguageTexts::Toolkit::With);
        EXPECT_TRUE(russian.installed());
        EXPECT_EQ(installedLanguage(), Language::Russian);
        EXPECT_EQ(messages::input(), "Введите правильно данные");
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Да");
    }
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    {
        // English needs none: the toolkit's sources are English.
        const LanguageTexts english(Language::English, LanguageTexts::Toolkit::With);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    }
}

struct Result
{
    int status = -1;
    QByteArray out, err;
};

Result runProgram(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(ONDIX_PROGRAM), args);
    Result r;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return r;
    }
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

TEST(ProgramCommandLine, HelpNamesTheLanguageOption)
{
    const Result r = runProgram({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains("--lang <ru|en>")) << r.out.toStdString();
}

TEST(ProgramCommandLine, BadUseIsAnErrorBeforeAnyWindowOpens)
{
    const struct
    {
        QStringList args;
        const char* message;
    } cases[] = {
        {{"--lang", "de"}, "ondix: unknown language 'de' (ru or en)"},
        {{"--lang=EN"}, "ondix: unknown language 'EN' (ru or en)"},
        {{"--lang"}, "ondix: Missing value after '--lang'."},
        {{"--bogus"}, "ondix: Unknown option 'bogus'."},
        {{"picture.bmp"}, "ondix: unexpected argument 'picture.bmp'"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.err.contains(c.message)) << what << ": " << r.err.toStdString();
    }
}

} // namespace
} // namespace ondix
