#include "tests/support/guiapp.h"
#include "ui/common/wheelscroll.h"

#include <QApplication>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <vector>

namespace ondix {
namespace {

// Turns the wheel over the widget by `angle` eighths of a degree; true when
// the event was taken.
bool turn(QWidget* widget, int angle)
{
    QWheelEvent event(QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, angle),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    return QApplication::sendEvent(widget, &event) && event.isAccepted();
}

TEST(WheelScroll, ANotchScrollsItsStepAndPartsOfANotchAddUp)
{
    struct Case
    {
        const char* name;
        int step;                // pixels a notch
        std::vector<int> angles; // the turns, in eighths of a degree
        int value;               // the bar's value after them, from 500
    };
    const Case cases[] = {
        {"a notch toward the user scrolls down", 30, {-120}, 530},
        {"a notch away scrolls up", 30, {120}, 470},
        {"two notches at once", 30, {-240}, 560},
        // 40 eighths of a 7-pixel notch: 2 pixels and a third, three times.
        {"thirds of a notch carry their remainder", 7, {-40, -40, -40}, 507},
        {"a part of a notch turned back returns", 7, {-40, 40}, 500},
        {"held at the top", 30, {120 * 100}, 0},
        {"held at the bottom", 30, {-120 * 100}, 1000},
    };
    guiApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* bar = new QScrollBar(Qt::Vertical, &window);
        auto* panel = new QWidget(&window);
        bar->setRange(0, 1000);
        bar->setValue(500);
        auto* wheel = new WheelScroll(
            bar, [&c] { return c.step; }, &window);
        wheel->watch(panel);
        for (int angle : c.angles)
            EXPECT_TRUE(turn(panel, angle));
        EXPECT_EQ(bar->value(), c.value);
    }
}

TEST(WheelScroll, OnlyTheWatchedWidgetsScrollTheBar)
{
    guiApp();
    QWidget window;
    auto* bar = new QScrollBar(Qt::Vertical, &window);
    auto* watched = new QWidget(&window);
    auto* other = new QWidget(&window);
    bar->setRange(0, 1000);
    auto* wheel = new WheelScroll(
        bar, [] { return 10; }, &window);
    wheel->watch(watched);
    turn(other, -120);
    EXPECT_EQ(bar->value(), 0);
    turn(watched, -120);
    EXPECT_EQ(bar->value(), 10);
}

} // namespace
} // namespace ondix
