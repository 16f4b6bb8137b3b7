#pragma once

class QMenu;
class QWidget;

namespace ondix {

// The menu «Язык» (its mnemonic Я): Русский and English, with the language of the next start
// checked (the stored choice, else the locale's). Choosing one stores it for
// the next start; when it is not the windows' language now, a message box says
// that they change at the next start, and when it cannot be stored, a message
// box says so. Owned by the parent.
QMenu* makeLanguageMenu(QWidget* parent);

} // namespace ondix
