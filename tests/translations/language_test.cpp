/*
 * Checks how the interface language is picked, stored and put into effect, first by calling the
 * language functions in the test process, then by running the built program as a child. A choice
 * goes through QSettings into a temporary folder, and startLanguage() weighs it against a
 * command-line language and the locale. Texts follow scope: they are in force while a
 * LanguageTexts object lives, and Russian returns when it is destroyed. The child runs share
 * runProgram(), which fixes the locale and the settings folder, so the tests can judge the exit
 * status, standard output and standard error alone.
 */
#include "engine/messages.h"
#include "tests/support/guiapp.h"
#include "tests/support/oddfiles.h"
#include "tests/support/programrun.h"
#include "tests/translations/englishtexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ondix {
namespace {

TEST(Language, CodesAreRuAndEnOnly)
{
    const struct
    {
        // Codes match exactly: "EN" fails on case, " en" on its blank, "ru_RU" on its territory,
        // and the empty string is no language rather than a default.
        const char* code;
        std::optional<Language> language;
    } cases[] = {{"ru", Language::Russian}, {"en", Language::English}, {"", std::nullopt},
                 {"EN", std::nullopt},      {"de", std::nullopt},      {"english", std::nullopt},
                 {" en", std::nullopt},     {"ru_RU", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(languageFromCode(QString::fromUtf8(c.code)), c.language) << c.code;
    // The round trip ties the two functions together: a code that languageCode() gives out must be
    // one that languageFromCode() takes back.
    for (Language l : {Language::Russian, Language::English})
        EXPECT_EQ(languageFromCode(languageCode(l)), l);
}

TEST(Language, RussianLocalesGiveRussianAndAllOthersEnglish)
{
    EXPECT_EQ(languageForLocale(QLocale(QLocale::Russian, QLocale::Russia)), Language::Russian);
    // The locale's language decides, not its territory, so Russian in Ukraine is still Russian.
    EXPECT_EQ(languageForLocale(QLocale(QLocale::Russian, QLocale::Ukraine)), Language::Russian);
    EXPECT_EQ(languageForLocale(QLocale(QLocale::English, QLocale::UnitedStates)),
              Language::English);
    EXPECT_EQ(languageForLocale(QLocale(QLocale::German, QLocale::Germany)), Language::English);
    // The C locale names no human language and falls to English with the other non-Russian ones;
    // runProgram() relies on this for its default locale.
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
        // The path is process-wide and applies to QSettings objects made after this call, so it
        // has to be set before a test stores or reads a language.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.path());
    }

    // Googletest makes a new fixture for each test, so the folder and the choice stored in it go
    // away with the test and cannot reach the next one.
    QTemporaryDir folder;
};

TEST_F(StoredLanguage, ChoiceIsKeptForTheNextStart)
{
    // Nothing stored reads as nullopt, not as some default language; startLanguage() needs the
    // difference to know when to ask the locale.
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
    // Nothing is stored yet, so here the command line is set against the Russian locale alone.
    EXPECT_EQ(startLanguage(Language::English), Language::English);
    storeLanguage(Language::English);
    EXPECT_EQ(startLanguage(std::nullopt), Language::English);
    // All three sources now differ in rank: English is stored, yet the Russian argument wins. The
    // line before, with no argument, let the stored English beat the Russian locale.
    EXPECT_EQ(startLanguage(Language::Russian), Language::Russian);
    // A stored value that is no language is no choice.
    QSettings(QStringLiteral("Ondix"), QStringLiteral("ondix")).setValue("language", "de");
    // The value "de" was written straight through QSettings, since storeLanguage() takes a
    // Language and could not produce it. The temporary QSettings object writes its change out when
    // destroyed at the end of that statement, before this read.
    EXPECT_EQ(storedLanguage(), std::nullopt);
    EXPECT_EQ(startLanguage(std::nullopt), Language::Russian);
}

TEST(LanguageTexts, EnglishLastsAsLongAsItsTexts)
{
    guiApp();
    // With no LanguageTexts alive the language counts as Russian, the one the program's own
    // messages are written in.
    EXPECT_EQ(installedLanguage(), Language::Russian);
    {
        const LanguageTexts english(Language::English);
        EXPECT_TRUE(english.installed());
        EXPECT_EQ(installedLanguage(), Language::English);
        EXPECT_EQ(messages::input(), "Enter valid data");
    }
    // The destructor at the closing brace has taken the English texts out, so both the reported
    // language and the messages are Russian again.
    EXPECT_EQ(installedLanguage(), Language::Russian);
    EXPECT_EQ(messages::input(), "Введите правильно данные");
}

TEST(LanguageTexts, RussianBringsTheToolkitsRussianTexts)
{
    guiApp();
    // Without this file the "&Да" expected below could not appear, whatever the program does, so
    // the test is skipped instead of failing.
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
    // The toolkit's translation leaves together with the object; if it stayed, later tests would
    // meet Russian button texts.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    {
        // English needs none: the toolkit's sources are English.
        const LanguageTexts english(Language::English, LanguageTexts::Toolkit::With);
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
    }
}

using Result = ondixtest::ProgramResult;

// The program run in a locale of the given language, with settings of its
// own, so that neither the user's locale nor a stored choice of language plays
// a part.
Result runProgram(const QStringList& args, const char* locale = "C.UTF-8",
                  const QString& settingsFolder = {},
                  QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
{
    // Declared before the process, so it is destroyed after it: the folder is still there for as
    // long as the child may use it.
    QTemporaryDir settings;
    QProcess process;
    // LC_ALL overrides LANG and the other LC_ variables, so one entry settles the locale. The
    // environment is a by-value copy, and the caller's own stays as it was.
    env.insert(QStringLiteral("LC_ALL"), QString::fromUtf8(locale));
    // QSettings looks for the user's files under this folder on Unix. A caller that has prepared a
    // settings file passes its folder; an empty one means a new folder with nothing stored.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"),
               settingsFolder.isEmpty() ? settings.path() : settingsFolder);
    // Has to come before start(), which hands the environment to the child.
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ONDIX_PROGRAM), args);
    return ondixtest::finishedProgram(process, 20000);
}

TEST(ProgramCommandLine, HelpIsInTheLanguageOfTheStart)
{
    // The first case takes English from the locale, the second lets --lang override that locale,
    // and the third overrides a Russian locale, with the option joined by "=" and placed ahead of
    // --help.
    const struct
    {
        QStringList args;
        const char* locale;
        const char* description;
        const char* file;
    } cases[] = {
        {{"--help"},
         "C.UTF-8",
         "A computational experiment on the Doppler effect",
         "[setup.ondix]"},
        {{"--help", "--lang", "ru"},
         "C.UTF-8",
         "Вычислительный эксперимент по эффекту Доплера",
         "[установка.ondix]"},
        {{"--lang=en", "--help"},
         "ru_RU.UTF-8",
         "A computational experiment on the Doppler effect",
         "[setup.ondix]"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args, c.locale);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 0) << what;
        EXPECT_TRUE(r.out.contains("--lang <ru|en>")) << what << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.description)) << what << ": " << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(c.file)) << what << ": " << r.out.toStdString();
    }
}

TEST(ProgramCommandLine, HelpAndVersionNeedNoDisplay)
{
    // A terminal with no display to reach: a window's application would abort.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Replaces any platform inherited from the test run; one that needs no display, such as
    // offscreen, would let a window's application start and the test would prove nothing.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const struct
    {
        QStringList args;
        QByteArray out;
    } cases[] = {
        {{"--version"}, "ondix " ONDIX_VERSION "\n"},
        {{"-v"}, "ondix " ONDIX_VERSION "\n"},
        {{"--lang", "ru", "--help"}, "Вычислительный эксперимент по эффекту Доплера"},
        {{"-h"}, "-v, --version"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args, "C.UTF-8", {}, env);
        const std::string what = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, 0) << what << ": " << r.err.toStdString();
        // The version is compared whole, the help by a piece of it. The arguments decide which:
        // "-h" expects a text that mentions --version but is itself a help case.
        if (c.args.contains(u"--version") || c.args.contains(u"-v"))
            EXPECT_EQ(r.out, c.out) << what;
        else
            EXPECT_TRUE(r.out.contains(c.out)) << what << ": " << r.out.toStdString();
    }
}

TEST(ProgramCommandLine, BadUseIsAnErrorBeforeAnyWindowOpens)
{
    const struct
    {
        QStringList args;
        // A piece of the expected message, not the whole. These runs use the default C.UTF-8
        // locale, so complaints are in English unless --lang asks for Russian.
        const char* message;
    } cases[] = {
        {{"--lang", "de"}, "ondix: unknown language 'de' (ru or en) (see --help)"},
        {{"--lang=EN"}, "ondix: unknown language 'EN' (ru or en)"},
        {{"--lang"}, "ondix: Missing value after '--lang'."},
        {{"--bogus"}, "ondix: Unknown option 'bogus'."},
        {{"one.ondix", "two.ondix"}, "ondix: only one setup can be opened"},
        // In the language asked for, even when the complaint is about another
        // argument.
        {{"--lang", "ru", "one.ondix", "two.ondix"}, "ondix: можно открыть только одну установку"},
        {{"--bogus", "--lang=ru"}, "(см. --help)"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args);
        const std::string what = c.args.join(' ').toStdString();
        // Bad use ends with status 2 and says nothing on standard output, so a script can tell it
        // from a successful --help.
        EXPECT_EQ(r.status, 2) << what;
        EXPECT_TRUE(r.out.isEmpty()) << what;
        EXPECT_TRUE(r.err.contains(c.message)) << what << ": " << r.err.toStdString();
    }
}

TEST(ProgramCommandLine, AnUnknownLanguageIsToldInTheLocalesLanguage)
{
    // The rejected value cannot choose the language of its own error message, so the Russian
    // locale does.
    const Result r = runProgram({"--lang", "de"}, "ru_RU.UTF-8");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("ondix: неизвестный язык «de» (ru или en) (см. --help)"))
        << r.err.toStdString();
}

TEST(ProgramCommandLine, EchoedArgumentsStayOnOneEscapedLine)
{
    const struct
    {
        QStringList args;
        // Control characters come back as visible escapes: the line feed in "x\ny" is printed as a
        // backslash and an n. Echoed raw, it would split the message in two, and the escape
        // character would recolour the terminal.
        const char* line;
    } cases[] = {
        {{"--lang", "x\ny"}, "ondix: unknown language 'x\\ny' (ru or en) (see --help)\n"},
        {{"--lang=\x1b[31mred"},
         "ondix: unknown language '\\x1b[31mred' (ru or en) (see --help)\n"},
        {{"--a\rb"}, "ondix: Unknown option 'a\\rb'. (see --help)\n"},
    };
    for (const auto& c : cases) {
        const Result r = runProgram(c.args);
        EXPECT_EQ(r.status, 2);
        // Compared whole, so a second line or a stray raw character fails the test.
        EXPECT_EQ(r.err, c.line);
    }
}

TEST(ProgramSettings, ASettingsFileOfTheWrongKindIsLeftAloneAndNeverWaitedOn)
{
    for (const ondixtest::OddKind oddKind : ondixtest::oddKinds) {
        const char* kind = ondixtest::oddKindName(oddKind);
        // QSettings reads the program's own file first and then the organization's shared one as a
        // fallback, so an odd file in either place is met.
        for (const char* file : {"Ondix/ondix.conf", "Ondix.conf"}) {
            QTemporaryDir settings;
            const QString odd = settings.filePath(QString::fromUtf8(file));
            if (!ondixtest::makeOddFile(odd, oddKind)) {
                // Device nodes are the one kind that may fail to be made here; failing to make any
                // other kind is an error of the test's setup.
                ASSERT_EQ(oddKind, ondixtest::OddKind::Device) << kind;
                continue; // no device nodes here
            }
            struct stat before;
            // lstat() describes the entry itself and does not follow a symbolic link, so a
            // replaced link would be noticed.
            ASSERT_EQ(::lstat(QFile::encodeName(odd).constData(), &before), 0);
            // The help comes after the stored language is read.
            const Result r = runProgram({"--help"}, "C.UTF-8", settings.path());
            EXPECT_EQ(r.status, 0) << kind << " " << file << ": " << r.err.toStdString();
            EXPECT_TRUE(r.out.contains("--lang <ru|en>")) << kind << " " << file;
            struct stat after;
            ASSERT_EQ(::lstat(QFile::encodeName(odd).constData(), &after), 0);
            // The mode holds both the file type and the permission bits, so replacing the entry
            // with a regular file shows up as well as a change of permissions.
            EXPECT_EQ(after.st_mode, before.st_mode) << kind << " " << file;
        }
    }
}

TEST(ProgramSettings, TheToolkitsWarningsStayOffStandardError)
{
    // A stored value of a type the program does not know, and no runtime
    // folder: the toolkit warns about both.
    QTemporaryDir settings;
    QFile conf(settings.filePath("Ondix/ondix.conf"));
    // Opening a QFile for writing does not create missing folders, so the folder comes first; conf
    // has merely been given its path so far.
    ASSERT_TRUE(QDir().mkpath(settings.filePath("Ondix")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    // The doubled backslashes put the escape sequences themselves into the file, for QSettings to
    // decode when it reads the value.
    conf.write("[General]\nlanguage=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6NoSuch\\0)\n");
    conf.close();
    // Must precede runProgram(): its default environment is copied from this process at the call,
    // and so lacks the variable.
    qunsetenv("XDG_RUNTIME_DIR");
    const Result r = runProgram({"--help"}, "C.UTF-8", settings.path());
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

} // namespace
} // namespace ondix
