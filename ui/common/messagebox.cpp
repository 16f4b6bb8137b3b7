/*
 * Shows modal boxes on the stack through exec(), which runs a nested event loop: the caller waits
 * for the answer while timers and other events are still handled.
 */
#include "ui/common/messagebox.h"

#include <QMessageBox>

namespace ondix {

void showMessageBox(QWidget* parent, const QString& prompt, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

Reply askYesNoBox(QWidget* parent, const QString& prompt, const QString& title)
{
    QMessageBox box(QMessageBox::NoIcon, title, prompt, QMessageBox::Yes | QMessageBox::No, parent);
    box.setWindowModality(Qt::ApplicationModal);
    // Enter therefore answers Yes, while Escape answers No.
    box.setDefaultButton(QMessageBox::Yes);
    // Closing the box by its frame or Escape counts as No.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes ? Reply::Yes : Reply::No;
}

} // namespace ondix
