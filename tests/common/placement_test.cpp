#include "tests/support/guiapp.h"
#include "ui/common/placement.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace ondix {
namespace {

// The main window's frame at the top-left of a screen, 800 x 640 (its right
// edge at x = 803), with its commands in its lower right part.
const QRect mainFrame(4, 10, 800, 640);
const QRect commands(630, 380, 170, 260);
const QSize calculatorFrame(360, 340);

TEST(Placement, BesideTheMainWindowWhereThereIsRoom)
{
    struct Case
    {
        const char* what;
        QRect screen;
        QList<QRect> taken;
        QPoint expected;
    };
    const Case cases[] = {
        {"to the right, at its top", {0, 0, 1920, 1080}, {}, {804, 10}},
        {"to the right, below the window there",
         {0, 0, 1920, 1080},
         {{804, 10, 300, 300}},
         {804, 310}},
        {"below when neither side has room", {0, 0, 1000, 1080}, {}, {4, 650}},
        {"below, right of the window there", {0, 0, 1000, 1080}, {{4, 650, 300, 340}}, {304, 650}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeBeside(calculatorFrame, mainFrame, commands, c.taken, c.screen, {441, 63}),
                  c.expected);
    }
    // The main window at the right of the screen: the left side has room.
    const QRect right(1100, 10, 800, 640);
    EXPECT_EQ(placeBeside(calculatorFrame, right, commands.translated(1096, 0), {},
                          {0, 0, 1920, 1080}, {441, 63}),
              QPoint(1100 - 360, 10));
}

TEST(Placement, OverTheMainWindowClearOfItsCommandsWithoutRoom)
{
    const QRect screen(0, 0, 900, 700);
    const QPoint p = placeBeside(calculatorFrame, mainFrame, commands, {}, screen, {441, 63});
    const QRect placed(p, calculatorFrame);
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_FALSE(placed.intersects(commands));
    EXPECT_EQ(p, QPoint(4, 10)); // the first corner that is clear

    // A second window keeps clear of the first as well.
    const QPoint q = placeBeside(QSize(420, 300), mainFrame, commands, {placed}, screen, {14, 63});
    const QRect second(q, QSize(420, 300));
    EXPECT_TRUE(screen.contains(second));
    EXPECT_FALSE(second.intersects(commands));
    EXPECT_FALSE(second.intersects(placed));
}

TEST(Placement, OverTheMainWindowAtItsBottomWhenItsTopIsToBeKeptClear)
{
    // The part to keep clear across the main window's top: the window goes
    // down to the main window's bottom edge, 650 - 300.
    const QRect top(0, 10, 804, 300);
    EXPECT_EQ(placeBeside(QSize(360, 300), mainFrame, top, {}, {0, 0, 900, 700}, {441, 63}),
              QPoint(4, 350));
}

TEST(Placement, OverTheMainWindowAtItsRightWhenItsLeftIsToBeKeptClear)
{
    // The part to keep clear down the main window's left side: the window
    // goes to the main window's right edge, 804 - 360.
    const QRect left(4, 10, 300, 640);
    EXPECT_EQ(placeBeside(calculatorFrame, mainFrame, left, {}, {0, 0, 900, 700}, {441, 63}),
              QPoint(444, 10));
}

TEST(Placement, AWindowLargerThanAnyPlaceStaysOnTheScreen)
{
    const QRect screen(0, 0, 640, 480);
    // As wide as the screen: no corner of the main window leaves it on the
    // screen, so it goes where it would open, moved onto the screen.
    EXPECT_EQ(placeBeside(QSize(640, 470), mainFrame, commands, {}, screen, {441, 63}),
              QPoint(0, 10));
    EXPECT_EQ(placeBeside(QSize(640, 470), mainFrame, commands, {}, screen, {-50, -20}),
              QPoint(0, 0));
}

// A main window with a menu bar, a status line and a client area of 400 x 300
// pixels, fitted and placing by a placement of its own.
class PlacedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.menuBar()->addMenu(QStringLiteral("Файл"));
        window.statusBar()->showMessage(QStringLiteral("готово"));
        chrome = window.menuBar()->sizeHint().height() + window.statusBar()->sizeHint().height();
    }
    QSize whole() const { return {400, 300 + chrome}; }

    QApplication& app = guiApp();
    QMainWindow window;
    WindowPlacement placement{window, QSize(400, 300)};
    int chrome = 0;
};

TEST_F(PlacedWindow, TheWholeWindowWhenItFitsElseAsMuchAsFitsWithinTheArea)
{
    window.move(50, 60);
    placement.fitTo(QRect(0, 0, 1920, 1080));
    EXPECT_EQ(window.size(), whole());
    EXPECT_EQ(window.minimumSize(), whole());
    EXPECT_EQ(window.maximumSize(), whole());
    EXPECT_EQ(window.pos(), QPoint(50, 60));

    // 100 pixels too narrow and 20 too low: the window takes the area, which
    // it may grow back to the whole, and moves into it.
    const QRect small(10, 20, 300, 280 + chrome);
    placement.fitTo(small);
    EXPECT_EQ(window.size(), QSize(300, 280 + chrome));
    EXPECT_EQ(window.minimumSize(), QSize(160, chrome + 80));
    EXPECT_EQ(window.maximumSize(), whole());
    EXPECT_EQ(window.pos(), QPoint(10, 20));

    // Past the area's bottom right corner: moved back so that all of it is in.
    window.move(900, 900);
    placement.fitTo(QRect(0, 0, 1024, 768));
    EXPECT_EQ(window.size(), whole());
    EXPECT_EQ(window.geometry().bottomRight(), QPoint(1023, 767));
}

TEST_F(PlacedWindow, OtherWindowsOpenBesideItWithinTheAreaItWasFittedTo)
{
    window.move(0, 0);
    placement.fitUnbounded();
    QWidget other, another;
    other.resize(200, 100);
    another.resize(200, 100);
    // No area yet: to its right, however far that is.
    EXPECT_EQ(placement.placed(&other, {}, {})->pos(), QPoint(400, 0));
    // Beside the other one open there.
    EXPECT_EQ(placement.placed(&another, {}, {&other})->pos(), QPoint(400, 100));
    // Itself among the others takes no place.
    EXPECT_EQ(placement.placed(&other, {}, {&other})->pos(), QPoint(400, 0));

    // An area with room below it only.
    placement.fitTo(QRect(0, 0, 500, 1000));
    EXPECT_EQ(placement.placed(&other, {}, {})->pos(), QPoint(0, whole().height()));
}

} // namespace
} // namespace ondix
