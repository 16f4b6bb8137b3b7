/*
 * Puts one test for non-empty text before both paste hooks of QPlainTextEdit, so data that fails
 * it does not reach the base class.
 */
#include "ui/common/multilinetextbox.h"

#include <QMimeData>

namespace ondix {

MultiLineTextBox::MultiLineTextBox(QWidget* parent) : QPlainTextEdit(parent) {}

bool MultiLineTextBox::holdsText(const QMimeData* source)
{
    // The null check must stay first.
    return source && source->hasText() && !source->text().isEmpty();
}

bool MultiLineTextBox::canInsertFromMimeData(const QMimeData* source) const
{
    return holdsText(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void MultiLineTextBox::insertFromMimeData(const QMimeData* source)
{
    if (holdsText(source)) QPlainTextEdit::insertFromMimeData(source);
}

} // namespace ondix
