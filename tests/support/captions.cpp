#include "captions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace ondixtest {

namespace {

bool fits(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QStyle::SubElement contents =
        qobject_cast<const QRadioButton*>(&button) ? QStyle::SE_RadioButtonContents
        : qobject_cast<const QCheckBox*>(&button)  ? QStyle::SE_CheckBoxContents
                                                   : QStyle::SE_PushButtonContents;
    const int room = button.style()->subElementRect(contents, &option, &button).width();
    return QFontMetrics(button.font()).horizontalAdvance(button.text()) <= room;
}

bool fits(const QLabel& label)
{
    if (label.wordWrap()) return label.heightForWidth(label.width()) <= label.height();
    return QFontMetrics(label.font()).horizontalAdvance(label.text()) <=
           label.contentsRect().width();
}

} // namespace

QStringList clippedCaptions(const QWidget& window)
{
    QStringList clipped;
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>())
        if (!fits(*button)) clipped << button->objectName();
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (!fits(*label)) clipped << label->objectName();
    return clipped;
}

} // namespace ondixtest
