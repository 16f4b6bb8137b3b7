#pragma once

#include <QRect>
#include <QString>
#include <Qt>

class QLabel;
class QLineEdit;
class QWidget;

namespace ondix {

// A single-line text box named as in the layout, showing the start of its text.
QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QRect& rect,
                       const QString& text);

// A label named as in the layout.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, const QRect& rect,
                  Qt::Alignment alignment);

} // namespace ondix
