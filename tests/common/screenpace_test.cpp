/*
 * Checks how a ScreenPace holds back new texts and canvas changes and lets them out together at a
 * showing. The fixture joins one pace to a real window with a canvas view and a line edit, and
 * counts the view's paint events and the box's text changes. Most tests set an interval of an
 * hour, so that no second showing comes by itself while they run, and then call showNow by hand.
 * The others let the event loop bring the showings, or compare the computed interval with refresh
 * rates.
 */
#include "drawing/drawingsurface.h"
#include "drawing/surfaceview.h"
#include "tests/support/guiapp.h"
#include "ui/common/screenpace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace ondix {
namespace {

using namespace std::chrono_literals;

// A window with a canvas view and an output box, shown, its pace set apart.
class PacedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        window = std::make_unique<QWidget>();
        surface = std::make_shared<DrawingSurface>(200, 100);
        view = new SurfaceView(surface, window.get());
        box = new QLineEdit(QStringLiteral("Text17"), window.get());
        box->move(0, 120);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The filter goes in after the window is exposed, but late paints may still come, so the
        // tests run the events and zero the count before they measure.
        view->installEventFilter(&viewPaints);
        // The pace asks this flag whether the window is open, so a test can play a closed window
        // without closing the real one.
        pace = std::make_unique<ScreenPace>(window.get(), [this] { return open; });
        pace->addView(view);
        QObject::connect(box, &QLineEdit::textChanged, [this] { ++textChanges; });
    }
    // The pace goes first, while the window and the view it was given as plain pointers still
    // exist; the view and the box then go with their parent window.
    void TearDown() override
    {
        pace.reset();
        window.reset();
    }

    struct PaintCounter : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // Counts without taking the event: returning false lets the view paint as usual.
            paints += event->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };

    std::unique_ptr<QWidget> window;
    std::shared_ptr<DrawingSurface> surface;
    SurfaceView* view = nullptr;
    QLineEdit* box = nullptr;
    PaintCounter viewPaints;
    std::unique_ptr<ScreenPace> pace;
    bool open = true;
    int textChanges = 0;
};

TEST_F(PacedWindow, HeldTextsReachTheBoxAtTheShowingTheLastOfThemOnly)
{
    // The next showing an hour after this one.
    pace->setFixedInterval(1h);
    // This showing starts the hour. Without it the first text would be due at once, and
    // processEvents below could already put it into the box.
    pace->showNow();
    pace->setText(box, QStringLiteral("1"));
    pace->setText(box, QStringLiteral("2,5"));
    QApplication::processEvents();
    EXPECT_EQ(box->text(), QStringLiteral("Text17"));
    EXPECT_EQ(textChanges, 0);

    pace->showNow();
    EXPECT_EQ(box->text(), QStringLiteral("2,5"));
    // QLineEdit::setText leaves the cursor at the end, here 3, so 0 means the showing moved it
    // back to the start.
    EXPECT_EQ(box->cursorPosition(), 0);
    EXPECT_EQ(textChanges, 1);

    // The same text again changes nothing.
    pace->setText(box, QStringLiteral("2,5"));
    pace->showNow();
    EXPECT_EQ(textChanges, 1);
}

TEST_F(PacedWindow, AClosedWindowTakesNoMoreTexts)
{
    pace->setFixedInterval(1h);
    pace->setText(box, QStringLiteral("1"));
    open = false;
    // The showing that finds the window closed drops the waiting text: the one after it, with the
    // window open again, has nothing to write.
    pace->showNow();
    open = true;
    pace->showNow();
    EXPECT_EQ(box->text(), QStringLiteral("Text17"));
}

TEST_F(PacedWindow, ChangedViewsRepaintAtTheShowingAndAtOnceWhenAsked)
{
    pace->setFixedInterval(1h);
    pace->showNow();
    QApplication::processEvents();
    viewPaints.paints = 0;
    surface->DrawLine(0, 0, 199, 99, qRgb(255, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(viewPaints.paints, 0);
    EXPECT_TRUE(view->hasUnshownChanges());

    pace->showNow();
    EXPECT_EQ(viewPaints.paints, 1); // before showNow returned
    EXPECT_FALSE(view->hasUnshownChanges());
    // Nothing new: nothing repainted.
    pace->showNow();
    QApplication::processEvents();
    EXPECT_EQ(viewPaints.paints, 1);
}

TEST_F(PacedWindow, TheFirstChangeIsShownAtTheNextTurnOfTheEventLoop)
{
    // No showing for longer than an interval: nothing to wait for.
    pace->setFixedInterval(1h);
    QApplication::processEvents();
    viewPaints.paints = 0;
    surface->DrawLine(0, 0, 199, 99, qRgb(255, 0, 0));
    pace->setText(box, QStringLiteral("1"));
    EXPECT_TRUE(pace->showingDue());
    // 20 ms against an interval of an hour: the showing comes from the event loop's next turn, not
    // from the interval running out.
    QTest::qWait(20);
    EXPECT_EQ(viewPaints.paints, 1);
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    // Everything shown: nothing waits, and the pace rests.
    EXPECT_FALSE(pace->showingDue());
}

TEST_F(PacedWindow, ShowingsComeOnceAnIntervalWhileTheDrawingGoesOn)
{
    pace->setFixedInterval(40ms);
    QApplication::processEvents();
    viewPaints.paints = 0;
    int writes = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 400) {
        surface->DrawPoint(writes % 200, 50, qRgb(0, 0, 250));
        // The texts count up from 1, so the number in the box at the end tells which write was
        // shown last.
        pace->setText(box, QString::number(++writes));
        QApplication::processEvents();
    }
    const double intervals = double(clock.elapsed()) / 40;
    // One showing at once and then one an interval: 400 ms at 40 ms allow at most 10 + 1 paints.
    EXPECT_LE(viewPaints.paints, int(intervals) + 1);
    EXPECT_GE(viewPaints.paints, 2);
    EXPECT_GT(writes, 10 * viewPaints.paints);
    // The box has shown some of the texts, never one it was not given.
    bool ok = false;
    const int shown = box->text().toInt(&ok);
    // The box starts with "Text17", which is no number, so ok also proves that a showing has
    // reached it.
    EXPECT_TRUE(ok && shown >= 1 && shown <= writes);
}

// Rounding up keeps the interval from being shorter than a refresh: 1000 / 60 = 16.67 gives 17,
// while 1000 / 50 = 20 stays 20. NaN compares false with everything, so it needs a case of its own
// beside the rates below 1.
TEST(ScreenPaceInterval, IsOneRefreshRoundedUpToWholeMilliseconds)
{
    const struct
    {
        double rate;
        long long ms;
    } cases[] = {
        {60, 17},  // 16.67 ms: never two showings within one refresh
        {50, 20},  // exactly 20 ms
        {144, 7},  // 6.94 ms
        {1, 1000}, // the slowest rate taken as it is
        {0.5, 17}, // below 1 Hz: as 60 Hz
        {0, 17},   {-75, 17}, {std::nan(""), 17},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenPace::intervalOf(c.rate).count(), c.ms) << c.rate;
}

TEST_F(PacedWindow, TheIntervalIsOneRefreshOfTheScreen)
{
    const double rate = window->screen()->refreshRate();
    // A rate below 1 Hz is taken as 60 Hz, and the bounds below would not hold for it.
    ASSERT_GE(rate, 1);
    const double ms = double(pace->interval().count());
    EXPECT_GE(ms, 1000 / rate);
    // Less than a whole millisecond is added by the rounding: at 60 Hz, 17 lies between 16.67 and
    // 17.67.
    EXPECT_LT(ms, 1000 / rate + 1);
}

TEST_F(PacedWindow, AViewRepaintsAsBeforeOnceItsPaceHasGone)
{
    pace->setFixedInterval(1h);
    // Destroying the pace must give the view back its own repainting; if it stayed held, the line
    // drawn below would bring no paint event.
    pace.reset();
    QApplication::processEvents();
    viewPaints.paints = 0;
    surface->DrawLine(0, 0, 199, 99, qRgb(255, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(viewPaints.paints, 1);
}

} // namespace
} // namespace ondix
