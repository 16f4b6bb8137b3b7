/*
 * Chooses the language of the program's texts and installs its translation into the application.
 * At start the command line, the stored setting and the locale are tried in that order.
 * LanguageTexts then loads what the chosen language needs. The constructor and destructor write
 * the file-level current, which installedLanguage reads.
 */
#include "translations/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QSettings>

namespace ondix {

namespace {

const QString languageKey = QStringLiteral("language");

Language current = Language::Russian;

// The user's settings of the program, whatever the application's names.
QSettings userSettings()
{
    return QSettings(QStringLiteral("Ondix"), QStringLiteral("ondix"));
}

} // namespace

// The match is exact and case-sensitive: "EN" or an empty string gives nothing.
std::optional<Language> languageFromCode(QStringView code)
{
    if (code == u"ru") return Language::Russian;
    if (code == u"en") return Language::English;
    return std::nullopt;
}

QString languageCode(Language language)
{
    return language == Language::Russian ? QStringLiteral("ru") : QStringLiteral("en");
}

Language languageForLocale(const QLocale& locale)
{
    return locale.language() == QLocale::Russian ? Language::Russian : Language::English;
}

std::optional<Language> storedLanguage()
{
    // A missing key reads as an empty string, so it ends as nullopt just like an invalid code.
    return languageFromCode(userSettings().value(languageKey).toString());
}

bool storeLanguage(Language language)
{
    QSettings settings = userSettings();
    settings.setValue(languageKey, languageCode(language));
    // setValue may only change memory; sync writes now, so that status can report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

Language startLanguage(std::optional<Language> commandLine)
{
    if (commandLine) return *commandLine;
    if (const std::optional<Language> stored = storedLanguage()) return *stored;
    return languageForLocale(QLocale());
}

Language installedLanguage()
{
    return current;
}

LanguageTexts::LanguageTexts(Language language, Toolkit toolkit) : previous_(current)
{
    if (language == Language::English) {
        // The && keeps a translator that failed to load from being installed; installed_ is then
        // false and current stays as it was.
        installed_ = program_.load(QStringLiteral(":/i18n/ondix_en.qm")) &&
                     QCoreApplication::installTranslator(&program_);
    }
    // The toolkit's sources are English: only Russian needs its translation.
    if (toolkit == Toolkit::With && language == Language::Russian &&
        toolkit_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkit_);
    if (installed_) current = language;
}

LanguageTexts::~LanguageTexts()
{
    QCoreApplication::removeTranslator(&toolkit_);
    QCoreApplication::removeTranslator(&program_);
    // Nested objects must end in reverse order, or a stale value is put back.
    current = previous_;
}

} // namespace ondix
