#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ondix {

// Heights in twips of the windows' one-line text boxes, labels and buttons.
inline constexpr int textBoxHeight = 285;
inline constexpr int labelHeight = 255;
inline constexpr int buttonHeight = 255;

// Layout of a text box and the label to its left, in twips; label is nullptr
// for a box without one.
struct LabelledBoxLayout
{
    const char* box;
    int left, top, width;
    const char* label;
    const char* caption;
    int labelLeft, labelTop, labelWidth;
    int labelHeight = ondix::labelHeight;
};

// Layout of a command button, in twips.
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

// A command button; it never becomes the window's default button.
QPushButton* makeButton(QWidget* parent, const ButtonLayout& layout);

} // namespace ondix
