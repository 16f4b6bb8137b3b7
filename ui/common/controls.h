#pragma once

#include <QAction>
#include <QKeySequence>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace ondix {

// Heights in twips of the windows' one-line text boxes, labels and buttons.
inline constexpr int textBoxHeight = 285;
inline constexpr int labelHeight = 255;
inline constexpr int buttonHeight = 255;

// Layout of a text box and the label to its left, in twips; label is nullptr
// for a box without one. The caption is translated in the context of the
// window's class (mark it with QT_TRANSLATE_NOOP("ondix::Form1", ...)).
struct LabelledBoxLayout
{
    const char* box;
    int left, top, width;
    const char* label;
    const char* caption;
    int labelLeft, labelTop, labelWidth;
    int labelHeight = ondix::labelHeight;
};

// Layout of a command button, in twips; its caption is translated as a label's.
struct ButtonLayout
{
    const char* name;
    const char* caption;
    int left, top, width;
};

// A single-line text box named as in the layout, showing the start of its text.
QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& rect,
                       const QString& text);

// A label named as in the layout.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                  Qt::Alignment alignment);

// The labelled box's label and its box.
QLabel* makeBoxLabel(QWidget* parent, const LabelledBoxLayout& layout, Qt::Alignment alignment);
QLineEdit* makeTextBox(QWidget* parent, const LabelledBoxLayout& layout, const QString& text);

// A command button that Enter and Return press while it has the focus, as
// Space does. It never becomes a window's default button, so Enter elsewhere
// presses nothing.
class CommandButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CommandButton(const QString& caption, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A command button named and placed as in the layout. Its caption may mark
// its Alt mnemonic with '&'.
QPushButton* makeButton(QWidget* parent, const ButtonLayout& layout);

// A command of a window's menus, named, with its shortcut (none when empty) and
// its status tip (none when empty); `owner` is its parent.
QAction* makeAction(QObject* owner, const char* name, const QString& caption,
                    const QKeySequence& keys, const QString& statusTip = {});
// The same, which calls `handler` of `owner` (a member function or a functor)
// when triggered.
template <class Owner, class Handler>
QAction* makeAction(Owner* owner, const char* name, const QString& caption,
                    const QKeySequence& keys, const QString& statusTip, Handler handler)
{
    QAction* action = makeAction(owner, name, caption, keys, statusTip);
    QObject::connect(action, &QAction::triggered, owner, handler);
    return action;
}

// A box the program writes and the user only reads: read-only, still
// selectable and copyable, reached by the mouse but not by Tab.
void makeReadOnly(QLineEdit* box);

// Writes a number into a box so that its start shows, with the whole text in
// the tooltip under the box's description (`about`, may be empty).
void showNumber(QLineEdit* box, const QString& text, const QString& about);

} // namespace ondix
