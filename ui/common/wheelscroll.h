#pragma once

#include <QObject>
#include <functional>

class QScrollBar;
class QWidget;

namespace ondix {

// Scrolls a scroll bar by the wheel turned over the widgets it watches, the
// bar among them: a notch scrolls `notchStep()` pixels. Fine-grained wheels
// send parts of a notch; what is left of a pixel carries over to the next.
// The wheel events it takes go no further. The bar's window owns it.
class WheelScroll : public QObject
{
public:
    WheelScroll(QScrollBar* bar, std::function<int()> notchStep, QObject* parent);

    void watch(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QScrollBar* const bar_;
    const std::function<int()> notchStep_;
    int remainder_ = 0;
};

} // namespace ondix
