#include "tests/support/captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>

namespace ondixtest {

namespace {

// The width of a text as drawn: a mnemonic's '&' and trailing blanks leave
// no ink.
int inkWidth(const QFontMetrics& metrics, QString text)
{
    text.remove(u'&');
    while (text.endsWith(u' '))
        text.chop(1);
    return metrics.horizontalAdvance(text);
}

// Where a control's text is drawn, in the control's own coordinates, or an
// empty rectangle when the text is wider than the room for it.
QRect textRect(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const bool push = qobject_cast<const QPushButton*>(&button) != nullptr;
    const QStyle::SubElement contents =
        qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
        : qobject_cast<const QCheckBox*>(&button)  ? QStyle::SE_CheckBoxContents
                                                   : QStyle::SE_PushButtonContents;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    const QFontMetrics metrics(button.font());
    const int width = inkWidth(metrics, button.text());
    if (width > room.width()) return {};
    return QStyle::alignedRect(Qt::LeftToRight,
                               push ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter,
                               QSize(width, metrics.height()).boundedTo(room.size()), room);
}

QRect textRect(const QLabel& label)
{
    const QRect room = label.contentsRect();
    if (label.wordWrap()) {
        // The lines from the top down; the label's own margins are in its
        // contents rectangle.
        const int lines = label.heightForWidth(label.width()) - (label.height() - room.height());
        return lines <= room.height() ? QRect(room.topLeft(), QSize(room.width(), lines)) : QRect();
    }
    const QFontMetrics metrics(label.font());
    const int width = inkWidth(metrics, label.text());
    if (width > room.width()) return {};
    return QStyle::alignedRect(Qt::LeftToRight, label.alignment(),
                               QSize(width, metrics.height()).boundedTo(room.size()), room);
}

QRect textRect(const QLineEdit& box)
{
    QStyleOptionFrame option;
    option.initFrom(&box);
    option.lineWidth =
        box.hasFrame() ? box.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    QRect room = box.style()->subElementRect(QStyle::SE_LineEditContents, &option, &box);
    room = room.marginsRemoved(box.textMargins());
    // The box keeps two pixels clear at either side of its text.
    room.adjust(2, 0, -2, 0);
    const QFontMetrics metrics(box.font());
    const int width = metrics.horizontalAdvance(box.text());
    if (width > room.width()) return {};
    return QRect(room.left(), room.top(), width, room.height());
}

QRect textRect(const QGroupBox& frame)
{
    QStyleOptionGroupBox option;
    option.initFrom(&frame);
    option.text = frame.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.textAlignment = frame.alignment();
    const QRect label = frame.style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                      QStyle::SC_GroupBoxLabel, &frame);
    const int width = inkWidth(QFontMetrics(frame.font()), frame.title());
    if (width > label.width() || !frame.rect().contains(label)) return {};
    return label;
}

// The ancestor of `w` that is a child of `common` (or w itself).
const QWidget* childOf(const QWidget* common, const QWidget* w)
{
    while (w && w->parentWidget() != common)
        w = w->parentWidget();
    return w;
}

// True when `other` is drawn above `w`: at their common ancestor, a later
// child is stacked above an earlier one.
bool above(const QWidget* other, const QWidget* w)
{
    const QWidget* common = w->parentWidget();
    while (common && !common->isAncestorOf(other))
        common = common->parentWidget();
    if (!common) return false;
    const QObjectList& children = common->children();
    return children.indexOf(const_cast<QWidget*>(childOf(common, other))) >
           children.indexOf(const_cast<QWidget*>(childOf(common, w)));
}

// True when another control of the window lies over part of the text.
bool covered(const QWidget& window, const QWidget& control, const QRect& text)
{
    const QRect onWindow(control.mapTo(&window, text.topLeft()), text.size());
    for (const QWidget* other : window.findChildren<QWidget*>()) {
        if (other == &control || !other->isVisibleTo(&window) || other->isAncestorOf(&control) ||
            control.isAncestorOf(other))
            continue;
        const QRect otherRect(other->mapTo(&window, QPoint(0, 0)), other->size());
        if (otherRect.intersects(onWindow) && above(other, &control)) return true;
    }
    return false;
}

template <class Control> void check(const QWidget& window, QStringList& clipped)
{
    for (const Control* control : window.findChildren<Control*>()) {
        if (!control->isVisibleTo(&window)) continue;
        const QRect text = textRect(*control);
        if (text.isEmpty() || covered(window, *control, text)) clipped << control->objectName();
    }
}

} // namespace

QStringList clippedCaptions(const QWidget& window)
{
    QStringList clipped;
    check<QAbstractButton>(window, clipped);
    check<QLabel>(window, clipped);
    check<QLineEdit>(window, clipped);
    check<QGroupBox>(window, clipped);
    return clipped;
}

QChar mnemonicKey(const QString& caption)
{
    const qsizetype at = caption.indexOf(u'&');
    if (at < 0 || at + 1 >= caption.size()) return {};
    const QChar letter = caption.at(at + 1).toUpper();
    const QString russian = QStringLiteral("ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЯЧСМИТЬБЮ");
    const QString latin = QStringLiteral("QWERTYUIOP[]ASDFGHJKL;'ZXCVBNM,.");
    const qsizetype i = russian.indexOf(letter);
    return i >= 0 ? latin.at(i) : letter;
}

} // namespace ondixtest
