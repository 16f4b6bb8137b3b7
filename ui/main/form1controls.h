#pragma once

#include "ui/common/controls.h"

#include <QHash>
#include <QString>
#include <span>

// The main window's controls as data: where each box, label and command sits
// (in twips), what each control's tooltip says and the titles of the menus.
// The window builds itself from them.
namespace ondix::form1 {

// A control by its object name, and the text of its tooltip.
struct ControlAbout
{
    const char* name;
    const char* about;
};

// A menu by the name that menu() and addMenuItem() know it by in any
// language, and its title with its mnemonic.
struct MenuTitle
{
    const char* name;
    const char* caption;
};

// The input and output boxes with their labels. Their texts are set apart,
// since some are numbers written in the user's locale.
std::span<const LabelledBoxLayout> boxLayout();
// The boxes' texts at opening, in the locale of that moment: the input boxes'
// defaults, the picture number 1 and the period 0; the other output boxes show
// their own names.
QHash<QString, QString> openingTexts();
// The commands; '&' marks each one's Alt mnemonic.
std::span<const ButtonLayout> buttonLayout();
// What each box holds and each command does, for its tooltip; translated where
// it is shown.
std::span<const ControlAbout> controlAbout();
// The window's own titles of its menus, with their mnemonics.
std::span<const MenuTitle> menuTitles();

} // namespace ondix::form1
