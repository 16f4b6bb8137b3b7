/*
 * Filters the wheel events of the watched widgets and turns their angle into whole pixels of the
 * scroll bar, keeping the rest.
 */
#include "ui/common/wheelscroll.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace ondix {

WheelScroll::WheelScroll(QScrollBar* bar, std::function<int()> notchStep, QObject* parent)
    : QObject(parent), bar_(bar), notchStep_(std::move(notchStep))
{
}

void WheelScroll::watch(QWidget* widget)
{
    widget->installEventFilter(this);
}

bool WheelScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    // Fine-grained wheels send parts of a notch; the remainder carries over.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y() * notchStep_();
    remainder_ += delta;
    // A notch is 120 units. With a step of 48, a delta of 30 gives 1440, so 12 pixels; a delta of
    // 1 gives 48, so no pixel until the third, when 144 gives one and leaves 24.
    const int pixels = remainder_ / 120;
    remainder_ -= pixels * 120;
    if (pixels != 0) bar_->setValue(bar_->value() - pixels);
    event->accept();
    return true;
}

} // namespace ondix
