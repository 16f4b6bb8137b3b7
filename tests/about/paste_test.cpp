/*
 * Checks what pasting does to the multi-line text box, first on the box alone and then in the open
 * About window. The box takes data just when it holds a non-empty text, and its static check, its
 * acceptance check and the insertion itself must agree on that. The window tests send real key and
 * mouse events with the clipboard cleared, without formats or holding text, and compare the box
 * with the text it had at the start.
 */
#include "tests/support/guiapp.h"
#include "ui/about/form2.h"
#include "ui/common/multilinetextbox.h"

#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace ondix {
namespace {

// The box's paste checks, reachable from a test.
class OpenTextBox : public MultiLineTextBox
{
public:
    using MultiLineTextBox::canInsertFromMimeData;
    using MultiLineTextBox::insertFromMimeData;
};

TEST(MultiLineTextBoxPaste, TakesOnlyDataThatHoldsText)
{
    guiApp();
    struct Case
    {
        const char* what;
        // The lambdas in the table capture nothing, so they convert to this plain function
        // pointer.
        void (*fill)(QMimeData&);
        bool takes;
    };
    const Case cases[] = {
        {"no format at all", [](QMimeData&) {}, false},
        {"an empty text", [](QMimeData& m) { m.setText(""); }, false},
        {"markup only", [](QMimeData& m) { m.setHtml("<b>x</b>"); }, false},
        {"bytes of another kind", [](QMimeData& m) { m.setData("image/png", "\x89PNG"); }, false},
        {"a text", [](QMimeData& m) { m.setText("вставка"); }, true},
        {"a text beside other data",
         [](QMimeData& m) {
             m.setData("image/png", "\x89PNG");
             m.setText("x");
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenTextBox box;
        box.setPlainText("abc");
        QMimeData data;
        c.fill(data);
        EXPECT_EQ(MultiLineTextBox::holdsText(&data), c.takes);
        EXPECT_EQ(box.canInsertFromMimeData(&data), c.takes);
        box.insertFromMimeData(&data);
        // setPlainText leaves the cursor at the start, so accepted text lands in front: "вставка"
        // gives "вставкаabc". Refused data must leave "abc" untouched.
        EXPECT_EQ(box.toPlainText(), c.takes ? data.text() + "abc" : QString("abc"));
    }
    OpenTextBox box;
    EXPECT_FALSE(MultiLineTextBox::holdsText(nullptr));
    EXPECT_FALSE(box.canInsertFromMimeData(nullptr));
    box.insertFromMimeData(nullptr);
    EXPECT_TRUE(box.toPlainText().isEmpty());
}

// The About window open with its help text focused, as the user finds it.
class AboutPaste : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        window = new Form2;
        window->show();
        window->activateWindow();
        // A failed assertion here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        box = window->findChild<QPlainTextEdit*>("Text1");
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), box);
        before = box->toPlainText();
    }
    void TearDown() override
    {
        // The clipboard outlives the window, so it is emptied to keep one test's text from
        // reaching the next.
        QGuiApplication::clipboard()->clear();
        // The fixture owns the window; box is its child and dangles after this.
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every way the user pastes from the keyboard.
    void pasteAllWays()
    {
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        // On X11 a middle click pastes the primary selection, which is separate from the clipboard
        // that these tests fill.
        QTest::mouseClick(box->viewport(), Qt::MiddleButton, {}, QPoint(20, 20));
    }

    QPointer<Form2> window;
    QPlainTextEdit* box = nullptr;
    QString before;
};

TEST_F(AboutPaste, AnEmptyClipboardPastesNothing)
{
    // A cleared clipboard; then clipboard data without any format, which is
    // what the X11 clipboard hands over when nothing was copied.
    QGuiApplication::clipboard()->clear();
    pasteAllWays();
    EXPECT_EQ(box->toPlainText(), before);
    // The clipboard takes ownership of the new object.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    pasteAllWays();
    EXPECT_EQ(box->toPlainText(), before);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(AboutPaste, CopiedTextIsPastedAtTheCursor)
{
    QGuiApplication::clipboard()->setText("вставка");
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->toPlainText(), "вставка" + before);
    QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
    // The first paste leaves the cursor behind its text, so the second goes between that text and
    // the help text.
    EXPECT_EQ(box->toPlainText(), "вставкавставка" + before);
}

} // namespace
} // namespace ondix
