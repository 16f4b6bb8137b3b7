/*
 * Checks that a WindowSet keeps at most one open window of a kind, made on demand by the function
 * given to add. The Kind that add returns is the handle for show, window and close. Closing takes
 * a window out of the set at once but deletes it later, so the tests call flushDeletes to run the
 * pending deletions and watch the windows through QPointer, which turns null on deletion. The
 * windows log their names as they close, which shows the order.
 */
#include "tests/support/guiapp.h"
#include "ui/common/windowset.h"

#include <QCloseEvent>
#include <QPointer>
#include <gtest/gtest.h>

namespace ondix {
namespace {

// A window that writes its name into a shared log when it closes, and can
// refuse to close.
class LoggingWindow : public QWidget
{
public:
    // The log is kept by reference and must outlive the window.
    LoggingWindow(QString name, QStringList& log) : name_(std::move(name)), log_(log)
    {
        setObjectName(name_);
    }
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        if (refuse) {
            // An ignored close event leaves the widget open, and nothing is logged, so the log
            // holds accepted closes only.
            event->ignore();
            return;
        }
        log_ << name_;
        event->accept();
    }

private:
    QString name_;
    QStringList& log_;
};

class Windows : public ::testing::Test
{
protected:
    void SetUp() override { guiApp(); }
    void TearDown() override { flushDeletes(); }

    WindowSet::Kind addKind(const QString& name)
    {
        // The name is captured by value because the function runs at a later show, after addKind
        // has returned.
        return set.add([this, name] {
            ++made[name];
            return new LoggingWindow(name, closed);
        });
    }

    // The log and the counts stand before the set, so they are destroyed after it and outlive the
    // windows it still holds.
    QStringList closed;
    QHash<QString, int> made;
    WindowSet set;
};

TEST_F(Windows, ShowMakesOneModelessWindowOfAKindAndBringsItBack)
{
    const WindowSet::Kind first = addKind("First");
    const WindowSet::Kind second = addKind("Second");
    EXPECT_EQ(set.window(first), nullptr);
    EXPECT_EQ(set.openCount(), 0);
    set.close(first); // nothing to close

    QWidget* w = set.show(first);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->isWindow());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(set.show(first), w);
    EXPECT_EQ(set.window(first), w);
    EXPECT_EQ(set.window<LoggingWindow>(first), w);
    EXPECT_EQ(set.window(second), nullptr);
    EXPECT_EQ(made["First"], 1);
    EXPECT_EQ(set.openCount(), 1);

    // A minimised window is open still; showing it restores it.
    w->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(set.show(first), w);
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);

    set.show(second);
    EXPECT_EQ(set.openCount(), 2);
}

TEST_F(Windows, AClosedWindowIsGoneAndShowingAgainMakesANewOne)
{
    const WindowSet::Kind kind = addKind("First");
    QPointer<QWidget> w = set.show(kind);
    w->close();
    // Closed at once, deleted once the event loop runs.
    EXPECT_EQ(set.window(kind), nullptr);
    EXPECT_EQ(set.openCount(), 0);
    EXPECT_FALSE(w.isNull());
    flushDeletes();
    EXPECT_TRUE(w.isNull());

    QWidget* again = set.show(kind);
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(made["First"], 2);

    // Shown again before the closed one was deleted: a new one all the same,
    // and the old one still goes.
    QPointer<QWidget> closing = again;
    again->close();
    QWidget* third = set.show(kind);
    // The closed window still exists here, so the new one cannot have been given its address and
    // the comparison is sound.
    EXPECT_NE(third, closing.data());
    flushDeletes();
    EXPECT_TRUE(closing.isNull());
    EXPECT_EQ(set.window(kind), third);
}

TEST_F(Windows, CloseAllClosesTheOpenOnesInTheOrderTheirKindsJoined)
{
    const WindowSet::Kind first = addKind("First");
    const WindowSet::Kind second = addKind("Second");
    const WindowSet::Kind third = addKind("Third");
    set.show(third);
    set.show(first);
    set.show(second);
    // Closed and shown again, the second kind is now the window opened last; neither the order of
    // opening nor that of first showing matches the order expected below.
    set.close(second);
    set.show(second);
    // Drops the "Second" logged by the single close above.
    closed.clear();

    set.closeAll();
    EXPECT_EQ(closed, (QStringList{"First", "Second", "Third"}));
    EXPECT_EQ(set.openCount(), 0);

    // A window that refuses to close stays open and counted.
    set.show(first);
    set.window<LoggingWindow>(first)->refuse = true;
    set.show(third);
    // The first kind's refusal does not stop the round: the third, which comes after it, is closed
    // all the same.
    set.closeAll();
    EXPECT_EQ(set.openCount(), 1);
    EXPECT_NE(set.window(first), nullptr);
    EXPECT_EQ(set.window(third), nullptr);
    set.window<LoggingWindow>(first)->refuse = false;
}

TEST_F(Windows, TheSetDeletesTheWindowsLeftWhenItEnds)
{
    QPointer<QWidget> open, closing;
    {
        WindowSet windows;
        const WindowSet::Kind a = windows.add([this] { return new LoggingWindow("A", closed); });
        const WindowSet::Kind b = windows.add([this] { return new LoggingWindow("B", closed); });
        open = windows.show(a);
        closing = windows.show(b);
        // One window is left open and one closed with its deletion pending. Both must be gone when
        // the block ends, with no flushDeletes in between, so the set itself has to delete them.
        closing->close();
    }
    EXPECT_TRUE(open.isNull());
    EXPECT_TRUE(closing.isNull());
}

} // namespace
} // namespace ondix
