#include "controls.h"

#include <QLabel>
#include <QLineEdit>

namespace ondix {

QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    box->setCursorPosition(0);
    return box;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                  Qt::Alignment alignment)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(rect);
    label->setAlignment(alignment);
    return label;
}

} // namespace ondix
