#include "form3.h"

#include "appicon.h"
#include "controls.h"
#include "experimenthost.h"
#include "messagebox.h"
#include "numbertext.h"
#include "twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace ondix {

namespace {

QPointer<Form3> openWindow;

constexpr int boxHeight = 285;

} // namespace

Form3::Form3(CalculatorState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Калькулятор Ondix1 "));
    setWindowIcon(appIcon());
    setFixedSize(px(4845), px(4755));
    move(px(6615), px(945));
    // The layout was drawn in twips for a small dialog font; at the desktop's
    // usual size the captions would not fit their controls.
    QFont small = font();
    small.setPixelSize(10);
    setFont(small);

    const BoxTexts initial = initialCalculatorTexts();

    auto* Frame1 = new QGroupBox(QStringLiteral("Координаты приемника "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 90, 2535, 495));
    Option1 = addOption(Frame1, QStringLiteral("Option1"), QStringLiteral("декартовы"), 120, 240,
                        1215, 195);
    Option2 = addOption(Frame1, QStringLiteral("Option2"), QStringLiteral("полярные"), 1320, 240,
                        1095, 195);
    Option1->setChecked(true);

    auto* Frame2 = new QGroupBox(QStringLiteral("Формула для расчета"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(2760, 90, 1935, 495));
    Option3 =
        addOption(Frame2, QStringLiteral("Option3"), QStringLiteral("Лоренц"), 120, 240, 975, 195);
    // Moved a little left and widened to the frame's inner edge: at the
    // window's font its caption would otherwise be cut.
    Option4 =
        addOption(Frame2, QStringLiteral("Option4"), QStringLiteral("Кварен"), 990, 240, 930, 195);
    Option4->setChecked(true);

    addLabel(QStringLiteral("Label1"), QStringLiteral("X2, м"), 120, 720, 495, 255);
    addBox(QStringLiteral("Text1"), 600, 720, 1695, initial.value(QStringLiteral("Text1")));
    addLabel(QStringLiteral("Label2"), QStringLiteral("Y2, м"), 120, 1080, 495, 375);
    addBox(QStringLiteral("Text2"), 600, 1080, 1695, initial.value(QStringLiteral("Text2")));
    addLabel(QStringLiteral("Label3"), QStringLiteral("X1, м"), 120, 1440, 495, 255);
    addBox(QStringLiteral("Text3"), 600, 1440, 1695, initial.value(QStringLiteral("Text3")));
    addLabel(QStringLiteral("Label4"), QStringLiteral("Y1, м"), 120, 1800, 495, 255);
    addBox(QStringLiteral("Text4"), 600, 1800, 1695, initial.value(QStringLiteral("Text4")));
    addLabel(QStringLiteral("Label5"), QStringLiteral("R, м"), 120, 2160, 495, 255);
    addBox(QStringLiteral("Text5"), 600, 2160, 1695, initial.value(QStringLiteral("Text5")));
    addLabel(QStringLiteral("Label6"), QStringLiteral("Alfa, град"), 120, 2520, 855, 255);
    addBox(QStringLiteral("Text6"), 960, 2520, 1335, initial.value(QStringLiteral("Text6")));

    addLabel(QStringLiteral("Label9"), QStringLiteral("VX2, м/с"), 2520, 720, 855, 255);
    addBox(QStringLiteral("Text8"), 3240, 660, 1575, initial.value(QStringLiteral("Text8")));
    addLabel(QStringLiteral("Label10"), QStringLiteral("VY2, м/с"), 2520, 1020, 735, 255);
    addBox(QStringLiteral("Text9"), 3240, 960, 1575, initial.value(QStringLiteral("Text9")));
    addLabel(QStringLiteral("Label11"), QStringLiteral("VX1, м/с"), 2520, 1320, 735, 255);
    addBox(QStringLiteral("Text10"), 3240, 1260, 1575, initial.value(QStringLiteral("Text10")));
    addLabel(QStringLiteral("Label12"), QStringLiteral("VY1, м/с"), 2520, 1620, 735, 255);
    addBox(QStringLiteral("Text11"), 3240, 1560, 1575, initial.value(QStringLiteral("Text11")));
    addLabel(QStringLiteral("Label7"), QStringLiteral("Vs, м/с"), 2520, 1960, 615, 255);
    addBox(QStringLiteral("Text7"), 3240, 1920, 1575, initial.value(QStringLiteral("Text7")));
    addLabel(QStringLiteral("Label8"), QStringLiteral("v0, Гц"), 2520, 2220, 615, 255);
    addBox(QStringLiteral("Text12"), 3240, 2220, 1575, initial.value(QStringLiteral("Text12")));
    addLabel(QStringLiteral("Label13"), QStringLiteral("v1, Гц"), 2520, 2520, 615, 255);
    addBox(QStringLiteral("Text13"), 3240, 2520, 1575, initial.value(QStringLiteral("Text13")));

    Command1 = new QPushButton(QStringLiteral("Задать координаты"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsRect(120, 2880, 2055, 255));
    Command2 = new QPushButton(QStringLiteral("Рассчитать частоту приема"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twipsRect(2280, 2880, 2535, 255));

    QLabel* Label14 = addLabel(
        QStringLiteral("Label14"),
        QStringLiteral("координаты источника и приемника задаются для текущего времени, но по "
                       "формуле Кварена  рассчет ведется с учетом запаздывания по координатам, "
                       "т.е. с учетом времени движения сигнала от источника до приемника и "
                       "получается"),
        120, 3240, 4815, 855);
    Label14->setWordWrap(true);
    // The note's five lines fit its height only a pixel smaller than the window's font.
    QFont noteFont = font();
    noteFont.setPixelSize(font().pixelSize() - 1);
    Label14->setFont(noteFont);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    addLabel(QStringLiteral("Label15"), QStringLiteral(" R, м"), 0, 4080, 495, 255);
    addBox(QStringLiteral("Text14"), 480, 4080, 1815, initial.value(QStringLiteral("Text14")));
    addLabel(QStringLiteral("Label16"), QStringLiteral("Alfa, град"), 2520, 4080, 855, 255);
    addBox(QStringLiteral("Text15"), 3360, 4080, 1455, initial.value(QStringLiteral("Text15")));
    addLabel(QStringLiteral("Label17"),
             QStringLiteral(" при времени движения сигнала до приемника,  с"), 0, 4440, 3855, 255);
    addBox(QStringLiteral("Text16"), 3840, 4440, 975, initial.value(QStringLiteral("Text16")));

    QList<QWidget*> order{Option1, Option2};
    for (int i = 1; i <= 7; ++i)
        order.append(boxes_.value(QStringLiteral("Text%1").arg(i)));
    order << Command1 << Command2;
    for (int i = 8; i <= 16; ++i)
        order.append(boxes_.value(QStringLiteral("Text%1").arg(i)));
    order << Option3 << Option4;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
    Option1->setFocus();

    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);

    LoadCalculator(state_);
}

Form3::~Form3() = default;

QLineEdit* Form3::addBox(const QString& name, int left, int top, int width, const QString& text)
{
    QLineEdit* box = makeTextBox(this, name, twipsRect(left, top, width, boxHeight), text);
    boxes_.insert(name, box);
    return box;
}

QLabel* Form3::addLabel(const QString& name, const QString& caption, int left, int top, int width,
                        int height)
{
    return makeLabel(this, name, caption, twipsRect(left, top, width, height),
                     Qt::AlignLeft | Qt::AlignTop);
}

QRadioButton* Form3::addOption(QGroupBox* frame, const QString& name, const QString& caption,
                               int left, int top, int width, int height)
{
    auto* option = new QRadioButton(caption, frame);
    option->setObjectName(name);
    option->setGeometry(twipsRect(left, top, width, height));
    return option;
}

BoxTexts Form3::boxTexts() const
{
    BoxTexts texts;
    for (auto it = boxes_.begin(); it != boxes_.end(); ++it)
        texts.insert(it.key(), it.value()->text());
    return texts;
}

void Form3::apply(const CalculatorOutcome& outcome)
{
    for (const auto& [box, text] : outcome.outputs) {
        QLineEdit* edit = boxes_.value(box);
        edit->setText(text);
        edit->setCursorPosition(0);
    }
    if (!outcome.message.isEmpty()) showMessageBox(this, outcome.message, messages::title);
}

void Form3::Command1_Click()
{
    const CoordinateForm form =
        Option1->isChecked() ? CoordinateForm::Cartesian : CoordinateForm::Polar;
    apply(SetCoordinates(state_, boxTexts(), form));
}

void Form3::Command2_Click()
{
    const CalculatorFormula formula =
        Option4->isChecked() ? CalculatorFormula::Retarded : CalculatorFormula::Lorentz;
    apply(CalculateFrequency(state_, boxTexts(), formula));
}

void Form3::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Deletion follows later from the event loop; from now on the window
    // counts as closed, so that showing the calculator makes a new one.
    if (event->isAccepted() && openWindow == this) openWindow = nullptr;
}

Form3* Form3::showInstance(CalculatorState& state)
{
    if (!openWindow) openWindow = new Form3(state);
    openWindow->show();
    openWindow->setWindowState(openWindow->windowState() & ~Qt::WindowMinimized);
    openWindow->raise();
    openWindow->activateWindow();
    return openWindow;
}

Form3* Form3::openInstance()
{
    return openWindow;
}

void Form3::closeInstance()
{
    if (openWindow) openWindow->close();
}

CalculatorState& calculatorState()
{
    static CalculatorState state;
    return state;
}

void showCalculator()
{
    Form3::showInstance(calculatorState());
}

void closeCalculator()
{
    Form3::closeInstance();
}

bool isCalculatorOpen()
{
    return Form3::openInstance() != nullptr;
}

} // namespace ondix
