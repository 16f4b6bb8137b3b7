#include "tests/main/form1fixture.h"

#include "drawing/drawingsurface.h"
#include "engine/numbertext.h"
#include "tests/support/captions.h"
#include "tests/support/temporaryfolder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QScrollArea>
#include <QStatusBar>
#include <QWheelEvent>
#include <sys/stat.h>

using ondix::CheckBox;
using ondix::FormulaChoice;
using ondix::FormulaMode;
using ondix::InputBox;
using ondix::InputBoxRow;
using ondix::OutputBox;

namespace {

// Layout figures are in twips, 15 to a pixel.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// True when some pixel of the rows [top, bottom) differs from the background.
bool rowsHaveInk(const QImage& image, int top, int bottom)
{
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) !=
                (ondix::DrawingSurface::backgroundColour & 0xffffff))
                return true;
    return false;
}

int pixelsOf(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff) ? 1 : 0;
    return n;
}

// The pixel row of a report line printed at user y (the panel's y runs from
// 600 at its top to 0 at its bottom, 16383 pixels).
int reportRow(double y)
{
    return static_cast<int>((600 - y) / 600 * 16383);
}

// Model time after n steps of dt from 0, summed as the loop sums it.
double timeAfter(int n, double dt)
{
    double t = 0;
    for (int i = 0; i < n; ++i)
        t = t + dt;
    return t;
}

} // namespace

TEST_F(Form1Test, OpensWithItsCaptionPlaceAndSize)
{
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Ondix1"));
    EXPECT_FALSE(form->windowIcon().isNull());
    // The window opens at 60, 450 twips; its client area, 11880 x 8385 twips,
    // lies between the menu bar and the status line, which add their heights.
    EXPECT_EQ(form->pos(), twips(60, 450, 0, 0).topLeft());
    QWidget* client = form->clientArea();
    EXPECT_EQ(client->size(), twips(0, 0, 11880, 8385).size());
    const int menuHeight = form->menuBar()->height();
    const int statusHeight = form->statusBar()->height();
    EXPECT_GT(menuHeight, 10);
    EXPECT_GT(statusHeight, 10);
    EXPECT_EQ(client->mapTo(form.get(), QPoint(0, 0)), QPoint(0, menuHeight));
    EXPECT_EQ(form->size(), QSize(792, menuHeight + 559 + statusHeight));
    EXPECT_EQ(form->statusBar()->geometry().top(), menuHeight + 559);
    // All of it shows: the scroll area needs no bars.
    EXPECT_EQ(form->scrollArea()->viewport()->size(), client->size());
    EXPECT_FALSE(form->scrollArea()->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->scrollArea()->verticalScrollBar()->isVisible());
}

TEST_F(Form1Test, ControlsStandWhereTheLayoutPutsThemWithTheirCaptions)
{
    struct Case
    {
        const char* name;
        QRect at;
        const char* caption; // a label's, button's or box's text; nullptr: none
    };
    const Case cases[] = {
        {"Text1", twips(5880, 5160, 735, 285), "86,60254"},
        {"Text2", twips(5880, 5520, 735, 285), "0"},
        {"Text5", twips(5880, 5880, 735, 285), "50"},
        {"Text6", twips(5880, 6240, 735, 285), "0"},
        {"Text3", twips(7020, 5160, 735, 285), "6"},
        {"Text4", twips(7020, 5520, 735, 285), "10"},
        {"Text7", twips(7020, 5880, 735, 285), "0"},
        {"Text8", twips(7020, 6240, 735, 285), "0"},
        {"Text9", twips(10800, 6240, 975, 285), "1E-3"},
        {"Text11", twips(8640, 6600, 735, 285), "0,2"},
        {"Text10", twips(8880, 7320, 495, 285), "20"},
        {"Text12", twips(8880, 7680, 1215, 285), "20"},
        {"Text19", twips(10080, 8040, 735, 285), "5"},
        {"Text21", twips(11400, 7320, 375, 285), "1"},
        {"Text13", twips(8160, 5160, 1095, 285), "Text13"},
        {"Text14", twips(8160, 5520, 1095, 285), "Text14"},
        {"Text15", twips(8160, 5880, 1095, 285), "Text15"},
        {"Text16", twips(8160, 6240, 1095, 285), "Text16"},
        {"Text20", twips(7320, 6960, 375, 285), "0"},
        {"Text17", twips(8640, 6960, 735, 285), "Text17"},
        {"Text18", twips(7800, 8040, 855, 285), "Text18"},
        {"Label68", twips(5520, 5160, 375, 255), "X1n"},
        {"Label69", twips(5520, 5520, 375, 255), "X2n"},
        {"Label58", twips(5520, 5880, 495, 255), "Y1n"},
        {"Label1", twips(5520, 6240, 495, 255), "Y2n"},
        {"Label70", twips(6660, 5160, 375, 255), "VX1"},
        {"Label71", twips(6660, 5520, 375, 255), "VX2"},
        {"Label2", twips(6660, 5880, 375, 255), "VY1"},
        {"Label3", twips(6660, 6240, 375, 255), "VY2"},
        {"Label4", twips(10200, 6240, 615, 255), " шаг, с"},
        {"Label6", twips(5520, 6600, 3015, 255), "частота передатчика на источнике, Гц"},
        {"Label5", twips(5520, 7320, 3375, 255), "выводить информацию через NC0 шагов ="},
        {"Label7", twips(5520, 7680, 3255, 255), "скорость распространения сигнала, м/с"},
        {"Label14", twips(8760, 8040, 1335, 255), "масштаб, м/см"},
        {"Label8", twips(7800, 5160, 375, 255), "X1="},
        {"Label9", twips(7800, 5520, 375, 255), "X2="},
        {"Label10", twips(7800, 5880, 375, 255), "Y1="},
        {"Label11", twips(7800, 6240, 375, 255), "Y2="},
        {"Label15", twips(5520, 6960, 1815, 255), "№ периода у источника"},
        {"Label12", twips(7800, 6960, 855, 255), "время, с ="},
        {"Label13", twips(5520, 8040, 2295, 255), "расстояние до приемника, м"},
        {"Command1", twips(9360, 5160, 1815, 255), "Начать эксперимент"},
        {"Command8", twips(9360, 6240, 735, 255), "About"},
        {"Command2", twips(9420, 6600, 1095, 255), "Остановить"},
        {"Command3", twips(10620, 6600, 1155, 255), "Продолжить"},
        {"Command4", twips(9420, 6960, 1095, 255), "NC0 шагов"},
        {"Command9", twips(10620, 6960, 1155, 255), "Калькулятор"},
        {"Command6", twips(9420, 7320, 1935, 255), "Сохранить картинку №"},
        {"Command5", twips(10200, 7680, 1575, 255), "Очистить рисунки"},
        {"Command16", twips(10920, 8040, 855, 255), "Выход"},
        {"Check1", twips(11205, 5190, 735, 195), "Auto"},
        {"Frame1", twips(9360, 5400, 2415, 735), "по формуле"},
        // In the frame, relative to it.
        {"Option1", twips(60, 240, 1095, 195), "Фрелана"},
        {"Check2", twips(1200, 240, 615, 195), "+К"},
        {"Check3", twips(1800, 240, 615, 195), "+Л"},
        {"Option3", twips(60, 480, 1095, 195), "Лоренца"},
        {"Option2", twips(1320, 480, 855, 195), "Кварена"},
        {"Picture1", twips(120, 0, 11685, 5130), nullptr},
        {"picBox", twips(0, 5160, 5475, 3195), nullptr},
        // In picBox; the panel is wider than in the layout once the window has loaded.
        {"vsbScroll", twips(5220, 0, 210, 3135), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = control(c.name);
        ASSERT_NE(w, nullptr);
        if (w->objectName() == QStringLiteral("Option2")) {
            // Widened within its frame where its caption would be clipped.
            EXPECT_EQ(w->pos(), c.at.topLeft());
            EXPECT_EQ(w->height(), c.at.height());
            EXPECT_GE(w->width(), c.at.width());
            EXPECT_LE(w->geometry().right(), control("Frame1")->width());
        } else {
            EXPECT_EQ(w->geometry(), c.at);
        }
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->isEnabled());
        if (!c.caption) continue;
        const QString caption = QString::fromUtf8(c.caption);
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            EXPECT_EQ(edit->text(), caption);
        else if (auto* label = qobject_cast<QLabel*>(w))
            EXPECT_EQ(label->text(), caption);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            EXPECT_EQ(QString(b->text()).remove(u'&'), caption); // '&' marks the mnemonic
        else if (auto* frame = qobject_cast<QGroupBox*>(w))
            EXPECT_EQ(frame->title(), caption);
        else
            ADD_FAILURE() << "no caption to compare";
    }
    for (const char* inFrame : {"Option1", "Check2", "Check3", "Option3", "Option2"})
        EXPECT_EQ(control(inFrame)->parentWidget(), control("Frame1")) << inFrame;
    // The positions above are in the client area.
    for (const Case& c : cases) {
        QWidget* parent = control(c.name)->parentWidget();
        if (parent != control("Frame1") && parent->parentWidget() != control("picBox")) {
            EXPECT_EQ(parent, form->clientArea()) << c.name;
        }
    }
    QWidget* picBox = control("picBox");
    EXPECT_TRUE(picBox->isAncestorOf(control("picMain")));
    EXPECT_TRUE(picBox->isAncestorOf(control("vsbScroll")));
}

TEST_F(Form1Test, EveryCaptionFitsItsControl)
{
    EXPECT_EQ(ondixtest::clippedCaptions(*form), QStringList());
}

TEST_F(Form1Test, StartsWithRetardedChosenAndNothingChecked)
{
    EXPECT_TRUE(control<QRadioButton>("Option2")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(control<QRadioButton>("Option3")->isChecked());
    for (const char* name : {"Check1", "Check2", "Check3"})
        EXPECT_FALSE(control<QCheckBox>(name)->isChecked()) << name;
    EXPECT_EQ(form->formulaChoice(), FormulaChoice{});

    // The option buttons are one group, read afresh by the host.
    click(control("Option1"));
    EXPECT_EQ(form->formulaChoice().mode, FormulaMode::ShockWave);
    EXPECT_FALSE(control<QRadioButton>("Option2")->isChecked());
    click(control("Option3"));
    EXPECT_EQ(form->formulaChoice().mode, FormulaMode::Lorentz);
    EXPECT_FALSE(control<QRadioButton>("Option1")->isChecked());
    click(control("Check1"));
    EXPECT_TRUE(form->formulaChoice().check1);
    EXPECT_FALSE(form->formulaChoice().check2 || form->formulaChoice().check3);
}

TEST_F(Form1Test, LoadSetsConstantsGridAndReportPanel)
{
    const ondix::ExperimentState& s = form->state();
    EXPECT_EQ(s.Pi.value(), 3.14159265359);
    EXPECT_EQ(s.degPerRad.value(), 180 / 3.14159265359);
    EXPECT_EQ(s.roundFactor.value(), 1000000);
    EXPECT_EQ(s.k, 0);
    EXPECT_EQ(s.scale.value(), 0);

    // The grid sets the canvas scale (-1, 14)-(40, -4) and draws grey lines.
    const ondix::DrawingSurface& canvas = form->canvas();
    EXPECT_EQ(canvas.ScaleLeft.value(), -1);
    EXPECT_EQ(canvas.ScaleTop.value(), 14);
    EXPECT_EQ(canvas.ScaleWidth.value(), 41);
    EXPECT_EQ(canvas.ScaleHeight.value(), -18);
    EXPECT_GT(pixelsOf(canvas.image(), qRgb(200, 200, 200)), 1000);

    // The panel: scale (0, 600)-(10, 0), then 1.1 times picBox's 365 pixels wide.
    const ondix::DrawingSurface& panel = form->reportPanel();
    EXPECT_EQ(panel.ScaleTop.value(), 600);
    EXPECT_EQ(panel.ScaleHeight.value(), -600);
    EXPECT_EQ(panel.width(), 402);
    EXPECT_EQ(panel.height(), 16383);
    EXPECT_EQ(control("picMain")->size(), QSize(402, 16383));
    EXPECT_EQ(control("picMain")->pos(), QPoint(0, 0));
    EXPECT_FALSE(rowsHaveInk(panel.image(), 0, 400));
}

TEST_F(Form1Test, ManualRunAsksAtEachCloseAndReportsAfterNo)
{
    setText("Text10", QStringLiteral("1000")); // a few frames only
    ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
    const QImage before = form->reportPanel().image();

    click(button("Command1"));

    ASSERT_EQ(answerer.boxes.size(), 2);
    for (const ModalAnswerer::Box& b : answerer.boxes) {
        EXPECT_EQ(b.title, QStringLiteral("Ondix1"));
        EXPECT_EQ(b.text, QStringLiteral("ПРОДОЛЖИТЬ ЭКСПЕРИМЕНТ"));
    }
    // Yes at the first close gave period 2; No at the second stopped in it.
    const ondix::ExperimentState& s = form->state();
    EXPECT_EQ(s.k, 2);
    EXPECT_EQ(box("Text20")->text(), QStringLiteral("2"));
    EXPECT_EQ(s.stopRequested, 1);
    // The first close is at step 5000, the second at t about 8.907: about
    // 3907 steps after the jump to Tc.
    EXPECT_NEAR(s.Tk1(1).value(), 8.907, 0.001);
    EXPECT_GT(form->pumps, 8800);
    EXPECT_LT(form->pumps, 9000);
    // The outputs show the last display, each from its first character.
    EXPECT_NE(box("Text13")->text(), QStringLiteral("Text13"));
    EXPECT_NE(box("Text17")->text(), QStringLiteral("Text17"));
    for (const char* output : {"Text13", "Text14", "Text15", "Text16", "Text17", "Text18"})
        EXPECT_EQ(box(output)->cursorPosition(), 0) << output;

    // The legend at the top and, for k = 2, the closing table at y = 581.
    EXPECT_EQ(form->printsAt(599.9), 1);
    EXPECT_EQ(form->printsAt(581), 1);
    const QImage after = form->reportPanel().image();
    EXPECT_FALSE(rowsHaveInk(before, 0, 16383));
    EXPECT_TRUE(rowsHaveInk(after, 0, 20));
    EXPECT_TRUE(rowsHaveInk(after, reportRow(581), reportRow(581) + 12));
    // The animation was drawn too: the wavefronts in red.
    EXPECT_GT(pixelsOf(form->canvas().image(), qRgb(255, 0, 0)), 100);
}

TEST_F(Form1Test, StopMakesOneMoreStep)
{
    autoRunWithoutDisplay();
    clickAtPump(100, "Command2");

    click(button("Command1"));

    // Step 101 runs after the pump that delivered the click, then the report.
    EXPECT_EQ(form->pumps, 100);
    EXPECT_EQ(form->state().stepCount, 101);
    EXPECT_EQ(form->state().t.value(), timeAfter(101, 1E-3));
    EXPECT_EQ(form->state().k, 1);
    // k = 1: the report is its table header alone, at y = 591.
    EXPECT_EQ(form->printsAt(591), 1);
    // No display with NC0 = 0.
    EXPECT_EQ(box("Text13")->text(), QStringLiteral("Text13"));
}

TEST_F(Form1Test, ContinueReadsNC0AgainAndResumes)
{
    autoRunWithoutDisplay();
    clickAtPump(10, "Command2");
    click(button("Command1"));
    ASSERT_EQ(form->state().stepCount, 11);

    setText("Text10", QStringLiteral("15"));
    clickAtPump(30, "Command2");
    click(button("Command3"));

    const ondix::ExperimentState& s = form->state();
    EXPECT_EQ(s.NC0, 15);
    // Pumps 11 to 30, then one more step: 21 steps. The count went on from 11,
    // was set back by the displays at 15 and, 15 steps later, again; 2 remain.
    EXPECT_EQ(s.t.value(), timeAfter(11 + 21, 1E-3));
    EXPECT_EQ(s.stepCount, 2);
    EXPECT_NE(box("Text17")->text(), QStringLiteral("Text17"));
    EXPECT_EQ(form->printsAt(591), 2);
}

TEST_F(Form1Test, AnUnchangedOutputIsNotWrittenAgain)
{
    // Every display writes the receiver's Y, which stays 50 as it moves along
    // X: a user's selection in that box survives the later displays, while the
    // time box, whose text changes, is rewritten.
    control<QCheckBox>("Check1")->setChecked(true);
    setText("Text10", QStringLiteral("5"));
    atPump(12, [this] {
        // The boxes reach the screen at its pace: the selection is made once
        // the first display's texts are shown.
        QElapsedTimer waited;
        waited.start();
        while (box("Text15")->text() != QStringLiteral("50") && waited.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        box("Text15")->selectAll();
        box("Text17")->selectAll();
    });
    clickAtPump(40, "Command2");

    click(button("Command1"));

    EXPECT_EQ(box("Text15")->text(), QStringLiteral("50"));
    EXPECT_EQ(box("Text15")->selectedText(), QStringLiteral("50"));
    EXPECT_FALSE(box("Text17")->hasSelectedText());
}

TEST_F(Form1Test, NC0StepsMakesNC0StepsAndKeepsNC0)
{
    autoRunWithoutDisplay();
    clickAtPump(10, "Command2");
    click(button("Command1"));
    const long long pumps = form->pumps;

    setText("Text10", QStringLiteral("7"));
    click(button("Command4"));

    // Seven steps, with a pump after each but the last: the stop test comes
    // before the pump.
    EXPECT_EQ(form->state().t.value(), timeAfter(11 + 7, 1E-3));
    EXPECT_EQ(form->pumps, pumps + 6);
    EXPECT_EQ(form->state().NC0, 7);
    EXPECT_EQ(form->printsAt(591), 2);
}

TEST_F(Form1Test, ContinueWithNoNumberInNC0AsksForCorrectInput)
{
    ModalAnswerer answerer;
    setText("Text10", QStringLiteral("двадцать"));
    click(button("Command3"));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Введите правильно данные"));
    EXPECT_EQ(form->pumps, 0);
}

TEST_F(Form1Test, FrameFailureEndsRunWithComputingMessage)
{
    // A scale of 0 divides by zero in the first frame.
    setText("Text19", QStringLiteral("0"));
    setText("Text10", QStringLiteral("1"));
    ModalAnswerer answerer;

    click(button("Command1"));

    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Ошибка решения"));
    EXPECT_EQ(form->pumps, 0);
    EXPECT_EQ(form->printsAt(591), 0); // no report after a failure
}

TEST_F(Form1Test, StartDuringRunNestsAndOuterLoopStepsOnceMore)
{
    autoRunWithoutDisplay();
    clickAtPump(50, "Command1");
    clickAtPump(80, "Command2");

    click(button("Command1"));

    const ondix::ExperimentState& s = form->state();
    // Outer: 50 steps. Nested: set up afresh, steps until its pump 80 brought
    // the stop, one more step and its report. Outer again: stopRequested is
    // still 1, so one more step and a second report.
    EXPECT_EQ(form->pumps, 80);
    EXPECT_EQ(s.stepCount, 82); // the setup keeps the count
    EXPECT_EQ(s.t.value(), timeAfter(31 + 1, 1E-3));
    EXPECT_EQ(form->printsAt(599.9), 2);
    EXPECT_EQ(form->printsAt(591), 2);
}

TEST_F(Form1Test, Check2AndCheck3ExcludeEachOther)
{
    struct Case
    {
        bool check2, check3;
        const char* clicked;
        bool check2After, check3After;
    };
    const Case cases[] = {
        {false, true, "Check2", true, false},  {true, false, "Check3", false, true},
        {true, false, "Check2", false, false}, {false, true, "Check3", false, false},
        {false, false, "Check2", true, false}, {false, false, "Check3", false, true},
    };
    auto* check2 = control<QCheckBox>("Check2");
    auto* check3 = control<QCheckBox>("Check3");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.check2 << c.check3 << c.clicked);
        check2->setChecked(c.check2);
        check3->setChecked(c.check3);
        click(control(c.clicked));
        EXPECT_EQ(check2->isChecked(), c.check2After);
        EXPECT_EQ(check3->isChecked(), c.check3After);
        EXPECT_EQ(form->formulaChoice().check2, c.check2After);
        EXPECT_EQ(form->formulaChoice().check3, c.check3After);
    }
}

namespace {

int openWindowsNamed(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += w->objectName() == name && w->isVisible() ? 1 : 0;
    return n;
}

} // namespace

TEST_F(Form1Test, AboutAndCalculatorOpenOnceEach)
{
    struct Case
    {
        const char* button;
        const char* window;
        std::function<QWidget*()> openWindow;
    };
    const Case cases[] = {
        {"Command8", "Form2", [this] { return form->aboutWindow(); }},
        {"Command9", "Form3", [this] { return form->calculatorWindow(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        click(button(c.button));
        EXPECT_NE(c.openWindow(), nullptr);
        click(button(c.button));
        QCoreApplication::processEvents();
        EXPECT_EQ(openWindowsNamed(QString::fromUtf8(c.window)), 1);
        // Modeless, beside the main window, which counts them as open.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(form->openWindowCount(), 3);
    form->aboutWindow()->close();
    EXPECT_EQ(form->openWindowCount(), 2);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(Form1Test, ClosingAboutAndCalculatorLeavesTheRunGoing)
{
    autoRunWithoutDisplay();
    clickAtPump(5, "Command8");
    clickAtPump(6, "Command9");
    atPump(20, [this] { closeWindow(form->aboutWindow()); });
    atPump(30, [this] { closeWindow(form->calculatorWindow()); });
    clickAtPump(35, "Command9");
    atPump(40, [this] { closeWindow(form->calculatorWindow()); });
    clickAtPump(60, "Command2");

    click(button("Command1"));

    EXPECT_EQ(form->pumps, 60);
    EXPECT_EQ(form->state().stepCount, 61);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(aboutOpen());
    EXPECT_FALSE(calculatorOpen());
    EXPECT_EQ(form->printsAt(591), 1);
}

TEST_F(Form1Test, ExitClosesEveryWindowAndEndsTheProgram)
{
    for (bool othersOpen : {true, false}) {
        SCOPED_TRACE(othersOpen);
        if (!form) openForm();
        if (othersOpen) {
            click(button("Command8"));
            click(button("Command9"));
        }
        QAbstractButton* exit = button("Command16");
        QTimer::singleShot(0, exit, [exit] { click(exit); });
        // Should the program not end, the watchdog ends the loop with 99.
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        EXPECT_EQ(QApplication::exec(), 0);

        EXPECT_TRUE(form->isClosed());
        EXPECT_FALSE(form->isVisible());
        EXPECT_FALSE(aboutOpen());
        EXPECT_FALSE(calculatorOpen());
        EXPECT_EQ(form->openWindowCount(), 0);
        closeAll();
    }
}

TEST_F(Form1Test, ClosingForm1DuringRunLeavesItsControlsAlone)
{
    struct Case
    {
        const char* what;
        bool calculatorOpen;
        bool byExit;
        long long pumps; // pumps the run made
        int steps;       // steps after the last pump before the run returned
        bool calculatorStaysOpen;
    };
    const Case cases[] = {
        // Alone: the pump that closed it finds no window open, and the run
        // ends there, silently and without a report.
        {"frame, alone", false, false, 30, 0, false},
        // Closing by the frame closes the calculator too, as Выход does.
        {"frame, calculator open", true, false, 30, 0, false},
        {"exit, calculator open", true, true, 30, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!form) openForm();
        if (c.calculatorOpen) click(button("Command9"));
        control<QCheckBox>("Check1")->setChecked(true);
        setText("Text10", QStringLiteral("1"));
        QImage canvas, panel;
        QString time;
        QAbstractButton* exit = button("Command16");
        atPump(30, [&, exit] {
            canvas = form->canvas().image();
            panel = form->reportPanel().image();
            time = box("Text17")->text();
            if (c.byExit)
                click(exit);
            else
                form->close();
        });
        // Should the run go on unseen, closing the calculator would end it.
        atPump(40000, [this] { closeWindow(form->calculatorWindow()); });
        ModalAnswerer answerer;
        const int printsBefore = static_cast<int>(form->prints.size());

        click(button("Command1"));

        EXPECT_TRUE(form->isClosed());
        EXPECT_EQ(form->pumps, c.pumps);
        EXPECT_EQ(form->state().t.value(), timeAfter(static_cast<int>(c.pumps) + c.steps, 1E-3));
        EXPECT_TRUE(answerer.boxes.isEmpty());
        EXPECT_EQ(calculatorOpen(), c.calculatorStaysOpen);
        // Nothing was drawn, printed or written after the close.
        EXPECT_EQ(form->canvas().image(), canvas);
        EXPECT_EQ(form->reportPanel().image(), panel);
        EXPECT_EQ(box("Text17")->text(), time);
        EXPECT_EQ(static_cast<int>(form->prints.size()), printsBefore + 2); // the legend only

        closeAll();
    }
}

TEST_F(Form1Test, ClosingForm1BeforeAPeriodCloseAsksNothing)
{
    // Manual mode: the first close, at step 5000, would ask whether to go on.
    click(button("Command9"));
    setText("Text10", QStringLiteral("0"));
    atPump(4999, [this] { form->close(); });
    atPump(40000, [this] { closeWindow(form->calculatorWindow()); });
    ModalAnswerer answerer;

    click(button("Command1"));

    // The run ended at the pump that closed the window, before the close.
    EXPECT_TRUE(answerer.boxes.isEmpty());
    EXPECT_EQ(form->pumps, 4999);
    const ondix::ExperimentState& s = form->state();
    EXPECT_EQ(s.Tk1(0).value(), 0);
    EXPECT_EQ(s.k, 1);
    // The calculator went with the main window.
    EXPECT_FALSE(calculatorOpen());
}

TEST_F(Form1Test, SavePictureWritesTheCanvasUnderItsNumber)
{
    const ondixtest::TemporaryCurrentFolder folder;
    ASSERT_TRUE(folder.isValid());

    struct Case
    {
        const char* text21;
        const char* file;
    };
    const Case cases[] = {{"1", "Ondix1.bmp"}, {"7", "Ondix7.bmp"}, {"", "Ondix.bmp"}};
    {
        QFile old(QStringLiteral("Ondix7.bmp"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a picture");
    }
    ModalAnswerer answerer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        setText("Text21", QString::fromUtf8(c.text21));
        click(button("Command6"));
        QImage saved(QString::fromUtf8(c.file));
        ASSERT_FALSE(saved.isNull());
        EXPECT_EQ(saved.size(), QSize(779, 342));
        EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
                  form->canvas().image().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(answerer.boxes.isEmpty());

    // A number that makes the name a path into no folder.
    setText("Text21", QStringLiteral("/нет/такой/папки"));
    click(button("Command6"));
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].title, QStringLiteral("Ondix1"));
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Ошибка сохранения изображения"));
}

TEST_F(Form1Test, SavePictureRefusesAFifoWithTheSavingMessage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    ASSERT_EQ(::mkfifo("Ondix1.bmp", 0644), 0);
    ModalAnswerer answerer;
    setText("Text21", QStringLiteral("1"));
    click(button("Command6"));
    struct stat st;
    const bool fifo = ::lstat("Ondix1.bmp", &st) == 0 && S_ISFIFO(st.st_mode);
    QDir::setCurrent(previous);
    EXPECT_TRUE(fifo);
    ASSERT_EQ(answerer.boxes.size(), 1);
    EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Ошибка сохранения изображения"));
}

TEST_F(Form1Test, ScrollBarReachesThePanelBottom)
{
    auto* bar = control<QScrollBar>("vsbScroll");
    QWidget* panel = control("picMain");
    // The panel is 16383 pixels high and the view 209.
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 16383 - 209);
    EXPECT_EQ(bar->singleStep(), 2);
    EXPECT_EQ(bar->pageStep(), 20);
    EXPECT_EQ(bar->value(), 0);

    bar->setValue(bar->maximum());
    EXPECT_EQ(panel->y(), -(16383 - 209));
    EXPECT_EQ(panel->geometry().bottom() + 1, panel->parentWidget()->height());

    // A click in the trough moves by the large change, an arrow by the small.
    bar->setValue(100);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(panel->y(), -120);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(panel->y(), -118);
}

TEST_F(Form1Test, PanelFollowsTheThumbWhileDragged)
{
    auto* bar = control<QScrollBar>("vsbScroll");
    QWidget* panel = control("picMain");
    // Without tracking the value changes only at the release; the panel follows
    // the thumb all the same.
    bar->setTracking(false);
    bar->setSliderDown(true);
    bar->setSliderPosition(500);
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(panel->y(), -500);
    bar->setSliderDown(false);
    EXPECT_EQ(bar->value(), 500);
    EXPECT_EQ(panel->y(), -500);
}

TEST_F(Form1Test, WheelOverPanelScrollsThreeLinesANotch)
{
    auto* bar = control<QScrollBar>("vsbScroll");
    QWidget* panel = control("picMain");
    const int lines3 = 3 * form->reportPanel().lineHeight();
    auto wheel = [](QWidget* w, int angle) {
        QWheelEvent event(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, angle), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    };
    wheel(panel, -120); // one notch toward the user: down the report
    EXPECT_EQ(bar->value(), lines3);
    EXPECT_EQ(panel->y(), -lines3);
    wheel(panel, -60);
    wheel(panel, -60); // two half notches make one
    EXPECT_EQ(bar->value(), 2 * lines3);
    wheel(panel, 3 * 120);
    EXPECT_EQ(bar->value(), 0); // held at the top
    bar->setValue(bar->maximum());
    wheel(panel, -120);
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(Form1Test, CalculatorKeepsItsStateAcrossOpenings)
{
    ModalAnswerer answerer;
    click(button("Command9"));
    ondix::Form3* calculator = form->calculatorWindow();
    ASSERT_NE(calculator, nullptr);
    // Stores the receiver at (86.60254, 50) and the source at (0, 0).
    click(calculator->findChild<QPushButton*>("Command1"));
    calculator->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(form->calculatorWindow(), nullptr);

    click(button("Command9"));
    calculator = form->calculatorWindow();
    ASSERT_NE(calculator, nullptr);
    EXPECT_EQ(calculator->findChild<QLineEdit*>("Text13")->text(), QStringLiteral("Text13"));
    click(calculator->findChild<QRadioButton*>("Option3"));
    click(calculator->findChild<QPushButton*>("Command2"));
    // The Lorentz figure for the stored positions, 30 degrees off the source's
    // path: (1 - cos 30° · 6/20) · 0.2 / (1 - cos 30° · 10/20) = 0.233531. A
    // fresh state, both bodies at the origin, would give about 0.2.
    EXPECT_NEAR(ondix::readNumber(calculator->findChild<QLineEdit*>("Text13")->text()).value(),
                0.233531, 5e-7);
    EXPECT_TRUE(answerer.boxes.isEmpty());
}

TEST_F(Form1Test, TheWindowTakesItsOtherWindowsWithIt)
{
    click(button("Command8"));
    click(button("Command9"));
    const QPointer<QWidget> about = form->aboutWindow();
    const QPointer<QWidget> calculator = form->calculatorWindow();
    ASSERT_FALSE(about.isNull());
    ASSERT_FALSE(calculator.isNull());
    // The calculator works on the state the main window holds: it must go first.
    form.reset();
    EXPECT_TRUE(about.isNull());
    EXPECT_TRUE(calculator.isNull());
}

TEST_F(Form1Test, OpeningTextsFollowTheLocaleOfTheirOpening)
{
    // The fixture's window opened under the Russian locale.
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("86,60254"));
    QLocale::setDefault(QLocale::c());
    TestForm1 later;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(later.inputText(InputBox::Text1), QStringLiteral("86.60254"));
    EXPECT_EQ(later.inputText(InputBox::Text11), QStringLiteral("0.2"));
    EXPECT_EQ(later.inputText(InputBox::Text9), QStringLiteral("1E-3"));
}

// The symbol of each input box is the one its window shows: the caption
// beside the box where it is a symbol, else the head of its tooltip; the
// scale's tooltip has words only, and its state field is `scale`.
TEST_F(Form1Test, EachBoxsSymbolIsItsCaptionOrTooltip)
{
    for (const InputBoxRow& row : ondix::inputBoxes) {
        const QLineEdit* edit = box(row.name);
        const QString symbol = QString::fromLatin1(row.symbol);
        if (row.box == InputBox::Text19) {
            EXPECT_EQ(symbol, "scale");
            EXPECT_TRUE(edit->toolTip().startsWith(QStringLiteral("Масштаб рисунка:")));
            continue;
        }
        EXPECT_TRUE(edit->toolTip().startsWith(symbol + u':'))
            << row.name << ": " << edit->toolTip().toStdString();
        const QLabel* caption = nullptr;
        for (const QLabel* label : form->clientArea()->findChildren<QLabel*>())
            if (label->buddy() == edit) caption = label;
        ASSERT_TRUE(caption) << row.name;
        if (row.box <= InputBox::Text8) EXPECT_EQ(caption->text(), symbol) << row.name;
    }
}

TEST_F(Form1Test, EveryBoxTheEngineAsksForIsABoxOfTheWindow)
{
    // Runs that reach every read and write of the host: displays, period
    // closes with their questions, the report, continue and NC0 steps, and
    // the check boxes that the shock-wave rule reads.
    setText("Text10", QStringLiteral("1000"));
    click(control("Option1"));
    click(control("Check2"));
    {
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
        click(button("Command1"));
        ASSERT_EQ(answerer.boxes.size(), 2);
    }
    click(control("Check3"));
    clickAtPump(form->pumps + 10, "Command2");
    click(button("Command3"));
    click(button("Command4"));

    const QSet<QString> inputs = {"Text1", "Text2", "Text3",  "Text4",  "Text5",  "Text6", "Text7",
                                  "Text8", "Text9", "Text10", "Text11", "Text12", "Text19"};
    const QSet<QString> outputs = {"Text13", "Text14", "Text15", "Text16",
                                   "Text17", "Text18", "Text20"};
    EXPECT_EQ(form->textBoxesAsked, inputs + outputs);
    EXPECT_GT(form->choicesRead, 0);
    // Each box the engine names is the control of that name: what it reads
    // and writes is what the window shows there.
    for (const InputBoxRow& row : ondix::inputBoxes) {
        setText(row.name, QStringLiteral("%1 typed").arg(row.name));
        EXPECT_EQ(form->inputText(row.box), QStringLiteral("%1 typed").arg(row.name)) << row.name;
    }
    for (OutputBox box : ondix::outputBoxes) {
        const QString text = ondix::outputBoxName(box) + QStringLiteral(" written");
        form->host().setOutputText(box, text);
        // The box shows it at the screen's pace.
        const QLineEdit* edit = control<QLineEdit>(ondix::outputBoxName(box).toUtf8().constData());
        EXPECT_TRUE(QTest::qWaitFor([&] { return edit->text() == text; }, 2000))
            << ondix::outputBoxName(box).toStdString();
    }
    for (CheckBox box : ondix::checkBoxes) {
        auto* check = control<QCheckBox>(ondix::checkBoxName(box).toUtf8().constData());
        for (bool on : {true, false}) {
            check->setChecked(on);
            EXPECT_EQ(form->formulaChoice().checked(box), on)
                << ondix::checkBoxName(box).toStdString();
        }
    }
}
