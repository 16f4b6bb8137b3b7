#pragma once

#include <QString>
#include <QStringView>
#include <QTranslator>
#include <optional>

class QLocale;

namespace ondix {

// The languages of the program's texts. Russian is the language of the sources
// and needs no translation; English comes from translations/ondix_en.ts, built
// into the program as a resource.
enum class Language { Russian, English };

// "ru" or "en", as the command lines spell them; nothing for any other text.
std::optional<Language> languageFromCode(QStringView code);
QString languageCode(Language language);

// Russian for a Russian locale, English for any other.
Language languageForLocale(const QLocale& locale);

// The language chosen in the main window's menu, kept in the user's settings
// (~/.config/Ondix/ondix.conf) and applied at the next start; nothing when no
// choice, or no valid one, is stored. storeLanguage is false when the settings
// could not be written.
std::optional<Language> storedLanguage();
bool storeLanguage(Language language);

// The windows' language at start: the command line's, else the stored choice,
// else the one of the user's locale (QLocale()).
Language startLanguage(std::optional<Language> commandLine);

// The language of the program's texts now: the one of the latest LanguageTexts
// still alive, else Russian.
Language installedLanguage();

// The program's texts in one language for as long as it lives: it installs the
// translation into the application (which must exist) and removes it at the
// end. With toolkit texts it also installs the toolkit's own (the Yes and No of
// the message boxes) where the system has them in that language. One at a
// time: Russian made while English lives does not hide the English.
class LanguageTexts
{
public:
    enum class Toolkit { Without, With };
    explicit LanguageTexts(Language language, Toolkit toolkit = Toolkit::Without);
    ~LanguageTexts();
    LanguageTexts(const LanguageTexts&) = delete;
    LanguageTexts& operator=(const LanguageTexts&) = delete;

    // False when the program's translation could not be loaded (its texts then
    // stay Russian); Russian itself is always installed.
    bool installed() const { return installed_; }

private:
    QTranslator program_;
    QTranslator toolkit_;
    bool installed_ = true;
    Language previous_;
};

} // namespace ondix
