/*
 * Polls from a timer for a visible modal message box, records it and clicks one of its buttons, so
 * that the code waiting in the box's event loop goes on.
 */
#include "tests/support/modalanswerer.h"

#include "tests/support/guiapp.h"

#include <QAbstractButton>
#include <QApplication>

namespace ondixtest {

ModalAnswerer::ModalAnswerer(QList<QMessageBox::StandardButton> answers)
    : answers_(std::move(answers))
{
    guiApp();
    // The timer runs inside the box's own event loop.
    connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
    timer_.start(1);
}

void ModalAnswerer::poll()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    boxes.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
    if (onBox) onBox();
    QAbstractButton* button = nullptr;
    // An answer is used up even when the box has no such button; the box is then closed as if the
    // answers had run out.
    if (!answers_.isEmpty()) button = box->button(answers_.takeFirst());
    if (!button) button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
    if (button)
        button->click();
    else
        box->reject();
}

} // namespace ondixtest
