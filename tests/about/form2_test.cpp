/*
 * Checks the About window through the window set that shows, finds and closes it: geometry, focus
 * order, scrolling, editing and the ways to close it. The fixture opens the window before each
 * test and holds it in a QPointer, which turns null once the window is deleted, so a test can tell
 * a hidden window from a destroyed one. Controls are looked up by object name, which makes those
 * names part of what is tested. Pending deletes are flushed after closing, before a test expects
 * the objects to be gone.
 */
#include "tests/support/captions.h"
#include "tests/support/guiapp.h"
#include "ui/about/form2.h"
#include "ui/about/helptext.h"
#include "ui/common/windowset.h"

#include <QAccessible>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace ondix {
namespace {

// What the box should show: the help text with each CR LF as one line break.
QString shownHelpText()
{
    return buildHelpText().replace("\r\n", "\n");
}

// The About window as the main window keeps it, in a window set.
class AboutWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        w = show();
    }

    void TearDown() override
    {
        windows.closeAll();
        flushDeletes();
    }

    // For a window that is already open this returns the same object; after a close it returns a
    // new one, which the caller must store in w, since text() searches there.
    Form2* show() { return qobject_cast<Form2*>(windows.show(about)); }
    QPlainTextEdit* text() const { return w->findChild<QPlainTextEdit*>("Text1"); }

    WindowSet windows;
    // Declared after windows because its initializer registers the window's factory there.
    const WindowSet::Kind about = windows.add([] { return new Form2; });
    QPointer<Form2> w;
};

TEST_F(AboutWindow, WindowHasItsCaptionSizeAndPlace)
{
    EXPECT_EQ(w->objectName(), "Form2");
    EXPECT_EQ(w->windowTitle(), "About Ondix1");
    // 6345 x 4095 twips at 15 twips a pixel, opening at 210, 945.
    EXPECT_EQ(w->size(), QSize(423, 273));
    EXPECT_EQ(w->pos(), QPoint(14, 63));
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_FALSE(w->isModal());
}

TEST_F(AboutWindow, ControlsStandWhereTheLayoutPutsThem)
{
    struct Case
    {
        const char* name;
        QRect twips;
    };
    const Case cases[] = {
        {"Text1", {0, 0, 6315, 3375}},
        {"Label2", {0, 3390, 6255, 255}},
        {"Label1", {120, 3640, 4815, 415}},
        {"Command1", {5040, 3720, 1215, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* widget = w->findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget(), w.data());
        const QRect& t = c.twips;
        // Position and size are each rounded on their own, not derived from the far edges:
        // Label1's top is 3640 / 15 = 242.67, so 243, and its height 415 / 15 = 27.67, so 28.
        EXPECT_EQ(widget->geometry(), QRect(qRound(t.x() / 15.0), qRound(t.y() / 15.0),
                                            qRound(t.width() / 15.0), qRound(t.height() / 15.0)));
    }
    EXPECT_EQ(w->findChild<QPushButton*>("Command1")->text(), "&Закрыть");
    const QString terms = w->findChild<QLabel*>("Label2")->text();
    EXPECT_FALSE(terms.isEmpty());
    EXPECT_FALSE(terms.contains(u'\n'));
    EXPECT_FALSE(w->findChild<QLabel*>("Label1")->text().isEmpty());
}

TEST_F(AboutWindow, EveryCaptionFitsItsControl)
{
    EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList());
}

TEST_F(AboutWindow, BoxShowsTheHelpTextFromItsStart)
{
    QPlainTextEdit* box = text();
    EXPECT_EQ(box->toPlainText(), shownHelpText());
    // One paragraph of the box per line of the text.
    EXPECT_EQ(box->blockCount(), buildHelpText().count("\r\n") + 1);
    EXPECT_EQ(box->textCursor().position(), 0);
    EXPECT_EQ(box->verticalScrollBar()->value(), 0);
    EXPECT_FALSE(box->isReadOnly());
    EXPECT_EQ(w->focusWidget(), box);
    QWidget* next = box->nextInFocusChain();
    // The focus chain also passes through widgets that Tab skips, so the walk goes on to the next
    // one that accepts Tab focus.
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    EXPECT_EQ(next, w->findChild<QPushButton*>("Command1"));
}

TEST_F(AboutWindow, TabLeavesTheBoxForTheButton)
{
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    ASSERT_EQ(QApplication::focusWidget(), text());
    const QString before = text()->toPlainText();
    // A plain text edit can take Tab as a character, so the test checks both that the focus moved
    // and that the text did not change.
    QTest::keyClick(text(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("Command1"));
    EXPECT_EQ(text()->toPlainText(), before);
}

TEST_F(AboutWindow, LongLinesWrapAndOnlyTheVerticalBarScrolls)
{
    QPlainTextEdit* box = text();
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Pending events are handled first, so that the scroll bar ranges read below come from a
    // finished layout.
    QCoreApplication::processEvents();
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    // The text is longer than the box; the bar reaches the greeting.
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    // A point 4 pixels inside the viewport's corner. With the bar at its maximum the last
    // paragraph must lie there, and the first must have left the top.
    const QPoint bottomLeft(4, box->viewport()->height() - 4);
    EXPECT_EQ(box->cursorForPosition(bottomLeft).blockNumber(), box->blockCount() - 1);
    EXPECT_NE(box->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
    // The first paragraph needs several lines of the box.
    EXPECT_GT(box->document()->firstBlock().layout()->lineCount(), 1);
}

TEST_F(AboutWindow, CloseButtonClosesAndReopeningShowsTheTextOnce)
{
    // The edit makes the old text differ from the help text, so the comparison after reopening
    // would fail if the old contents came back.
    text()->appendPlainText("правка пользователя");
    QPointer<QPlainTextEdit> oldBox = text();
    QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // The set gives up the window on closing, before the deletes are flushed; the null pointers
    // below then show that the window and its box were destroyed, not just hidden.
    EXPECT_EQ(windows.window(about), nullptr);
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(oldBox.isNull());

    w = show();
    EXPECT_EQ(text()->toPlainText(), shownHelpText());
}

TEST_F(AboutWindow, ShowingAnOpenWindowBuildsNothingNew)
{
    text()->appendPlainText("правка");
    const QString edited = text()->toPlainText();
    // The same pointer and the surviving edit together show that a second call neither rebuilds
    // the window nor refills the box.
    EXPECT_EQ(show(), w.data());
    EXPECT_EQ(text()->toPlainText(), edited);
    EXPECT_EQ(QApplication::topLevelWidgets().count(w.data()), 1);
}

TEST_F(AboutWindow, EscapeClosesAndTheTextIsNamed)
{
    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(w->findChild<QPlainTextEdit*>("Text1"));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->text(QAccessible::Name), "Справка");
    EXPECT_FALSE(face->text(QAccessible::Description).isEmpty());
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(AboutWindow, EnterOnTheButtonCloses)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* close = w->findChild<QPushButton*>("Command1");
    // The text box has the focus when the window opens, so the button must be given it before
    // Return is sent.
    close->setFocus();
    QTest::keyClick(close, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
}

} // namespace
} // namespace ondix
