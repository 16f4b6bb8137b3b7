/*
 * Creates the labels, text boxes, buttons and actions of the windows. The overloads that take a
 * layout table convert its twips to pixels, and captions from the tables are looked up in the
 * translation, while a box's text is used as given. Widgets belong to the parent passed in, and
 * their object names come from the tables.
 */
#include "ui/common/controls.h"

#include "ui/common/twips.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace ondix {

namespace {

// A caption of a layout table, in the language of the installed translation.
// The tables mark their captions with QT_TRANSLATE_NOOP in the context of
// their window's class, the context of the window's own tr().
QString translatedCaption(const QWidget* parent, const char* caption)
{
    // The context is the class name of the top-level window, so the parent must already sit inside
    // its window when this runs; under another context the lookup fails and the caption comes back
    // untranslated.
    return QCoreApplication::translate(parent->window()->metaObject()->className(), caption);
}

} // namespace

QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& rect, const QString& text)
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    box->setGeometry(rect);
    // Setting the text leaves the cursor at its end, which would scroll a long text out of view at
    // the start.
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
        parent, QString::fromUtf8(layout.label), translatedCaption(parent, layout.caption),
        twipsRect(layout.labelLeft, layout.labelTop, layout.labelWidth, layout.labelHeight),
        alignment);
}

QLineEdit* makeTextBox(QWidget* parent, const LabelledBoxLayout& layout, const QString& text)
{
    return makeTextBox(parent, QString::fromUtf8(layout.box),
                       twipsRect(layout.left, layout.top, layout.width, textBoxHeight), text);
}

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    // A push button inside a QDialog is auto-default from the start and would react to Enter
    // pressed in other controls.
    setAutoDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that flag is masked out; Ctrl+Enter and the
    // like go to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

QPushButton* makeButton(QWidget* parent, const ButtonLayout& layout)
{
    auto* button = new CommandButton(translatedCaption(parent, layout.caption), parent);
    button->setObjectName(QString::fromUtf8(layout.name));
    button->setGeometry(twipsRect(layout.left, layout.top, layout.width, buttonHeight));
    return button;
}

QAction* makeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& keys, const QString& statusTip)
{
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromUtf8(name));
    action->setShortcut(keys);
    action->setStatusTip(statusTip);
    return action;
}

void makeReadOnly(QLineEdit* box)
{
    box->setReadOnly(true);
    // Read-only alone would still leave the box in the Tab order.
    box->setFocusPolicy(Qt::ClickFocus);
}

void showNumber(QLineEdit* box, const QString& text, const QString& about)
{
    box->setText(text);
    box->setCursorPosition(0);
    // With the description "Speed" and the text "12.5" the tooltip reads "Speed: 12.5"; without a
    // description it is just "12.5".
    box->setToolTip(about.isEmpty() ? text : about + QStringLiteral(": ") + text);
}

} // namespace ondix
