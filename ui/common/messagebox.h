#pragma once

#include "engine/inputboxes.h"

#include <QString>

class QWidget;

namespace ondix {

// A modal message box with an OK button and no icon.
void showMessageBox(QWidget* parent, const QString& prompt, const QString& title);

// A modal question with Yes and No buttons and no icon.
Reply askYesNoBox(QWidget* parent, const QString& prompt, const QString& title);

} // namespace ondix
