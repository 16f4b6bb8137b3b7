#include "ui/main/form1.h"

#include "drawing/reportpanel.h"
#include "drawing/scene.h"
#include "drawing/surfaceview.h"
#include "engine/exactexperiment.h"
#include "engine/experiment.h"
#include "engine/inputboxes.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "ui/about/form2.h"
#include "ui/about/howto.h"
#include "ui/calculator/form3.h"
#include "ui/common/appicon.h"
#include "ui/common/controls.h"
#include "ui/common/dialogfont.h"
#include "ui/common/languagemenu.h"
#include "ui/common/messagebox.h"
#include "ui/common/placement.h"
#include "ui/common/twips.h"
#include "ui/common/wheelscroll.h"
#include "ui/main/form1controls.h"
#include "ui/main/form1hosts.h"
#include "ui/main/form1status.h"
#include "ui/main/setupactions.h"
#include "ui/main/speedmenu.h"
#include "ui/results/resultswindow.h"
#include "ui/results/savefiles.h"
#include "ui/scene/scenewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

namespace ondix {

namespace {

// The report panel's width before the window's Load widens it to 1.1 times its
// frame's (SetUpReportPanel), reaching under the scroll bar.
constexpr int reportFrameWidth = px(5475);
constexpr int reportInitialWidth = px(2475);
static_assert(reportWidth == (11 * reportFrameWidth + 5) / 10);

// The client area, which holds every control.
constexpr QSize clientAreaSize(px(11880), px(8385));

// A wheel notch scrolls the report panel by this many text lines.
constexpr int wheelLines = 3;

} // namespace

Form1::Form1(QWidget* parent, const HostFactory& makeHost)
    : QMainWindow(parent), canvas_(std::make_shared<DrawingSurface>(canvasWidth, canvasHeight)),
      // The report panel is 16383 pixels high, of which the view shows some
      // 200 at a time: it keeps its prints and draws the rows that are seen.
      report_(std::make_shared<DrawingSurface>(reportInitialWidth, reportHeight,
                                               DrawingSurface::Retention::Drawings)),
      hosts_(std::make_unique<Form1Hosts>(*this)),
      about_(windows_.add([this] { return placed(new Form2); })),
      calculator_(windows_.add([this] { return placed(new Form3(calculatorState_)); })),
      // The results window opens where it was last left.
      results_(windows_.add([this] {
          return new ResultsWindow(
              state_, printedReport_, [this] { return host_->formulaChoice(); },
              // The formula of now, its Auto box included.
              [this](FormulaChoice formula, std::int32_t periods) {
                  return ExactRun(startTexts_, formula, periods);
              });
      })),
      scene_(windows_.add([this] { return new SceneWindow(*hosts_); })),
      howTo_(windows_.add([this] { return placed(new HowToWindow); })),
      screenPace_(this, [this] { return !closed_; }), placement_(*this, clientAreaSize),
      runPace_([this] { return state_.t.value(); }, [this] { return !closed_; })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Ondix1"));
    setWindowIcon(appIcon());
    // The captions are longer for their widths than the other windows': a
    // pixel more and narrowed a little, they fit.
    setFont(dialogFont(11, 85));

    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("clientArea"));
    client_->setFixedSize(clientAreaSize);
    scroll_ = new QScrollArea(this);
    scroll_->setObjectName(QStringLiteral("clientScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidget(client_);
    setCentralWidget(scroll_);

    buildLayout();
    const QHash<QString, QString> boxAbout = describeControls();
    HostWindow& window = *this;
    host_ = makeHost ? makeHost(hostControls(boxAbout), window)
                     : std::make_unique<ControlsHost>(hostControls(boxAbout), window);
    buildMenus();
    connectHandlers();
    Form1_Load();
    setupActions_ = new SetupActions(*hosts_, *this);
    addSetupItems();
    buildResultsItems();

    showStatus(status::ready());

    // The window opens with its top-left corner where the layout puts the
    // client area; nothing in it follows a resize, so it keeps its size.
    move(px(60), px(450));
    placement_.fitUnbounded();
}

Form1::~Form1() = default;

void Form1::buildLayout()
{
    buildSurfaces();
    // Labels first, so that a box lying a pixel into its label stays on top.
    QHash<QString, QLabel*> labels;
    for (const LabelledBoxLayout& b : form1::boxLayout())
        if (b.label)
            labels.insert(QString::fromUtf8(b.box),
                          makeBoxLabel(client_, b, Qt::AlignLeft | Qt::AlignVCenter));
    const QHash<QString, QString> texts = form1::openingTexts();
    for (const LabelledBoxLayout& b : form1::boxLayout()) {
        const QString name = QString::fromUtf8(b.box);
        QLineEdit* box = makeTextBox(client_, b, texts.value(name, name));
        // Narrower digits, so that a default such as "86,60254" shows whole.
        box->setFont(dialogFont(11, 78));
        boxes_.insert(name, box);
        // A screen reader names the box by its label.
        if (QLabel* label = labels.value(name)) label->setBuddy(box);
    }
    boxes_.value(QStringLiteral("Text21"))->setAccessibleName(tr("номер картинки"));
    for (OutputBox box : outputBoxes)
        outputBoxes_[std::size_t(box)] = boxes_.value(outputBoxName(box));
    for (QLineEdit* box : outputBoxes_)
        makeReadOnly(box);
    for (const InputBoxRow& row : inputBoxes)
        inputBoxes_[std::size_t(row.box)] = boxes_.value(inputBoxName(row.box));
    // Its caption is a little too wide for the room left of its box.
    labels.value(outputBoxName(OutputBox::Text20))->setFont(dialogFont(11, 82));
    for (const ButtonLayout& b : form1::buttonLayout())
        makeButton(client_, b);

    Check1 = new QCheckBox(tr("Auto"), client_);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(11205, 5190, 735, 195));
    buildFormulaFrame();
    checkBoxes_ = {Check1, Check2, Check3};
}

void Form1::buildFormulaFrame()
{
    Frame1 = new QGroupBox(tr("по формуле"), client_);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(9360, 5400, 2415, 735));

    auto option = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* button = new QRadioButton(tr(caption), Frame1);
        button->setObjectName(QString::fromUtf8(name));
        button->setGeometry(twipsRect(left, top, width, 195));
        return button;
    };
    auto check = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* box = new QCheckBox(tr(caption), Frame1);
        box->setObjectName(QString::fromUtf8(name));
        box->setGeometry(twipsRect(left, top, width, 195));
        return box;
    };
    Option1 = option("Option1", QT_TR_NOOP("Фрелана"), 60, 240, 1095);
    Check2 = check("Check2", QT_TR_NOOP("+К"), 1200, 240, 615);
    Check3 = check("Check3", QT_TR_NOOP("+Л"), 1800, 240, 615);
    Option3 = option("Option3", QT_TR_NOOP("Лоренца"), 60, 480, 1095);
    Option2 = option("Option2", QT_TR_NOOP("Кварена"), 1320, 480, 855);
    Option2->setChecked(true);
    // Its width in the layout clips the caption; the frame has room to its right.
    const int room = Frame1->contentsRect().right() - Option2->x();
    Option2->resize(qBound(Option2->width(), Option2->sizeHint().width(), room), Option2->height());
}

void Form1::buildSurfaces()
{
    Picture1 = new SurfaceView(canvas_, client_);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(px(120), px(0));
    Picture1->setAccessibleName(tr("Рисунок эксперимента"));
    Picture1->setAccessibleDescription(
        tr("Анимация: пути источника и приемника, фронты сигнала, точки излучения и "
           "приема по периодам на сетке в метрах"));

    picBox = new QFrame(client_);
    picBox->setObjectName(QStringLiteral("picBox"));
    picBox->setGeometry(twipsRect(0, 5160, 5475, 3195));
    picBox->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    picBox->setLineWidth(2);
    // The area inside picBox's border: the scroll bar's 209 pixels high. It
    // clips the tall panel.
    picBoxArea = new QWidget(picBox);
    picBoxArea->setObjectName(QStringLiteral("picBoxArea"));
    picBoxArea->setGeometry(picBox->contentsRect());

    picMain = new SurfaceView(report_, picBoxArea);
    picMain->setObjectName(QStringLiteral("picMain"));
    picMain->move(0, 0);
    picMain->setAccessibleName(tr("Отчет"));
    picMain->setAccessibleDescription(
        tr("Отчет эксперимента: обозначения, времена и координаты каждого периода, "
           "наблюдаемая и рассчитанная частоты приема"));

    vsbScroll = new QScrollBar(Qt::Vertical, picBoxArea);
    vsbScroll->setObjectName(QStringLiteral("vsbScroll"));
    vsbScroll->setGeometry(twipsRect(5220, 0, 210, 3135));
    vsbScroll->setAccessibleName(tr("Прокрутка отчета"));
    vsbScroll->raise();

    screenPace_.addView(Picture1);
    screenPace_.addView(picMain);

    auto* wheel = new WheelScroll(
        vsbScroll, [this] { return wheelLines * report_->lineHeight(); }, this);
    wheel->watch(picMain);
    wheel->watch(picBoxArea);
    wheel->watch(vsbScroll);
}

QHash<QString, QString> Form1::describeControls()
{
    QHash<QString, QString> boxAbout;
    for (const form1::ControlAbout& c : form1::controlAbout()) {
        const QString name = QString::fromUtf8(c.name);
        const QString about = tr(c.about);
        QWidget* control = client_->findChild<QWidget*>(name);
        Q_ASSERT_X(control, "Form1", qPrintable(QStringLiteral("no control named ") + name));
        control->setToolTip(about);
        if (boxes_.contains(name)) boxAbout.insert(name, about);
    }
    return boxAbout;
}

ControlsHost::Controls Form1::hostControls(const QHash<QString, QString>& boxAbout)
{
    std::array<QString, outputBoxCount> outputAbout;
    for (OutputBox box : outputBoxes)
        outputAbout[std::size_t(box)] = boxAbout.value(outputBoxName(box));
    return {.window = this,
            .scroll = scroll_,
            .inputBoxes = inputBoxes_,
            .outputBoxes = outputBoxes_,
            .outputAbout = outputAbout,
            .option1 = Option1,
            .option2 = Option2,
            .checkBoxes = checkBoxes_,
            .state = state_,
            .canvas = *canvas_,
            .report = *report_,
            .printedReport = printedReport_,
            .screenPace = screenPace_,
            .runPace = runPace_};
}

void Form1::buildMenus()
{
    for (const form1::MenuTitle& t : form1::menuTitles()) {
        QMenu* m = menuBar()->addMenu(tr(t.caption));
        menus_.insert(QString::fromUtf8(t.name), m);
    }
    // An item of the window's own: the command's handler, run by the same
    // event pump as its button.
    auto item = [this](const char* menu, const char* name, const char* caption,
                       const QKeySequence& keys, void (Form1::*handler)()) {
        QAction* action = makeAction(this, name, tr(caption), keys, {}, handler);
        menus_.value(QString::fromUtf8(menu))->addAction(action);
        return action;
    };
    QMenu* file = menus_.value(QStringLiteral("Файл"));
    menuEnds_.insert(QStringLiteral("Файл"), file->addSeparator());
    QAction* exit = item("Файл", "actionExit", QT_TR_NOOP("&Выход"),
                         QKeySequence(Qt::CTRL | Qt::Key_Q), &Form1::Command16_Click);
    // Ctrl+Q ends the program from its other windows too.
    exit->setShortcutContext(Qt::ApplicationShortcut);

    item("Эксперимент", "actionStart", QT_TR_NOOP("&Начать эксперимент"), QKeySequence(Qt::Key_F5),
         &Form1::Command1_Click);
    item("Эксперимент", "actionStop", QT_TR_NOOP("&Остановить"), QKeySequence(Qt::Key_Escape),
         &Form1::Command2_Click);
    item("Эксперимент", "actionContinue", QT_TR_NOOP("&Продолжить"), QKeySequence(Qt::Key_F6),
         &Form1::Command3_Click);
    item("Эксперимент", "actionNC0Steps", QT_TR_NOOP("NC0 &шагов"), QKeySequence(Qt::Key_F7),
         &Form1::Command4_Click);
    item("Эксперимент", "actionNextPeriod", QT_TR_NOOP("Сле&дующий период"),
         QKeySequence(Qt::Key_F8), &Form1::NextPeriod_Click)
        ->setStatusTip(tr("Дойти до закрытия следующего периода, остановиться и вывести отчет"));
    item("Эксперимент", "actionClear", QT_TR_NOOP("О&чистить рисунки"), QKeySequence(),
         &Form1::Command5_Click);
    QMenu* experiment = menus_.value(QStringLiteral("Эксперимент"));
    experiment->addSeparator();
    speedMenu_ = new SpeedMenu(runPace_, experiment, this);

    item("Окна", "actionCalculator", QT_TR_NOOP("&Калькулятор"), QKeySequence(Qt::Key_F9),
         &Form1::Command9_Click);
    item("Справка", "actionAbout", QT_TR_NOOP("&About"), QKeySequence(Qt::Key_F1),
         &Form1::Command8_Click);
    menus_.value(QStringLiteral("Справка"))
        ->addAction(makeAction(this, "actionHowTo", tr("&Как пользоваться"),
                               QKeySequence(Qt::SHIFT | Qt::Key_F1), {},
                               [this] { windows_.show(howTo_); }));
    // The language of the next start; the window owns the submenu.
    menu(QStringLiteral("Справка"))->addMenu(makeLanguageMenu(this));
}

// The setup commands: in «Файл» at its top, the scenarios at the end of
// «Эксперимент».
void Form1::addSetupItems()
{
    addMenuItem(QStringLiteral("Файл"), setupActions_->openAction());
    addMenuItem(QStringLiteral("Файл"), setupActions_->saveAction());
    addMenuItem(QStringLiteral("Файл"), setupActions_->recentMenu()->menuAction());
    // Another copy of the program may have changed the list meanwhile.
    connect(menu(QStringLiteral("Файл")), &QMenu::aboutToShow, setupActions_,
            &SetupActions::fillRecentMenu);
    addMenuItem(QStringLiteral("Эксперимент"), setupActions_->scenarioMenu()->menuAction());
}

// The saves and the results window, below the setup commands. The saves ask
// for a file in a modal dialog, and so work during a run as the buttons do:
// the run waits in the pump until the dialog is closed.
void Form1::buildResultsItems()
{
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    addMenuItem(QStringLiteral("Файл"), separator);
    addMenuItem(QStringLiteral("Файл"),
                makeAction(this, "actionSaveReport", tr("Сохранить о&тчет…"), QKeySequence(),
                           tr("Сохранить отчет последнего запуска в текстовый файл"),
                           [this] { saveReport(); }));
    addMenuItem(QStringLiteral("Файл"),
                makeAction(this, "actionSaveTables", tr("Сохранить т&аблицы CSV…"), QKeySequence(),
                           tr("Сохранить таблицы периодов в файл CSV для электронной таблицы"),
                           [this] { saveTablesCsv(); }));
    addMenuItem(QStringLiteral("Файл"),
                makeAction(this, "actionSaveCanvas", tr("Сохранить &картинку как…"), QKeySequence(),
                           tr("Сохранить рисунок эксперимента в файл PNG или BMP"),
                           [this] { saveCanvasAs(); }));
    addMenuItem(QStringLiteral("Окна"),
                makeAction(this, "actionScene", tr("&Сцена"), QKeySequence(Qt::CTRL | Qt::Key_E),
                           tr("Окно сцены: весь эксперимент в метрах, с масштабом и слежением"),
                           [this] { openScene(); }),
                findChild<QAction*>(QStringLiteral("actionCalculator")));
    addMenuItem(QStringLiteral("Окна"),
                makeAction(this, "actionResults", tr("&Результаты"),
                           QKeySequence(Qt::CTRL | Qt::Key_R),
                           tr("Окно результатов: график, таблица и отчет по периодам"),
                           [this] { openResults(); }),
                findChild<QAction*>(QStringLiteral("actionCalculator")));
}

QMenu* Form1::menu(const QString& title) const
{
    return menus_.value(title);
}

void Form1::addMenuItem(const QString& title, QAction* action, QAction* before)
{
    QMenu* m = menu(title);
    Q_ASSERT_X(m, "Form1", qPrintable(QStringLiteral("no menu titled ") + title));
    if (action->parent() != this) action->setParent(this);
    m->insertAction(before ? before : menuEnds_.value(title), action);
}

void Form1::connectHandlers()
{
    auto button = [this](const char* name) {
        return client_->findChild<QPushButton*>(QString::fromUtf8(name));
    };
    connect(button("Command1"), &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(button("Command2"), &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(button("Command3"), &QPushButton::clicked, this, &Form1::Command3_Click);
    connect(button("Command4"), &QPushButton::clicked, this, &Form1::Command4_Click);
    connect(button("Command5"), &QPushButton::clicked, this, &Form1::Command5_Click);
    connect(button("Command6"), &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(button("Command8"), &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(button("Command9"), &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(button("Command16"), &QPushButton::clicked, this, &Form1::Command16_Click);
    // Clicked, not toggled: clearing the other box from code is no click on it.
    for (CheckBox box : {CheckBox::Check2, CheckBox::Check3})
        connect(checkBox(box), &QCheckBox::clicked, this, [this, box] { checkClicked(box); });
    for (QLineEdit* box : inputBoxes_) {
        connect(box, &QLineEdit::textChanged, this, [this] {
            if (SceneWindow* scene = sceneWindow()) scene->inputsChanged();
        });
        // The run has read its inputs at its start.
        connect(box, &QLineEdit::textEdited, this, [this] {
            if (runInProgress()) showStatus(status::appliesAtNextStart());
        });
    }
    connect(vsbScroll, &QScrollBar::valueChanged, this, &Form1::vsbScroll_Change);
    connect(vsbScroll, &QScrollBar::sliderMoved, this, &Form1::vsbScroll_Scroll);
}

void Form1::Form1_Load()
{
    state_.setConstants();
    ondix::DrawGrid(*canvas_);
    // Its scale and its width; the view follows the surface's new size.
    SetUpReportPanel(*report_);

    // The range reaches the panel's bottom, so that all of a long report can be
    // read (the top 2209 pixels only, were the maximum 2000).
    vsbScroll->setRange(0, picMain->height() - picBoxArea->height());
    vsbScroll->setSingleStep(2);
    vsbScroll->setPageStep(20);
    vsbScroll->setValue(0);
}

// The engine entries run straight from their clicks and trap their own
// failures, so none reaches the event loop that delivered the click. Once a run
// has returned, the window shows its last state.
void Form1::Command1_Click()
{
    // The texts this start reads, for the exact experiment of its periods.
    for (const InputBoxRow& row : inputBoxes)
        startTexts_[row.box] = host_->inputText(row.box);
    runCommand(&StartExperiment);
}

void Form1::Command2_Click()
{
    StopExperiment(state_);
}

void Form1::Command3_Click()
{
    runCommand(&ContinueExperiment);
}

void Form1::Command4_Click()
{
    runCommand(&RunNC0Steps);
}

void Form1::Command5_Click()
{
    ClearDrawings(*report_, *canvas_);
    showStatus(status::cleared());
}

void Form1::Command6_Click()
{
    const QString number = pictureText();
    if (!SavePicture(*canvas_, number)) {
        showMessageBox(this, messages::saving(), messages::title());
        return;
    }
    showStatus(status::saved(QFileInfo(pictureFileName(number)).absoluteFilePath()));
}

void Form1::Command8_Click()
{
    windows_.show(about_);
}

void Form1::Command9_Click()
{
    windows_.show(calculator_);
}

void Form1::NextPeriod_Click()
{
    runCommand(&RunToNextClose);
}

void Form1::Command16_Click()
{
    if (!closed_) close();
    windows_.closeAll();
}

void Form1::runCommand(void (*entry)(ExperimentState&, ExperimentHost&))
{
    runPace_.restart();
    entry(state_, *host_);
    host_->commandReturned();
    runPace_.restart();
    screenPace_.showNow();
    if (SceneWindow* scene = sceneWindow()) scene->runEnded();
}

void Form1::runStarted()
{
    if (SceneWindow* scene = sceneWindow()) scene->runStarted();
}

void Form1::periodClosed()
{
    refreshResults();
    if (SceneWindow* scene = sceneWindow()) scene->periodClosed();
}

void Form1::reportBuilt()
{
    refreshResults();
}

void Form1::reportPrinted()
{
    postResultsRefresh();
}

void Form1::frameDrawn()
{
    if (SceneWindow* scene = sceneWindow()) scene->frameDrawn();
}

void Form1::showStatus(const QString& text)
{
    if (closed_) return;
    statusBar()->showMessage(text);
}

void Form1::setAnimationSpeed(double factor)
{
    speedMenu_->setSpeed(factor);
}

void Form1::applyStartSpeed()
{
    speedMenu_->applyStartSpeed();
}

void Form1::fitToScreen(const QRect& area)
{
    placement_.fitTo(area);
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    placement_.shown();
}

void Form1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (!closed_) placement_.moved();
}

QWidget* Form1::placed(QWidget* window) const
{
    // The commands of this window, which another window must not hide.
    QList<const QWidget*> commands;
    for (const char* name : {"Command1", "Frame1", "Check1", "Command16", "Text9"})
        commands.append(client_->findChild<QWidget*>(QString::fromUtf8(name)));
    return placement_.placed(window, commands, {aboutWindow(), calculatorWindow()});
}

void Form1::applySetup(const Setup& setup)
{
    auto show = [](QLineEdit* box, const QString& text) {
        box->setText(text);
        box->setCursorPosition(0);
    };
    for (auto it = setup.inputs.cbegin(); it != setup.inputs.cend(); ++it)
        show(textBox(it.key()), it.value());
    if (setup.picture) show(boxes_.value(QStringLiteral("Text21")), *setup.picture);
    FormulaChoice choice = host_->formulaChoice();
    setup.applyTo(choice);
    showChoice(choice);
    // Unlike a box, the end of a run belongs to the setup's story: one
    // without it runs to the last period.
    setPeriods(setup.periods);
    showSetupText(setup.title.value_or(QString()), setup.description.value_or(QString()));
}

void Form1::showSetupText(const QString& title, const QString& description)
{
    setupTitle_ = title;
    setupDescription_ = description;
    if (SceneWindow* scene = sceneWindow()) scene->setupApplied();
}

bool Form1::setPeriods(std::optional<std::int32_t> periods)
{
    if (periods && !isPeriodsValue(*periods)) return false;
    periods_ = periods;
    return true;
}

void Form1::checkClicked(CheckBox box)
{
    FormulaChoice choice = host_->formulaChoice();
    choice.setChecked(box, checkBox(box)->isChecked());
    showChoice(choice);
}

void Form1::showChoice(const FormulaChoice& choice)
{
    QRadioButton* option = choice.mode == FormulaMode::ShockWave  ? Option1
                           : choice.mode == FormulaMode::Retarded ? Option2
                                                                  : Option3;
    if (!option->isChecked()) option->setChecked(true);
    for (CheckBox box : checkBoxes)
        if (checkBox(box)->isChecked() != choice.checked(box))
            checkBox(box)->setChecked(choice.checked(box));
}

void Form1::vsbScroll_Change(int value)
{
    moveReportPanel(value);
}

void Form1::vsbScroll_Scroll(int value)
{
    moveReportPanel(value);
}

void Form1::moveReportPanel(int value)
{
    picMain->move(0, -value);
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A run cannot go on unseen once its window is gone: from now on the pump
    // reports no open window, so a run ends silently at its next pump, and the
    // host no longer touches the controls.
    closed_ = true;
    event->accept();
    // Closing the main window ends the program, as Выход does; the scene
    // opens at the next start if it is open now.
    const bool sceneOpen = sceneWindow() != nullptr;
    windows_.closeAll();
    QSettings().setValue(SceneWindow::openKey(), sceneOpen);
}

int Form1::openWindowCount() const
{
    const int self = !closed_ && isVisible() ? 1 : 0;
    return self + windows_.openCount();
}

Form2* Form1::aboutWindow() const
{
    return windows_.window<Form2>(about_);
}

Form3* Form1::calculatorWindow() const
{
    return windows_.window<Form3>(calculator_);
}

QString Form1::pictureText() const
{
    return boxes_.value(QStringLiteral("Text21"))->text();
}

// The results window and the saves.

void Form1::openResults()
{
    windows_.show(results_);
}

ResultsWindow* Form1::resultsWindow() const
{
    return windows_.window<ResultsWindow>(results_);
}

void Form1::openScene()
{
    const bool first = !sceneWindow();
    QWidget* scene = windows_.show(scene_);
    // Beside this window the first time, where it was left afterwards.
    if (first && !QSettings().contains(QStringLiteral("scene/geometry"))) placed(scene);
    QSettings().setValue(SceneWindow::openKey(), true);
}

bool Form1::sceneWantedAtStart() const
{
    return QSettings().value(SceneWindow::openKey(), true).toBool();
}

SceneWindow* Form1::sceneWindow() const
{
    return windows_.window<SceneWindow>(scene_);
}

bool Form1::saveReport()
{
    return saveReportAs(this, printedReport_);
}

bool Form1::saveTablesCsv()
{
    return saveTablesAs(this, state_);
}

bool Form1::saveCanvasAs()
{
    return ondix::saveCanvasAs(this, canvas_->image());
}

void Form1::refreshResults()
{
    resultsRefreshPosted_ = false;
    if (ResultsWindow* results = resultsWindow()) results->refresh();
}

// A print starts a new experiment's legend or a report, which may fail before
// it is built in full; once the engine is back in the event loop the results
// window shows what was printed. One refresh at most is on its way.
void Form1::postResultsRefresh()
{
    if (resultsRefreshPosted_ || !resultsWindow()) return;
    resultsRefreshPosted_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (resultsRefreshPosted_) refreshResults();
        },
        Qt::QueuedConnection);
}

} // namespace ondix
