#include "form1.h"

#include "appicon.h"
#include "controls.h"
#include "defaults.h"
#include "dialogfont.h"
#include "experiment.h"
#include "form2.h"
#include "form3.h"
#include "messagebox.h"
#include "numbertext.h"
#include "surfaceview.h"
#include "twips.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QWheelEvent>

namespace ondix {

namespace {

// The report panel's width before the window's Load widens it to 1.1 times its
// frame's (SetUpReportPanel), reaching under the scroll bar.
constexpr int reportFrameWidth = px(5475);
constexpr int reportInitialWidth = px(2475);
static_assert(reportWidth == (11 * reportFrameWidth + 5) / 10);

// A wheel notch scrolls the report panel by this many text lines.
constexpr int wheelLines = 3;

// Layout of the input and output boxes with their labels, in twips. Their
// texts are set apart, since some are numbers written in the user's locale.
const LabelledBoxLayout boxLayout[] = {
    {"Text1", 5880, 5160, 735, "Label68", "X1n", 5520, 5160, 375},
    {"Text2", 5880, 5520, 735, "Label69", "X2n", 5520, 5520, 375},
    {"Text5", 5880, 5880, 735, "Label58", "Y1n", 5520, 5880, 495},
    {"Text6", 5880, 6240, 735, "Label1", "Y2n", 5520, 6240, 495},
    {"Text3", 7020, 5160, 735, "Label70", "VX1", 6660, 5160, 375},
    {"Text4", 7020, 5520, 735, "Label71", "VX2", 6660, 5520, 375},
    {"Text7", 7020, 5880, 735, "Label2", "VY1", 6660, 5880, 375},
    {"Text8", 7020, 6240, 735, "Label3", "VY2", 6660, 6240, 375},
    {"Text9", 10800, 6240, 975, "Label4", " шаг, с", 10200, 6240, 615},
    {"Text11", 8640, 6600, 735, "Label6", "частота передатчика на источнике, Гц", 5520, 6600, 3015},
    {"Text10", 8880, 7320, 495, "Label5", "выводить информацию через NC0 шагов =", 5520, 7320,
     3375},
    {"Text12", 8880, 7680, 1215, "Label7", "скорость распространения сигнала, м/с", 5520, 7680,
     3255},
    {"Text19", 10080, 8040, 735, "Label14", "масштаб, м/см", 8760, 8040, 1335},
    {"Text21", 11400, 7320, 375, nullptr, nullptr, 0, 0, 0},
    {"Text13", 8160, 5160, 1095, "Label8", "X1=", 7800, 5160, 375},
    {"Text14", 8160, 5520, 1095, "Label9", "X2=", 7800, 5520, 375},
    {"Text15", 8160, 5880, 1095, "Label10", "Y1=", 7800, 5880, 375},
    {"Text16", 8160, 6240, 1095, "Label11", "Y2=", 7800, 6240, 375},
    {"Text20", 7320, 6960, 375, "Label15", "№ периода у источника", 5520, 6960, 1815},
    {"Text17", 8640, 6960, 735, "Label12", "время, с =", 7800, 6960, 855},
    {"Text18", 7800, 8040, 855, "Label13", "расстояние до приемника, м", 5520, 8040, 2295},
};

// The boxes' texts at opening, in the locale of that moment: the input boxes'
// defaults, the picture number 1 and the period 0; the other output boxes show
// their own names.
QHash<QString, QString> openingTexts()
{
    QHash<QString, QString> texts = defaultInputTexts();
    texts.insert(QStringLiteral("Text21"), integerText(1));
    texts.insert(QStringLiteral("Text20"), integerText(0));
    return texts;
}

const ButtonLayout buttonLayout[] = {
    {"Command1", "Начать эксперимент", 9360, 5160, 1815},
    {"Command8", "About", 9360, 6240, 735},
    {"Command2", "Остановить", 9420, 6600, 1095},
    {"Command3", "Продолжить", 10620, 6600, 1155},
    {"Command4", "NC0 шагов", 9420, 6960, 1095},
    {"Command9", "Калькулятор", 10620, 6960, 1155},
    {"Command6", "Сохранить картинку №", 9420, 7320, 1935},
    {"Command5", "Очистить рисунки", 10200, 7680, 1575},
    {"Command16", "Выход", 10920, 8040, 855},
};

} // namespace

Form1::Form1(QWidget* parent)
    : QWidget(parent, Qt::Window),
      canvas_(std::make_shared<DrawingSurface>(canvasWidth, canvasHeight)),
      report_(std::make_shared<DrawingSurface>(reportInitialWidth, reportHeight)),
      about_(windows_.add([] { return new Form2; })),
      calculator_(windows_.add([this] { return new Form3(calculatorState_); })),
      pace_(this, [this] { return !closed_; })
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Ondix1"));
    setWindowIcon(appIcon());
    // The client area opens at its place and size in the layout; nothing in
    // the window follows a resize, so it keeps that size.
    setGeometry(twipsRect(60, 450, 11880, 8385));
    setFixedSize(px(11880), px(8385));
    // The captions are longer for their widths than the other windows': a
    // pixel more and narrowed a little, they fit.
    setFont(dialogFont(11, 85));

    buildLayout();
    connectHandlers();
    Form1_Load();
}

Form1::~Form1() = default;

void Form1::buildLayout()
{
    buildSurfaces();
    // Labels first, so that a box lying a pixel into its label stays on top.
    for (const LabelledBoxLayout& b : boxLayout)
        if (b.label) makeBoxLabel(this, b, Qt::AlignLeft | Qt::AlignVCenter);
    const QHash<QString, QString> texts = openingTexts();
    for (const LabelledBoxLayout& b : boxLayout) {
        const QString name = QString::fromUtf8(b.box);
        boxes_.insert(name, makeTextBox(this, b, texts.value(name, name)));
    }
    for (const ButtonLayout& b : buttonLayout)
        makeButton(this, b);

    Check1 = new QCheckBox(QStringLiteral("Auto"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(11205, 5190, 735, 195));
    buildFormulaFrame();
    checks_ = {{QStringLiteral("Check1"), Check1},
               {QStringLiteral("Check2"), Check2},
               {QStringLiteral("Check3"), Check3}};
}

void Form1::buildFormulaFrame()
{
    Frame1 = new QGroupBox(QStringLiteral("по формуле"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(9360, 5400, 2415, 735));

    auto option = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), Frame1);
        button->setObjectName(QString::fromUtf8(name));
        button->setGeometry(twipsRect(left, top, width, 195));
        return button;
    };
    auto check = [this](const char* name, const char* caption, int left, int top, int width) {
        auto* box = new QCheckBox(QString::fromUtf8(caption), Frame1);
        box->setObjectName(QString::fromUtf8(name));
        box->setGeometry(twipsRect(left, top, width, 195));
        return box;
    };
    Option1 = option("Option1", "Фрелана", 60, 240, 1095);
    Check2 = check("Check2", "+К", 1200, 240, 615);
    Check3 = check("Check3", "+Л", 1800, 240, 615);
    Option3 = option("Option3", "Лоренца", 60, 480, 1095);
    Option2 = option("Option2", "Кварена", 1320, 480, 855);
    Option2->setChecked(true);
    // Its width in the layout clips the caption; the frame has room to its right.
    const int room = Frame1->contentsRect().right() - Option2->x();
    Option2->resize(qBound(Option2->width(), Option2->sizeHint().width(), room), Option2->height());
}

void Form1::buildSurfaces()
{
    Picture1 = new SurfaceView(canvas_, this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(px(120), px(0));

    picBox = new QFrame(this);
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

    vsbScroll = new QScrollBar(Qt::Vertical, picBoxArea);
    vsbScroll->setObjectName(QStringLiteral("vsbScroll"));
    vsbScroll->setGeometry(twipsRect(5220, 0, 210, 3135));
    vsbScroll->raise();

    pace_.addView(Picture1);
    pace_.addView(picMain);

    picMain->installEventFilter(this);
    picBoxArea->installEventFilter(this);
    vsbScroll->installEventFilter(this);
}

void Form1::connectHandlers()
{
    auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromUtf8(name));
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
    connect(Check2, &QCheckBox::clicked, this, &Form1::Check2_Click);
    connect(Check3, &QCheckBox::clicked, this, &Form1::Check3_Click);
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
    StartExperiment(state_, *this);
    pace_.showNow();
}

void Form1::Command2_Click()
{
    StopExperiment(state_);
}

void Form1::Command3_Click()
{
    ContinueExperiment(state_, *this);
    pace_.showNow();
}

void Form1::Command4_Click()
{
    RunNC0Steps(state_, *this);
    pace_.showNow();
}

void Form1::Command5_Click()
{
    ClearDrawings(*report_, *canvas_);
}

void Form1::Command6_Click()
{
    if (!SavePicture(*canvas_, textBox(QStringLiteral("Text21"))->text()))
        showMessageBox(this, messages::saving, messages::title);
}

void Form1::Command8_Click()
{
    windows_.show(about_);
}

void Form1::Command9_Click()
{
    windows_.show(calculator_);
}

void Form1::Command16_Click()
{
    if (!closed_) close();
    windows_.closeAll();
}

void Form1::Check2_Click()
{
    if (Check3->isChecked()) Check3->setChecked(false);
}

void Form1::Check3_Click()
{
    if (Check2->isChecked()) Check2->setChecked(false);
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

int Form1::wheelStep() const
{
    return wheelLines * report_->lineHeight();
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel) return QWidget::eventFilter(watched, event);
    // Fine-grained wheels send parts of a notch; the remainder carries over.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y() * wheelStep();
    wheelRemainder_ += delta;
    const int pixels = wheelRemainder_ / 120;
    wheelRemainder_ -= pixels * 120;
    if (pixels != 0) vsbScroll->setValue(vsbScroll->value() - pixels);
    event->accept();
    return true;
}

void Form1::closeEvent(QCloseEvent* event)
{
    // A run cannot go on unseen once its window is gone: from now on the pump
    // reports no open window, so a run ends silently at its next pump, and the
    // host no longer touches the controls.
    closed_ = true;
    event->accept();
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

QLineEdit* Form1::textBox(const QString& name) const
{
    QLineEdit* box = boxes_.value(name);
    // A name that is no box is a typo in the program, not the user's input.
    Q_ASSERT_X(box, "Form1", qPrintable(QStringLiteral("no text box named ") + name));
    return box;
}

QCheckBox* Form1::checkBox(const QString& name) const
{
    QCheckBox* box = checks_.value(name);
    Q_ASSERT_X(box, "Form1", qPrintable(QStringLiteral("no check box named ") + name));
    return box;
}

QString Form1::inputText(const QString& box)
{
    const QLineEdit* edit = textBox(box);
    return edit ? edit->text() : QString();
}

void Form1::setOutputText(const QString& box, const QString& text)
{
    if (closed_) return;
    if (QLineEdit* edit = textBox(box)) pace_.setText(edit, text);
}

FormulaMode Form1::formulaMode()
{
    if (Option1->isChecked()) return FormulaMode::ShockWave;
    if (Option2->isChecked()) return FormulaMode::Retarded;
    return FormulaMode::Lorentz;
}

int Form1::checkValue(const QString& box)
{
    const QCheckBox* check = checkBox(box);
    return check && check->isChecked() ? 1 : 0;
}

int Form1::askYesNo(const QString& prompt, const QString& title)
{
    // Nobody is left to answer for a closed window: the run stops.
    if (closed_) return replyNo;
    pace_.showNow();
    return askYesNoBox(this, prompt, title);
}

void Form1::showMessage(const QString& prompt, const QString& title)
{
    if (closed_) return;
    pace_.showNow();
    showMessageBox(this, prompt, title);
}

int Form1::pumpEvents()
{
    // Handlers run from here, a nested run among them; this window outlives it.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return closed_ ? 0 : openWindowCount();
}

void Form1::printOnReport(double x, double y, const QString& text)
{
    if (closed_) return;
    report_->CurrentX = x;
    report_->CurrentY = y;
    report_->PrintText(text);
}

void Form1::DrawFrame()
{
    if (closed_) return;
    // A failure goes on to the stepping loop's trap.
    ondix::DrawFrame(state_, *canvas_, frameLayers_);
}

} // namespace ondix
