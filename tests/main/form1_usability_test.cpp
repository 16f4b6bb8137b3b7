#include "engine/messages.h"
#include "tests/main/form1fixture.h"
#include "tests/support/captions.h"
#include "tests/support/temporaryfolder.h"

#include <QAccessible>
#include <QAction>
#include <QActionGroup>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <QSettings>
#include <QStatusBar>

namespace {

const char* const inputBoxes[] = {"Text1", "Text2", "Text3",  "Text4",  "Text5",  "Text6", "Text7",
                                  "Text8", "Text9", "Text10", "Text11", "Text12", "Text19"};
const char* const outputBoxes[] = {"Text13", "Text14", "Text15", "Text16",
                                   "Text17", "Text18", "Text20"};
const char* const commands[] = {"Command1", "Command2", "Command3", "Command4", "Command5",
                                "Command6", "Command8", "Command9", "Command16"};

QString accessibleText(QWidget* w, QAccessible::Text which)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(which) : QString();
}

} // namespace

class Form1Usability : public Form1Test
{
protected:
    void SetUp() override
    {
        Form1Test::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QString status() const { return form->statusBar()->currentMessage(); }
    QAction* action(const char* name) const
    {
        auto* a = form->findChild<QAction*>(QString::fromUtf8(name));
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
};

TEST_F(Form1Usability, AFailedReadFocusesTheBoxWithItsTextSelected)
{
    struct Case
    {
        const char* box;
        const char* text;
        const char* command;
        const char* label;
    };
    const Case cases[] = {
        {"Text5", "пятьдесят", "Command1", "Y1n"},
        {"Text11", "1 000", "Command1", "частота передатчика на источнике, Гц"},
        {"Text9", "", "Command1", "шаг, с"},
        {"Text10", "2,5x", "Command3", "выводить информацию через NC0 шагов ="},
        {"Text10", "x", "Command4", "выводить информацию через NC0 шагов ="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.box << " " << c.command);
        openForm();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        setText(c.box, QString::fromUtf8(c.text));
        button("Command9")->setFocus(); // the focus is elsewhere before
        ModalAnswerer answerer;
        click(button(c.command));
        ASSERT_EQ(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Введите правильно данные"));
        // The box has the focus once the window is active again.
        EXPECT_EQ(form->focusWidget(), box(c.box));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        EXPECT_TRUE(box(c.box)->hasFocus());
        EXPECT_EQ(box(c.box)->selectedText(), QString::fromUtf8(c.text));
        EXPECT_EQ(
            status(),
            QStringLiteral("Введите правильно данные в поле «%1»").arg(QString::fromUtf8(c.label)));
    }
}

TEST_F(Form1Usability, OutputBoxesAreReadOnlyOutOfTheTabOrderAndShowTheirStart)
{
    for (const char* name : outputBoxes) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(box(name)->isReadOnly());
        EXPECT_FALSE(box(name)->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(box(name)->focusPolicy() & Qt::ClickFocus); // selectable by the mouse
    }
    for (const char* name : inputBoxes)
        EXPECT_FALSE(box(name)->isReadOnly()) << name;

    // Tab visits the inputs and commands but no output.
    QSet<QString> visited;
    QWidget* w = box("Text1");
    for (int i = 0; i < 200; ++i, w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus) visited.insert(w->objectName());
    for (const char* name : outputBoxes)
        EXPECT_FALSE(visited.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(visited.contains(QStringLiteral("Text19")));
    EXPECT_TRUE(visited.contains(QStringLiteral("Command16")));

    // A few displays: each box shows its number from the start, the whole
    // number in its tooltip, even with the box focused (which used to show
    // its tail).
    box("Text13")->setFocus();
    control<QCheckBox>("Check1")->setChecked(true);
    setText("Text10", QStringLiteral("1"));
    clickAtPump(3, "Command2");
    click(button("Command1"));
    for (const char* name : outputBoxes) {
        SCOPED_TRACE(name);
        QLineEdit* out = box(name);
        EXPECT_EQ(out->cursorPosition(), 0);
        EXPECT_TRUE(out->toolTip().endsWith(QStringLiteral(": ") + out->text())) << out->toolTip();
    }
    // X1 after 4 steps of 1E-3 at 6 m/s from 86,60254 - 6 * 5 = 56,60254.
    EXPECT_TRUE(box("Text13")->text().startsWith(QStringLiteral("56,62")));
    EXPECT_TRUE(box("Text13")->toolTip().startsWith(QStringLiteral("X1: ")));
}

TEST_F(Form1Usability, EveryControlHasANameAScreenReaderReads)
{
    // Each box is named by its label.
    for (QLabel* label : form->clientArea()->findChildren<QLabel*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        ASSERT_NE(label->buddy(), nullptr);
        EXPECT_EQ(accessibleText(label->buddy(), QAccessible::Name).trimmed(),
                  label->text().trimmed());
    }
    const std::pair<const char*, const char*> named[] = {
        {"Text1", "X1n"},
        {"Text20", "№ периода у источника"},
        {"Text21", "номер картинки"},
        {"Command1", "Начать эксперимент"},
        {"Command6", "Сохранить картинку №"},
        {"Picture1", "Рисунок эксперимента"},
        {"picMain", "Отчет"},
    };
    for (const auto& [name, expected] : named)
        EXPECT_EQ(accessibleText(control(name), QAccessible::Name), QString::fromUtf8(expected))
            << name;
    for (const char* surface : {"Picture1", "picMain"})
        EXPECT_GT(accessibleText(control(surface), QAccessible::Description).size(), 20) << surface;
    // Every text box has a name, every box and command a tooltip.
    for (QLineEdit* edit : form->clientArea()->findChildren<QLineEdit*>()) {
        EXPECT_FALSE(accessibleText(edit, QAccessible::Name).isEmpty()) << edit->objectName();
        EXPECT_FALSE(edit->toolTip().isEmpty()) << edit->objectName();
    }
    for (const char* name : commands)
        EXPECT_FALSE(button(name)->toolTip().isEmpty()) << name;
    EXPECT_TRUE(box("Text12")->toolTip().contains(QStringLiteral("м/с")));
}

TEST_F(Form1Usability, EveryCommandHasAnAltMnemonicOfItsOwn)
{
    QMap<QChar, QString> keys;
    auto take = [&keys](const QString& caption, const QString& owner) {
        const QChar key = ondixtest::mnemonicKey(caption);
        EXPECT_FALSE(key.isNull()) << owner.toStdString() << " has no mnemonic";
        EXPECT_FALSE(keys.contains(key))
            << owner.toStdString() << " and " << keys.value(key).toStdString() << " share "
            << QString(key).toStdString();
        keys.insert(key, owner);
    };
    for (const char* name : commands)
        take(button(name)->text(), QString::fromUtf8(name));
    for (QAction* menu : form->menuBar()->actions())
        take(menu->text(), menu->text());
    EXPECT_EQ(keys.size(), 13);
}

TEST_F(Form1Usability, EnterOnAFocusedButtonPressesIt)
{
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        closeWindow(form->calculatorWindow());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        button("Command9")->setFocus();
        QTest::keyClick(button("Command9"), key,
                        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_NE(form->calculatorWindow(), nullptr);
    }
    // Enter in a box presses nothing.
    closeWindow(form->calculatorWindow());
    QTest::keyClick(box("Text1"), Qt::Key_Return);
    EXPECT_EQ(form->pumps, 0);
}

TEST_F(Form1Usability, MenusHoldTheCommandsWithTheirKeys)
{
    struct Item
    {
        const char* menu;
        const char* action;
        const char* caption;
        QKeySequence keys;
    };
    const Item items[] = {
        {"Файл", "actionSaveReport", "Сохранить о&тчет…", QKeySequence()},
        {"Файл", "actionSaveTables", "Сохранить т&аблицы CSV…", QKeySequence()},
        {"Файл", "actionSaveCanvas", "Сохранить &картинку как…", QKeySequence()},
        {"Файл", "actionExit", "&Выход", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"Эксперимент", "actionStart", "&Начать эксперимент", QKeySequence(Qt::Key_F5)},
        {"Эксперимент", "actionStop", "&Остановить", QKeySequence(Qt::Key_Escape)},
        {"Эксперимент", "actionContinue", "&Продолжить", QKeySequence(Qt::Key_F6)},
        {"Эксперимент", "actionNC0Steps", "NC0 &шагов", QKeySequence(Qt::Key_F7)},
        {"Эксперимент", "actionClear", "О&чистить рисунки", QKeySequence()},
        {"Окна", "actionResults", "&Результаты", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {"Окна", "actionCalculator", "&Калькулятор", QKeySequence(Qt::Key_F9)},
        {"Справка", "actionAbout", "&About", QKeySequence(Qt::Key_F1)},
    };
    QStringList titles;
    for (QAction* m : form->menuBar()->actions())
        titles << m->text();
    EXPECT_EQ(titles, (QStringList{"&Файл", "&Эксперимент", "&Окна", "&Справка"}));
    for (const Item& i : items) {
        SCOPED_TRACE(i.action);
        QAction* a = action(i.action);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(i.caption));
        EXPECT_EQ(a->shortcut(), i.keys);
        EXPECT_TRUE(form->menu(QString::fromUtf8(i.menu))->actions().contains(a));
    }
    EXPECT_EQ(form->menu(QStringLiteral("Вид")), nullptr);
    // The speed submenu, its four choices, no limit chosen.
    auto* speed = form->findChild<QMenu*>(QStringLiteral("menuSpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->title(), QStringLiteral("&Скорость анимации"));
    EXPECT_TRUE(form->menu(QStringLiteral("Эксперимент"))->actions().contains(speed->menuAction()));
    QStringList choices;
    for (QAction* a : speed->actions())
        choices << QString(a->text()).remove(u'&') + (a->isChecked() ? "*" : "");
    EXPECT_EQ(choices, (QStringList{"Без ограничения*", "×10", "×1 (реальное время)", "×0,1"}));
}

TEST_F(Form1Usability, AddedItemsGoAboveExitOrBeforeTheGivenOne)
{
    auto* report = new QAction(QStringLiteral("Первое"));
    auto* tables = new QAction(QStringLiteral("Второе"));
    form->addMenuItem(QStringLiteral("Файл"), report);
    form->addMenuItem(QStringLiteral("Файл"), tables);
    QMenu* file = form->menu(QStringLiteral("Файл"));
    // Below the window's own items (the setup commands and the saves), above
    // the separator.
    const QList<QAction*> items = file->actions().mid(file->actions().indexOf(report) - 1);
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], action("actionSaveCanvas"));
    EXPECT_EQ(items[1], report);
    EXPECT_EQ(items[2], tables);
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4], action("actionExit"));
    EXPECT_EQ(report->parent(), form.get());

    auto* other = new QAction(QStringLiteral("Другое"), form.get());
    form->addMenuItem(QStringLiteral("Окна"), other, action("actionCalculator"));
    EXPECT_EQ(form->menu(QStringLiteral("Окна"))->actions(),
              (QList<QAction*>{action("actionScene"), action("actionResults"), other,
                               action("actionCalculator")}));
}

TEST_F(Form1Usability, MenuKeysRunTheCommandsHandlers)
{
    auto press = [this](QKeySequence keys) { QTest::keySequence(form.get(), keys); };
    press(QKeySequence(Qt::Key_F9));
    EXPECT_NE(form->calculatorWindow(), nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    press(QKeySequence(Qt::Key_F1));
    EXPECT_NE(form->aboutWindow(), nullptr);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));

    // F5 starts a run and Esc, pressed during it, stops it: one more step
    // after the pump that delivered the key, then the report.
    // Esc reaches the window also from a box that has the focus.
    autoRunWithoutDisplay();
    box("Text1")->setFocus();
    atPump(100, [this] { QTest::keyClick(box("Text1"), Qt::Key_Escape); });
    press(QKeySequence(Qt::Key_F5));
    EXPECT_EQ(form->pumps, 100);
    EXPECT_EQ(form->state().stepCount, 101);
    EXPECT_EQ(form->printsAt(591), 1);

    // F6 continues; F7, pressed during it, nests NC0 steps (NC0 = 0: one step).
    atPump(110, [this] { QTest::keyClick(form.get(), Qt::Key_F7); });
    atPump(150, [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
    press(QKeySequence(Qt::Key_F6));
    // The nested run made its step and reported; the stop it left ends the
    // outer run after one more step, with a second report.
    EXPECT_EQ(form->pumps, 110);
    EXPECT_EQ(form->printsAt(591), 3);

    // The clearing item clears the report panel.
    action("actionClear")->trigger();
    EXPECT_EQ(form->reportPanel().image().pixel(40, 5), form->reportPanel().image().pixel(1, 1));
    EXPECT_EQ(form->statusBar()->currentMessage(), QStringLiteral("Рисунки очищены"));

    // Ctrl+Q, from the calculator too, closes every window, as Выход does.
    ondix::Form3* calculator = form->calculatorWindow();
    ASSERT_NE(calculator, nullptr);
    calculator->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(calculator));
    QTest::keySequence(calculator, QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_TRUE(form->isClosed());
    EXPECT_EQ(form->openWindowCount(), 0);
}

TEST_F(Form1Usability, ClosingByTheFrameClosesEveryWindow)
{
    click(button("Command8"));
    click(button("Command9"));
    ASSERT_EQ(form->openWindowCount(), 3);
    form->close(); // what the window manager's close and Alt+F4 do
    EXPECT_TRUE(form->isClosed());
    EXPECT_EQ(form->aboutWindow(), nullptr);
    EXPECT_EQ(form->calculatorWindow(), nullptr);
    EXPECT_EQ(form->openWindowCount(), 0);
}

namespace {

// Every table of the state, entry by entry.
QList<double> allTables(const ondix::ExperimentState& s)
{
    QList<double> values;
    const ondix::PeriodTable* tables[] = {&s.Tn1, &s.Tk1, &s.Tn2, &s.Xn1, &s.Yn1, &s.Xk1,
                                          &s.Yk1, &s.Xn2, &s.Yn2, &s.Xk2, &s.Yk2, &s.Q,
                                          &s.Qn1, &s.Qn2, &s.dT,  &s.v1n, &s.v1k, &s.v1};
    for (const ondix::PeriodTable* t : tables)
        for (std::int32_t i = 0; i < std::int32_t(ondix::PeriodTable::size); ++i)
            values.append((*t)(i).value());
    return values;
}

} // namespace

TEST_F(Form1Usability, SpeedLimitLeavesTheStepsAndResultsAsTheyWere)
{
    struct Run
    {
        QList<double> tables;
        QStringList prints;
        long long pumps;
        double t;
        qint64 wallNs;
    };
    auto run = [this](double speed) {
        openForm();
        form->setAnimationSpeed(speed);
        setText("Text10", QStringLiteral("500"));
        // Yes at the first close, No at the second: two periods, 8,9 s of
        // model time.
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
        QElapsedTimer wall;
        wall.start();
        click(button("Command1"));
        Run r{allTables(form->state()),
              {},
              form->pumps,
              form->state().t.value(),
              wall.nsecsElapsed()};
        for (const TestForm1::Print& p : form->prints)
            r.prints
                << QStringLiteral("%1 %2 %3").arg(int(p.part.kind)).arg(p.part.period).arg(p.text);
        EXPECT_EQ(answerer.boxes.size(), 2);
        return r;
    };
    const Run free = run(0);
    const double fast = 200;
    const Run limited = run(fast);
    EXPECT_EQ(limited.tables, free.tables);
    EXPECT_EQ(limited.prints, free.prints);
    EXPECT_EQ(limited.pumps, free.pumps);
    EXPECT_EQ(limited.t, free.t);
    // The second close, at 8,907 s, jumps to the third period's start at 10 s.
    EXPECT_NEAR(free.t, 10, 1e-6);
    // The limit makes the run wait: 5 s of model time before the question and
    // 3,9 s after it take at least their 200th part, less the last part of a
    // millisecond that each leaves unwaited.
    EXPECT_GE(limited.wallNs, static_cast<qint64>((5.0 + 3.9) / fast * 1e9) - 2'000'000);
}

TEST_F(Form1Usability, TheSpeedChoiceIsRemembered)
{
    auto* speed = form->findChild<QMenu*>(QStringLiteral("menuSpeed"));
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(form->animationSpeed(), 0);
    // A program's first start runs in real time; the menu's choice is kept.
    QSettings().remove(QStringLiteral("mainWindow/animationSpeed"));
    {
        ondix::Form1 first;
        first.applyStartSpeed();
        EXPECT_EQ(first.animationSpeed(), 1);
        EXPECT_TRUE(
            first.findChild<QMenu*>(QStringLiteral("menuSpeed"))->actions().at(2)->isChecked());
    }
    const double factors[] = {0, 10, 1, 0.1};
    for (int chosen : {1, 3, 2, 0}) {
        SCOPED_TRACE(chosen);
        speed->actions().at(chosen)->trigger();
        EXPECT_EQ(form->animationSpeed(), factors[chosen]);
        // The next window starts with it.
        ondix::Form1 next;
        next.applyStartSpeed();
        EXPECT_EQ(next.animationSpeed(), factors[chosen]);
        auto* nextSpeed = next.findChild<QMenu*>(QStringLiteral("menuSpeed"));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(nextSpeed->actions().at(i)->isChecked(), i == chosen) << i;
    }
    // A remembered value that is no choice of the menu is no limit.
    for (const QVariant& odd : {QVariant(5.0), QVariant(-1.0), QVariant(QStringLiteral("x"))}) {
        SCOPED_TRACE(odd.toString().toStdString());
        QSettings().setValue(QStringLiteral("mainWindow/animationSpeed"), odd);
        ondix::Form1 next;
        EXPECT_EQ(next.animationSpeed(), 0);
        EXPECT_TRUE(
            next.findChild<QMenu*>(QStringLiteral("menuSpeed"))->actions().at(0)->isChecked());
    }
}

TEST_F(Form1Usability, ASmallScreenScrollsTheClientAreaWithEveryControlWithinReach)
{
    form->fitToScreen(QRect(0, 0, 640, 420));
    QCoreApplication::processEvents();
    EXPECT_LE(form->width(), 640);
    EXPECT_LE(form->height(), 420);
    EXPECT_EQ(form->clientArea()->size(), QSize(792, 559));
    QScrollArea* scroll = form->scrollArea();
    EXPECT_TRUE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
    // Every control, «Выход» the last, can be scrolled into view whole.
    // (Check1 reaches 4 pixels past the client area's edge in the layout: its
    // part within the area counts.)
    QWidget* client = form->clientArea();
    for (const char* name : {"Command16", "Label14", "Label13", "Command1", "Check1", "Frame1"}) {
        SCOPED_TRACE(name);
        QWidget* w = control(name);
        scroll->ensureWidgetVisible(w, 0, 0);
        const QRect shown = QRect(w->mapTo(client, QPoint(0, 0)), w->size()) & client->rect();
        const QRect onViewport(client->mapTo(scroll->viewport(), shown.topLeft()), shown.size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(onViewport));
    }
    // The menu bar and the status line stay in view.
    EXPECT_EQ(form->statusBar()->geometry().bottom(), form->height() - 1);

    // The window stays within the area it is fitted to, its frame too.
    form->fitToScreen(QRect(100, 200, 1000, 800));
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(100, 200));
    form->move(1500, 900);
    form->fitToScreen(wideScreen);
    EXPECT_EQ(form->frameGeometry().bottomRight(), QPoint(1919, 1079));

    // On a screen with room again, all of it shows.
    form->fitToScreen(wideScreen);
    QCoreApplication::processEvents();
    EXPECT_EQ(scroll->viewport()->size(), QSize(792, 559));
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
}

TEST_F(Form1Usability, TheOtherWindowsOpenBesideTheMainWindow)
{
    click(button("Command9"));
    click(button("Command8"));
    const QRect main = form->frameGeometry();
    const QRect calculator = form->calculatorWindow()->frameGeometry();
    const QRect about = form->aboutWindow()->frameGeometry();
    EXPECT_FALSE(calculator.intersects(main));
    EXPECT_FALSE(about.intersects(main));
    EXPECT_FALSE(about.intersects(calculator));
    EXPECT_TRUE(wideScreen.contains(calculator));
    EXPECT_TRUE(wideScreen.contains(about));
    EXPECT_EQ(calculator.left(), main.right() + 1); // to its right, at its top
    EXPECT_EQ(calculator.top(), main.top());

    // A screen a pixel too narrow for the calculator's frame to its right:
    // it opens below instead.
    closeWindow(form->calculatorWindow());
    closeWindow(form->aboutWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int frameWidth = form->frameGeometry().width() - form->width();
    const QRect narrow(0, 0, main.right() + 1 + 355 + frameWidth - 1, 1080);
    form->fitToScreen(narrow);
    click(button("Command9"));
    const QRect below = form->calculatorWindow()->frameGeometry();
    EXPECT_TRUE(narrow.contains(below));
    EXPECT_FALSE(below.intersects(main));
    EXPECT_EQ(below.top(), main.bottom() + 1);

    // Without room beside it, they keep clear of the commands and the formula.
    closeWindow(form->calculatorWindow());
    closeWindow(form->aboutWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form->fitToScreen(QRect(0, 0, 1024, 700));
    click(button("Command9"));
    click(button("Command8"));
    for (QWidget* w : {static_cast<QWidget*>(form->calculatorWindow()),
                       static_cast<QWidget*>(form->aboutWindow())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_TRUE(QRect(0, 0, 1024, 700).contains(w->frameGeometry()));
        for (const char* name : {"Command1", "Frame1", "Check1", "Command2"}) {
            const QRect r(control(name)->mapToGlobal(QPoint(0, 0)), control(name)->size());
            EXPECT_FALSE(w->frameGeometry().intersects(r)) << name;
        }
    }
}

TEST_F(Form1Usability, TheStatusLineSaysWhatWasJustDone)
{
    EXPECT_EQ(status(), QStringLiteral("Задайте данные и нажмите «Начать эксперимент» (F5)"));

    // During a run, then after its stop.
    autoRunWithoutDisplay();
    QString during;
    atPump(20, [this, &during] { during = status(); });
    clickAtPump(30, "Command2");
    click(button("Command1"));
    EXPECT_EQ(during, QStringLiteral("Эксперимент идет: период 1"));
    EXPECT_EQ(status(), QStringLiteral("Эксперимент остановлен: период 1"));
    // A second run of the same window shows as going again.
    during.clear();
    atPump(form->pumps + 5, [this, &during] { during = status(); });
    clickAtPump(form->pumps + 10, "Command2");
    click(button("Command3"));
    EXPECT_EQ(during, QStringLiteral("Эксперимент идет: период 1"));
    EXPECT_EQ(status(), QStringLiteral("Эксперимент остановлен: период 1"));

    // A manual run's period number follows the closes; No at the second
    // close stops in period 2.
    openForm();
    setText("Text10", QStringLiteral("1000"));
    {
        ModalAnswerer answerer({QMessageBox::Yes, QMessageBox::No});
        atPump(6000, [this, &during] { during = status(); });
        click(button("Command1"));
    }
    EXPECT_EQ(during, QStringLiteral("Эксперимент идет: период 2"));
    EXPECT_EQ(status(), QStringLiteral("Эксперимент остановлен: период 2"));

    // A failing run: its message, then the status says it broke off.
    {
        ModalAnswerer answerer;
        setText("Text19", QStringLiteral("0"));
        setText("Text10", QStringLiteral("2"));
        click(button("Command1"));
        ASSERT_EQ(answerer.boxes.size(), 1);
    }
    EXPECT_EQ(status(), QStringLiteral("Эксперимент прерван: период 1"));

    // A saved picture names its file in full; a failed save keeps its box.
    const ondixtest::TemporaryCurrentFolder folder;
    ASSERT_TRUE(folder.isValid());
    setText("Text21", QStringLiteral("7"));
    click(button("Command6"));
    EXPECT_EQ(status(), QStringLiteral("Картинка сохранена: ") +
                            QFileInfo(QStringLiteral("Ondix7.bmp")).absoluteFilePath());
    EXPECT_TRUE(status().endsWith(QStringLiteral("/Ondix7.bmp")));
    EXPECT_TRUE(QFileInfo(status().mid(20)).isAbsolute());
    {
        ModalAnswerer answerer;
        setText("Text21", QStringLiteral("/нет/папки"));
        click(button("Command6"));
        ASSERT_EQ(answerer.boxes.size(), 1);
        EXPECT_EQ(answerer.boxes[0].text, QStringLiteral("Ошибка сохранения изображения"));
    }
    EXPECT_TRUE(status().startsWith(QStringLiteral("Картинка сохранена: ")));

    // What the engine reports, such as a refused press.
    form->showStatus(ondix::messages::tooManyRuns());
    EXPECT_EQ(status(), ondix::messages::tooManyRuns());
}
