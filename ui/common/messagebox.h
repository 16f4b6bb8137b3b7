#pragma once

#include <QString>

class QWidget;

namespace ondix {

// A modal message box with an OK button and no icon.
void showMessageBox(QWidget* parent, const QString& prompt, const QString& title);

// A modal question with Yes and No buttons and no icon: replyYes or replyNo.
int askYesNoBox(QWidget* parent, const QString& prompt, const QString& title);

} // namespace ondix
