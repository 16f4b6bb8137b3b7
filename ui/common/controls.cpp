#include "controls.h"

#include "twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

QLabel* makeBoxLabel(QWidget* parent, const LabelledBoxLayout& layout, Qt::Alignment alignment)
{
    return makeLabel(
        parent, QString::fromUtf8(layout.label), QString::fromUtf8(layout.caption),
        twipsRect(layout.labelLeft, layout.labelTop, layout.labelWidth, layout.labelHeight),
        alignment);
}

QLineEdit* makeTextBox(QWidget* parent, const LabelledBoxLayout& layout, const QString& text)
{
    return makeTextBox(parent, QString::fromUtf8(layout.box),
                       twipsRect(layout.left, layout.top, layout.width, textBoxHeight), text);
}

QPushButton* makeButton(QWidget* parent, const ButtonLayout& layout)
{
    auto* button = new QPushButton(QString::fromUtf8(layout.caption), parent);
    button->setObjectName(QString::fromUtf8(layout.name));
    button->setGeometry(twipsRect(layout.left, layout.top, layout.width, buttonHeight));
    button->setAutoDefault(false);
    return button;
}

} // namespace ondix
