/*
 * Drives the calculator window with mouse clicks and key presses, then checks its boxes, the
 * message boxes it raises and the numbers left in the state. The fixture opens the form through a
 * window set and hands it a state the test owns, so a test can read or spoil that state behind the
 * window's back. Command1 stores the typed points in the state and Command2 computes from the
 * stored points, not from the coordinate boxes. A test that expects figures for the typed source
 * therefore presses Command1 first. A retarded press also moves the stored source, which changes
 * what later presses give.
 */
#include "engine/numbertext.h"
#include "tests/support/captions.h"
#include "tests/support/guiapp.h"
#include "tests/support/modalanswerer.h"
#include "ui/calculator/form3.h"
#include "ui/common/windowset.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace ondix {
namespace {

using ondixtest::ModalAnswerer;

// The calculator as the main window keeps it: one window at a time in a
// window set, over a state that outlives it.
class CalculatorWindow : public ::testing::Test
{
protected:
    // The application object has to exist before a widget is built, so guiApp() precedes show().
    void SetUp() override
    {
        guiApp();
        w = show();
    }

    // The form works on this fixture's state, so it is closed and its pending deletion carried out
    // here, while the state still exists.
    void TearDown() override
    {
        windows.closeAll();
        flushDeletes();
    }

    // Builds a form if none is open and otherwise returns the open one. The cast gives null if the
    // set hands back another type.
    Form3* show() { return qobject_cast<Form3*>(windows.show(calculator)); }
    QLineEdit* box(const char* name) const { return w->findChild<QLineEdit*>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    // For boxes that hold a number: the result boxes hold their own names, such as "Text13", until
    // Command2 first succeeds.
    double shown(const char* name) const { return readNumber(text(name)).value(); }
    template <class T> T* control(const char* name) const { return w->findChild<T*>(name); }
    // Looks the control up as QAbstractButton, so one helper serves both push buttons and radio
    // buttons. The click lands in the middle of the widget.
    void click(const char* name)
    {
        QTest::mouseClick(control<QAbstractButton>(name), Qt::LeftButton);
    }

    // Declared before the window set and so destroyed after it. The form changes this very object,
    // which lets tests compare it with what the boxes show.
    CalculatorState state;
    WindowSet windows;
    // Must follow `windows`, which its initializer uses. The lambda runs when a window has to be
    // built, not here, so each reopening gets a new Form3 over the same state.
    const WindowSet::Kind calculator = windows.add([this] { return new Form3(state); });
    // Answers the modal message boxes, which would otherwise hold up the click that raised them,
    // and keeps a record of each in `boxes`.
    ModalAnswerer answerer;
    // Becomes null by itself once the form is destroyed, which the closing test relies on.
    QPointer<Form3> w;
};

TEST_F(CalculatorWindow, WindowHasItsCaptionSizeAndPlace)
{
    EXPECT_EQ(w->objectName(), "Form3");
    EXPECT_EQ(w->windowTitle(), "Калькулятор Ondix1 ");
    // 4845 x 4755 twips at 15 twips a pixel, widened to 5325 for tau's box;
    // opening at 6615, 945.
    EXPECT_EQ(w->size(), QSize(355, 317));
    EXPECT_EQ(w->pos(), QPoint(441, 63));
    EXPECT_FALSE(w->windowIcon().isNull());
    EXPECT_TRUE(w->isWindow());
    EXPECT_FALSE(w->isModal());
}

TEST_F(CalculatorWindow, ControlsStandWhereTheLayoutPutsThem)
{
    struct Case
    {
        const char* name;
        const char* parent;
        // Relative to the named parent, so the options in a frame count from that frame's corner,
        // not from the window's.
        QRect twips;
    };
    const Case cases[] = {
        {"Frame1", "Form3", {120, 90, 2535, 495}},
        {"Option1", "Frame1", {120, 240, 1215, 195}},
        {"Option2", "Frame1", {1320, 240, 1095, 195}},
        {"Frame2", "Form3", {2760, 90, 2055, 495}}, // to the boxes' right edge
        {"Option3", "Frame2", {120, 240, 975, 195}},
        {"Option4", "Frame2", {1080, 240, 960, 195}}, // widened to fit its caption
        {"Label1", "Form3", {120, 720, 495, 255}},
        {"Text1", "Form3", {600, 720, 1695, 285}},
        {"Label2", "Form3", {120, 1080, 495, 375}},
        {"Text6", "Form3", {960, 2520, 1455, 285}}, // widened for 15 digits
        {"Label9", "Form3", {2520, 720, 855, 255}},
        {"Text8", "Form3", {3240, 660, 1575, 285}},
        {"Label7", "Form3", {2520, 1965, 615, 255}}, // 1960 twips: 130.7 px, rounded
        {"Text7", "Form3", {3240, 1920, 1575, 285}},
        {"Text13", "Form3", {3240, 2520, 1575, 285}},
        {"Command1", "Form3", {120, 2880, 2055, 255}},
        {"Command2", "Form3", {2280, 2880, 2535, 255}},
        {"Label14", "Form3", {120, 3240, 4815, 855}},
        {"Label15", "Form3", {0, 4080, 495, 255}},
        {"Text14", "Form3", {480, 4080, 1815, 285}},
        {"Text15", "Form3", {3360, 4080, 1455, 285}},
        {"Label17", "Form3", {0, 4440, 3855, 255}},
        {"Text16", "Form3", {3840, 4440, 1455, 285}}, // widened for 15 digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* widget = control<QWidget>(c.name);
        // Ends the test here if the name is not found, before the pointer is used below.
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), c.parent);
        const QRect& t = c.twips;
        // The figures in the table are multiples of 15, so the integer division loses nothing:
        // Text16 at 3840, 4440 sized 1455 x 285 becomes 256, 296 sized 97 x 19.
        EXPECT_EQ(widget->geometry(),
                  QRect(t.x() / 15, t.y() / 15, t.width() / 15, t.height() / 15));
    }
}

TEST_F(CalculatorWindow, OpensWithTheInitialTextsAndSelections)
{
    const std::pair<const char*, const char*> texts[] = {
        {"Text1", "50"},      {"Text2", "0"},       {"Text3", "86,60254"}, {"Text4", "50"},
        {"Text5", "61,966"},  {"Text6", "53,794"},  {"Text7", "20"},       {"Text8", "10"},
        {"Text9", "0"},       {"Text10", "6"},      {"Text11", "0"},       {"Text12", "0,2"},
        {"Text13", "Text13"}, {"Text14", "Text14"}, {"Text15", "Text15"},  {"Text16", "Text16"},
    };
    for (const auto& [name, initial] : texts) {
        SCOPED_TRACE(name);
        ASSERT_NE(box(name), nullptr);
        EXPECT_EQ(text(name), initial);
        // Holds for the four result boxes too: they can be typed into like the inputs.
        EXPECT_FALSE(box(name)->isReadOnly());
    }
    // Radio buttons exclude each other among siblings of one parent. The two frames thus keep
    // separate choices, and one option in each is checked.
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option3")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("Option4")->isChecked());
    EXPECT_EQ(control<QGroupBox>("Frame1")->title(), "Координаты приемника ");
    EXPECT_EQ(control<QGroupBox>("Frame2")->title(), "Формула для расчета");
    EXPECT_EQ(control<QRadioButton>("Option4")->text(), "Кварен");
    // '&' marks the mnemonic.
    EXPECT_EQ(control<QPushButton>("Command1")->text(), "&Задать координаты");
    EXPECT_EQ(control<QPushButton>("Command2")->text(), "&Рассчитать частоту приема");
    EXPECT_EQ(control<QLabel>("Label17")->text(), " при времени движения сигнала до приемника,  с");
    EXPECT_TRUE(control<QLabel>("Label14")->wordWrap());
    EXPECT_TRUE(control<QLabel>("Label14")->text().startsWith("координаты источника"));
}

TEST_F(CalculatorWindow, EveryCaptionAndNumberShowsWhole)
{
    // An empty list means nothing is cut off. The check is repeated after the presses because each
    // one writes new, longer texts.
    EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList());
    // The results of the usual presses have 15 digits: 61,9656835228306 in
    // R, 0,261096635055608 in v1, 4,99999997109794 in tau and so on.
    click("Command1");
    EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList());
    click("Command2");
    EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList());
    // 15 digits and the decimal comma, as in 4,99999997109794.
    EXPECT_EQ(text("Text16").size(), 16);
    // The second retarded press starts from the moved source and so gives new digits. The polar
    // press after it fills Text3 and Text4, which the Cartesian one leaves alone.
    click("Command2");
    click("Option2");
    click("Command1");
    EXPECT_EQ(ondixtest::clippedCaptions(*w), QStringList());
    // No message box appeared, so the presses above did succeed and the widths were checked
    // against real results.
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(CalculatorWindow, TheNoteFitsItsHeight)
{
    // The note wraps into the height it has; at the window's own font size it
    // would need more.
    auto* note = control<QLabel>("Label14");
    // heightForWidth() gives the height the wrapped text needs at the label's present width.
    EXPECT_LE(note->heightForWidth(note->width()), note->height());
    QLabel larger(note->text());
    larger.setWordWrap(true);
    // Same text and width, but in the window's font: this shows that the note depends on a smaller
    // font of its own to fit.
    larger.setFont(w->font());
    EXPECT_GT(larger.heightForWidth(note->width()), note->height());
}

TEST_F(CalculatorWindow, TabGoesThroughCoordinatesCommandsVelocitiesResultsAndFormula)
{
    const QStringList expected = {
        "Option1", "Option2",  "Text1",    "Text2",  "Text3",   "Text4",   "Text5",  "Text6",
        "Text7",   "Command1", "Command2", "Text8",  "Text9",   "Text10",  "Text11", "Text12",
        "Text13",  "Text14",   "Text15",   "Text16", "Option3", "Option4",
    };
    EXPECT_EQ(w->focusWidget(), control<QWidget>("Option1"));
    QStringList order;
    QWidget* next = control<QWidget>("Option1");
    for (qsizetype i = 0; i < expected.size(); ++i) {
        order << next->objectName();
        // The focus chain is a ring that also holds labels, frames and the window itself. Those
        // without tab focus are skipped, and so is the window, leaving the stops Tab can reach.
        do
            next = next->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus) || next == w);
    }
    EXPECT_EQ(order, expected);
}

TEST_F(CalculatorWindow, Command1ConvertsInTheSelectedForm)
{
    click("Command1");
    // From the source (50, 0) to the receiver (86.60254, 50) is 36.60254 across and 50 up: the
    // root of the summed squares is 61.9657, and the angle is 53.794 degrees.
    EXPECT_NEAR(shown("Text5"), 61.9657, 5e-5);
    EXPECT_NEAR(shown("Text6"), 53.794, 5e-4);
    EXPECT_EQ(text("Text3"), "86,60254");

    // Choosing the other form writes nothing until the next press.
    const QString cartesianR = text("Text5");
    click("Option2");
    ASSERT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_EQ(text("Text5"), cartesianR);
    EXPECT_EQ(text("Text3"), "86,60254");

    // Replaces the 15-digit pair from the first press with the rounded one. The result then
    // differs slightly from the typed receiver, 86.6027 against 86.60254, which proves that Text3
    // was rewritten.
    box("Text5")->setText("61,966");
    box("Text6")->setText("53,794");
    click("Command1");
    EXPECT_NEAR(shown("Text3"), 86.6027, 5e-5);
    EXPECT_NEAR(shown("Text4"), 50.0003, 5e-5);
    EXPECT_EQ(text("Text5"), "61,966");
    EXPECT_EQ(text("Text1"), "50");
    EXPECT_EQ(text("Text2"), "0");
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(CalculatorWindow, Command2ComputesByTheSelectedFormula)
{
    click("Command1");
    click("Command2"); // Option4, the retarded-angle formula, is selected at start
    // The source is moved back to the origin, 100 from the receiver at 30 degrees: 0.2 * (1 - cos
    // 30° * 6/20) / (1 - cos 30° * 10/20) = 0.261097.
    EXPECT_NEAR(shown("Text13"), 0.261097, 5e-7);
    EXPECT_NEAR(shown("Text14"), 100, 1e-5);
    EXPECT_NEAR(shown("Text15"), 30, 1e-5);
    EXPECT_NEAR(shown("Text16"), 5, 1e-6);
    // The boxes still show the typed source; the state holds the moved one.
    EXPECT_EQ(text("Text1"), "50");
    EXPECT_NEAR(state.X2.value(), 0, 1e-5);

    // Choosing a formula computes nothing: the old travel time stays until Command2 is pressed.
    click("Option3");
    EXPECT_NEAR(shown("Text16"), 5, 1e-6);
    click("Command2");
    // The Lorentz formula now starts from the moved source, hence the same frequency as before.
    // From the typed source it would be 0.233531.
    EXPECT_NEAR(shown("Text13"), 0.261097, 5e-7);
    EXPECT_EQ(text("Text16"), "0");
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(CalculatorWindow, TypedInputIsReadInTheUserLocale)
{
    // Without this press both stored points would be the origin, and the figure expected below
    // would not come out.
    click("Command1");
    box("Text12")->clear();
    QTest::keyClicks(box("Text12"), "0,4");
    click("Option3");
    click("Command2");
    // v1 is proportional to v0: twice the Lorentz figure 0.233531.
    EXPECT_NEAR(shown("Text13"), 2 * 0.233531, 1e-6);
}

TEST_F(CalculatorWindow, FailuresShowTheirMessageAndKeepTheResults)
{
    click("Command1");
    click("Command2");
    const QStringList results = {text("Text13"), text("Text14"), text("Text15"), text("Text16")};
    auto resultsNow = [this] {
        return QStringList{text("Text13"), text("Text14"), text("Text15"), text("Text16")};
    };

    // An empty box counts as bad input, not as zero. Each text is put back after its press, so the
    // next failure has a single cause.
    box("Text7")->setText("");
    click("Command2");
    box("Text7")->setText("20");
    box("Text8")->setText("20"); // a = 0
    click("Command2");
    box("Text8")->setText("10");
    // Alfa is a result in the Cartesian form, yet the press reads it all the same and fails on it.
    box("Text6")->setText("x");
    const QString shownR = text("Text5");
    click("Command1");

    // Has to stop the test on a wrong count, since the lines below index the list.
    ASSERT_EQ(answerer.boxes.size(), 3);
    EXPECT_EQ(answerer.boxes[0].text, "Введите правильно данные");
    EXPECT_EQ(answerer.boxes[1].text, "Ошибка решения");
    EXPECT_EQ(answerer.boxes[2].text, "Введите правильно данные");
    for (const ModalAnswerer::Box& m : answerer.boxes) {
        EXPECT_EQ(m.title, "Ondix1");
        EXPECT_EQ(m.icon, QMessageBox::NoIcon);
        EXPECT_EQ(m.buttons, QMessageBox::Ok);
    }
    EXPECT_EQ(resultsNow(), results);
    EXPECT_EQ(text("Text5"), shownR);
}

TEST_F(CalculatorWindow, ClosingKeepsTheStateAndReopeningStartsAfresh)
{
    click("Command1");
    click("Command2");
    ASSERT_NEAR(state.X2.value(), 0, 1e-5);
    box("Text1")->setText("77");
    click("Option3");
    state.Pi = 0; // shows whether Load runs again

    // Watches a child widget, to show that the boxes are destroyed along with their form.
    QPointer<QLineEdit> oldBox = box("Text1");
    w->close();
    // The set forgets the window as soon as it closes, before the pending deletion is carried out.
    EXPECT_EQ(windows.window(calculator), nullptr);
    flushDeletes();
    EXPECT_TRUE(oldBox.isNull());
    EXPECT_TRUE(w.isNull());

    w = show();
    EXPECT_EQ(state.Pi.value(), 3.14159265359);
    EXPECT_EQ(text("Text1"), "50");
    EXPECT_EQ(text("Text13"), "Text13");
    EXPECT_TRUE(control<QRadioButton>("Option4")->isChecked());
    // Load sets Pi again but leaves the positions alone, so the source is still at about 0
    // although Text1 shows 50.
    EXPECT_NEAR(state.X2.value(), 0, 1e-5);

    // Without a new SetCoordinates the stored, moved source is used.
    click("Option3");
    click("Command2");
    EXPECT_NEAR(shown("Text13"), 0.261097, 5e-7);
    EXPECT_NEAR(shown("Text15"), 30, 1e-5);
}

TEST_F(CalculatorWindow, ShowingAnOpenWindowBringsTheSameOne)
{
    box("Text1")->setText("77");
    state.Pi = 0;
    // The same pointer, the typed 77 and the spoiled Pi together show that the form was neither
    // rebuilt nor loaded again.
    EXPECT_EQ(show(), w.data());
    EXPECT_EQ(text("Text1"), "77");
    EXPECT_EQ(state.Pi.value(), 0); // no second Load
    EXPECT_EQ(windows.window(calculator), w.data());
    EXPECT_EQ(windows.openCount(), 1);

    windows.close(calculator);
    EXPECT_EQ(windows.window(calculator), nullptr);
    EXPECT_EQ(windows.openCount(), 0);
    windows.close(calculator); // closing a closed calculator does nothing
    Form3* again = show();
    EXPECT_NE(again, nullptr);
    // The closed form either still awaits deletion at its own address or is gone and `w` is null.
    // A new form equals neither.
    EXPECT_NE(again, w.data());
    EXPECT_EQ(QApplication::topLevelWidgets().count(again), 1);
    EXPECT_FALSE(again->isModal());
    EXPECT_EQ(again->parentWidget(), nullptr);
}

TEST_F(CalculatorWindow, AFailedReadFocusesTheBoxWithItsTextSelected)
{
    struct Case
    {
        const char* box;
        const char* text;
        const char* command;
    };
    const Case cases[] = {
        {"Text6", "x", "Command1"},
        {"Text4", "", "Command1"},
        {"Text7", "двадцать", "Command2"},
        {"Text9", "1 000", "Command2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        // Focus is dependable in an active window, so the test waits for activation before it
        // moves the focus.
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        // Puts the focus elsewhere first, so a box left focused by the previous case cannot pass
        // the check.
        control<QWidget>("Option1")->setFocus();
        const QString before = box(c.box)->text();
        box(c.box)->setText(QString::fromUtf8(c.text));
        // The record grows from case to case, so the check is for one box more than before the
        // click.
        const qsizetype messages = answerer.boxes.size();
        click(c.command);
        ASSERT_EQ(answerer.boxes.size(), messages + 1);
        EXPECT_EQ(answerer.boxes.last().text, "Введите правильно данные");
        EXPECT_EQ(w->focusWidget(), box(c.box));
        // For the empty text this compares two empty strings; there the focus check above carries
        // the case.
        EXPECT_EQ(box(c.box)->selectedText(), QString::fromUtf8(c.text));
        box(c.box)->setText(before);
    }
    // A computing failure blames no box: the focus stays.
    control<QWidget>("Command2")->setFocus();
    box("Text8")->setText("20"); // a = 0
    click("Command1");
    click("Command2");
    EXPECT_EQ(answerer.boxes.last().text, "Ошибка решения");
    EXPECT_EQ(w->focusWidget(), control<QWidget>("Command2"));
}

TEST_F(CalculatorWindow, KeyboardPressesCommandsAndEscapeCloses)
{
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    auto* set = control<QPushButton>("Command1");
    set->setFocus();
    QTest::keyClick(set, Qt::Key_Return);
    EXPECT_NEAR(shown("Text5"), 61.9657, 5e-5); // SetCoordinates ran
    // The mnemonic mark stands before the first letter of the caption.
    EXPECT_EQ(QString(control<QPushButton>("Command2")->text()).indexOf('&'), 0);
    // Sent to the window itself, not to a button. The set no longer holding the form shows that it
    // closed.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(windows.window(calculator), nullptr);
}

TEST_F(CalculatorWindow, BoxesAreNamedByTheirLabelsAndResultsShowTheirValue)
{
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label->objectName() == "Label14") continue; // the note, no box's label
        SCOPED_TRACE(label->objectName().toStdString());
        ASSERT_NE(label->buddy(), nullptr);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(label->buddy());
        ASSERT_NE(face, nullptr);
        // The accessible name comes from the label through its buddy link. Both sides are trimmed
        // because some captions carry outer spaces, such as the leading one in Label17.
        EXPECT_EQ(face->text(QAccessible::Name).trimmed(), label->text().trimmed());
    }
    for (QLineEdit* edit : w->findChildren<QLineEdit*>())
        EXPECT_FALSE(edit->toolTip().isEmpty()) << edit->objectName().toStdString();
    click("Command1");
    click("Command2");
    for (const char* result : {"Text13", "Text14", "Text15", "Text16"}) {
        SCOPED_TRACE(result);
        // The tooltip has to follow the result: it ends with the text the box shows after the
        // press.
        EXPECT_TRUE(box(result)->toolTip().endsWith(": " + text(result)));
        // Setting a line edit's text leaves the cursor at the end, which would scroll a number too
        // long for its box to its last digits. At position 0 the leading digits show.
        EXPECT_EQ(box(result)->cursorPosition(), 0);
    }
}

} // namespace
} // namespace ondix
