/*
 * Builds a menu of checkable languages and ticks the one returned by startLanguage when the menu
 * is made. Triggering an item stores its language first; a message box then follows if storing
 * failed, or if the choice differs from the installed language. Nothing is retranslated while the
 * program runs.
 */
#include "ui/common/languagemenu.h"

#include "engine/messages.h"
#include "translations/language.h"
#include "ui/common/messagebox.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

namespace ondix {

QMenu* makeLanguageMenu(QWidget* parent)
{
    auto* menu = new QMenu(QCoreApplication::translate("LanguageMenu", "&Язык"), parent);
    menu->setObjectName(QStringLiteral("languageMenu"));
    // An action group is exclusive by default, so ticking one language unticks the other.
    auto* group = new QActionGroup(menu);
    const Language next = startLanguage(std::nullopt);
    // Each language by its own name, so that it can be found in either.
    const std::pair<Language, QString> items[] = {{Language::Russian, QStringLiteral("Русский")},
                                                  {Language::English, QStringLiteral("English")}};
    for (const auto& [language, name] : items) {
        QAction* action = menu->addAction(name);
        action->setObjectName(QStringLiteral("language_") + languageCode(language));
        action->setCheckable(true);
        action->setChecked(language == next);
        group->addAction(action);
        // The signal is triggered, not toggled, so the setChecked call above stores nothing. The
        // menu as context ends the connection with it, and the captured parent outlives the menu
        // as its owner.
        QObject::connect(action, &QAction::triggered, menu, [parent, language] {
            if (!storeLanguage(language)) {
                showMessageBox(
                    parent,
                    QCoreApplication::translate("LanguageMenu",
                                                "Не удалось сохранить выбор языка в настройках."),
                    messages::title());
            } else if (language != installedLanguage()) {
                showMessageBox(
                    parent,
                    QCoreApplication::translate(
                        "LanguageMenu", "Язык окон сменится при следующем запуске программы."),
                    messages::title());
            }
        });
    }
    return menu;
}

} // namespace ondix
