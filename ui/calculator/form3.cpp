#include "ui/calculator/form3.h"

#include "engine/messages.h"
#include "ui/common/appicon.h"
#include "ui/common/controls.h"
#include "ui/common/dialogfont.h"
#include "ui/common/messagebox.h"
#include "ui/common/twips.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <utility>

namespace ondix {

namespace {

// Layout of the two frames of option buttons, in twips.
struct FrameLayout
{
    const char* name;
    const char* caption;
    int left, top, width, height;
};

// Frame2 reaches the right edge of the boxes below it, so that its second
// option button has room for its caption at its own place.
const FrameLayout frameLayout[] = {
    {"Frame1", QT_TRANSLATE_NOOP("ondix::Form3", "Координаты приемника "), 120, 90, 2535, 495},
    {"Frame2", QT_TRANSLATE_NOOP("ondix::Form3", "Формула для расчета"), 2760, 90, 2055, 495},
};

// Layout of the option buttons, in twips within their frame.
struct OptionLayout
{
    const char* frame;
    const char* name;
    const char* caption;
    int left, top, width;
};

const OptionLayout optionLayout[] = {
    {"Frame1", "Option1", QT_TRANSLATE_NOOP("ondix::Form3", "декартовы"), 120, 240, 1215},
    {"Frame1", "Option2", QT_TRANSLATE_NOOP("ondix::Form3", "полярные"), 1320, 240, 1095},
    {"Frame2", "Option3", QT_TRANSLATE_NOOP("ondix::Form3", "Лоренц"), 120, 240, 975},
    // Widened to the frame's inner edge: at the window's font its caption
    // would otherwise be cut.
    {"Frame2", "Option4", QT_TRANSLATE_NOOP("ondix::Form3", "Кварен"), 1080, 240, 960},
};
constexpr int optionHeight = 195;

// Layout of the input boxes, the result boxes and their labels, in twips.
const LabelledBoxLayout boxLayout[] = {
    {"Text1", 600, 720, 1695, "Label1", QT_TRANSLATE_NOOP("ondix::Form3", "X2, м"), 120, 720, 495},
    {"Text2", 600, 1080, 1695, "Label2", QT_TRANSLATE_NOOP("ondix::Form3", "Y2, м"), 120, 1080, 495,
     375},
    {"Text3", 600, 1440, 1695, "Label3", QT_TRANSLATE_NOOP("ondix::Form3", "X1, м"), 120, 1440,
     495},
    {"Text4", 600, 1800, 1695, "Label4", QT_TRANSLATE_NOOP("ondix::Form3", "Y1, м"), 120, 1800,
     495},
    {"Text5", 600, 2160, 1695, "Label5", QT_TRANSLATE_NOOP("ondix::Form3", "R, м"), 120, 2160, 495},
    // Alfa's box, and tau's below, are wider than their captions' columns
    // need: a result of 15 digits shows whole.
    {"Text6", 960, 2520, 1455, "Label6", QT_TRANSLATE_NOOP("ondix::Form3", "Alfa, град"), 120, 2520,
     855},
    {"Text8", 3240, 660, 1575, "Label9", QT_TRANSLATE_NOOP("ondix::Form3", "VX2, м/с"), 2520, 720,
     855},
    {"Text9", 3240, 960, 1575, "Label10", QT_TRANSLATE_NOOP("ondix::Form3", "VY2, м/с"), 2520, 1020,
     735},
    {"Text10", 3240, 1260, 1575, "Label11", QT_TRANSLATE_NOOP("ondix::Form3", "VX1, м/с"), 2520,
     1320, 735},
    {"Text11", 3240, 1560, 1575, "Label12", QT_TRANSLATE_NOOP("ondix::Form3", "VY1, м/с"), 2520,
     1620, 735},
    {"Text7", 3240, 1920, 1575, "Label7", QT_TRANSLATE_NOOP("ondix::Form3", "Vs, м/с"), 2520, 1960,
     615},
    {"Text12", 3240, 2220, 1575, "Label8", QT_TRANSLATE_NOOP("ondix::Form3", "v0, Гц"), 2520, 2220,
     615},
    {"Text13", 3240, 2520, 1575, "Label13", QT_TRANSLATE_NOOP("ondix::Form3", "v1, Гц"), 2520, 2520,
     615},
    {"Text14", 480, 4080, 1815, "Label15", QT_TRANSLATE_NOOP("ondix::Form3", " R, м"), 0, 4080,
     495},
    {"Text15", 3360, 4080, 1455, "Label16", QT_TRANSLATE_NOOP("ondix::Form3", "Alfa, град"), 2520,
     4080, 855},
    {"Text16", 3840, 4440, 1455, "Label17",
     QT_TRANSLATE_NOOP("ondix::Form3", " при времени движения сигнала до приемника,  с"), 0, 4440,
     3855},
};

// '&' marks each command's Alt mnemonic.
const ButtonLayout buttonLayout[] = {
    {"Command1", QT_TRANSLATE_NOOP("ondix::Form3", "&Задать координаты"), 120, 2880, 2055},
    {"Command2", QT_TRANSLATE_NOOP("ondix::Form3", "&Рассчитать частоту приема"), 2280, 2880, 2535},
};

// What each box holds and each command does, for its tooltip; translated where
// it is shown.
const std::pair<const char*, const char*> controlAbout[] = {
    {"Text1", QT_TRANSLATE_NOOP("ondix::Form3", "X2: координата X источника, м")},
    {"Text2", QT_TRANSLATE_NOOP("ondix::Form3", "Y2: координата Y источника, м")},
    {"Text3", QT_TRANSLATE_NOOP("ondix::Form3",
                                "X1: координата X приемника, м; в полярной форме рассчитывается")},
    {"Text4", QT_TRANSLATE_NOOP("ondix::Form3",
                                "Y1: координата Y приемника, м; в полярной форме рассчитывается")},
    {"Text5", QT_TRANSLATE_NOOP(
                  "ondix::Form3",
                  "R: расстояние от источника до приемника, м; в декартовой форме рассчитывается")},
    {"Text6",
     QT_TRANSLATE_NOOP("ondix::Form3",
                       "Alfa: направление от источника на приемник, град; в декартовой форме "
                       "рассчитывается")},
    {"Text8", QT_TRANSLATE_NOOP("ondix::Form3", "VX2: скорость источника вдоль оси X, м/с")},
    {"Text9", QT_TRANSLATE_NOOP("ondix::Form3", "VY2: скорость источника вдоль оси Y, м/с")},
    {"Text10", QT_TRANSLATE_NOOP("ondix::Form3", "VX1: скорость приемника вдоль оси X, м/с")},
    {"Text11", QT_TRANSLATE_NOOP("ondix::Form3", "VY1: скорость приемника вдоль оси Y, м/с")},
    {"Text7", QT_TRANSLATE_NOOP("ondix::Form3", "Vs: скорость распространения сигнала, м/с")},
    {"Text12", QT_TRANSLATE_NOOP("ondix::Form3", "v0: частота передатчика на источнике, Гц")},
    {"Text13", QT_TRANSLATE_NOOP("ondix::Form3", "v1: частота приема, Гц")},
    {"Text14", QT_TRANSLATE_NOOP("ondix::Form3",
                                 "R: расстояние от источника (с запаздыванием) до приемника, м")},
    {"Text15", QT_TRANSLATE_NOOP("ondix::Form3",
                                 "Alfa: направление луча зрения от источника на приемник, град")},
    {"Text16",
     QT_TRANSLATE_NOOP("ondix::Form3", "tau: время движения сигнала от источника до приемника, с")},
    {"Command1",
     QT_TRANSLATE_NOOP("ondix::Form3", "Пересчитать координаты приемника в выбранную форму")},
    {"Command2",
     QT_TRANSLATE_NOOP("ondix::Form3", "Рассчитать частоту приема по выбранной формуле")},
    {"Option1", QT_TRANSLATE_NOOP("ondix::Form3", "Координаты приемника задаются как X1, Y1")},
    {"Option2", QT_TRANSLATE_NOOP("ondix::Form3",
                                  "Координаты приемника задаются как R, Alfa вокруг источника")},
    {"Option3", QT_TRANSLATE_NOOP("ondix::Form3",
                                  "Формула Лоренца: углы по линии между текущими положениями")},
    {"Option4",
     QT_TRANSLATE_NOOP(
         "ondix::Form3",
         "Формула с запаздыванием: углы по линии от запаздывающего положения источника")},
};

// The note under the buttons: why the retarded formula's result differs.
const char* const noteCaption = QT_TRANSLATE_NOOP(
    "ondix::Form3",
    "координаты источника и приемника задаются для текущего времени, но по формуле Кварена  "
    "рассчет ведется с учетом запаздывания по координатам, т.е. с учетом времени движения "
    "сигнала от источника до приемника и получается");

// Tab moves through the coordinates, the two commands, the velocities and the
// results, then the formula choice.
const char* const tabOrder[] = {
    "Option1", "Option2",  "Text1",    "Text2",  "Text3",   "Text4",   "Text5",  "Text6",
    "Text7",   "Command1", "Command2", "Text8",  "Text9",   "Text10",  "Text11", "Text12",
    "Text13",  "Text14",   "Text15",   "Text16", "Option3", "Option4",
};

} // namespace

Form3::Form3(CalculatorState& state, QWidget* parent) : QWidget(parent, Qt::Window), state_(state)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(tr("Калькулятор Ondix1 "));
    setWindowIcon(appIcon());
    // Wider than its layout by what tau's box needs.
    setFixedSize(px(5325), px(4755));
    move(px(6615), px(945));
    setFont(dialogFont(10));

    buildLayout();
    orderTabs();
    connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this,
            &Form3::Command1_Click);
    connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this,
            &Form3::Command2_Click);

    LoadCalculator(state_);
}

Form3::~Form3() = default;

void Form3::buildLayout()
{
    QHash<QString, QGroupBox*> frames;
    for (const FrameLayout& f : frameLayout) {
        auto* frame = new QGroupBox(tr(f.caption), this);
        frame->setObjectName(QString::fromUtf8(f.name));
        frame->setGeometry(twipsRect(f.left, f.top, f.width, f.height));
        frames.insert(frame->objectName(), frame);
    }
    QHash<QString, QRadioButton*> options;
    for (const OptionLayout& o : optionLayout) {
        auto* option = new QRadioButton(tr(o.caption), frames.value(QString::fromUtf8(o.frame)));
        option->setObjectName(QString::fromUtf8(o.name));
        option->setGeometry(twipsRect(o.left, o.top, o.width, optionHeight));
        options.insert(option->objectName(), option);
    }
    Option1 = options.value(QStringLiteral("Option1"));
    Option2 = options.value(QStringLiteral("Option2"));
    Option3 = options.value(QStringLiteral("Option3"));
    Option4 = options.value(QStringLiteral("Option4"));
    Option1->setChecked(true);
    Option4->setChecked(true);

    for (const ButtonLayout& b : buttonLayout)
        makeButton(this, b);
    QLabel* Label14 = makeLabel(this, QStringLiteral("Label14"), tr(noteCaption),
                                twipsRect(120, 3240, 4815, 855), Qt::AlignLeft | Qt::AlignTop);
    Label14->setWordWrap(true);
    // The note's five lines fit its height only a pixel smaller than the window's font.
    Label14->setFont(dialogFont(9));

    // The labels and boxes last and each label before its box, so that a box
    // reaching a pixel into a label or the note stays on top of it.
    const BoxTexts initial = initialCalculatorTexts();
    for (const LabelledBoxLayout& b : boxLayout) {
        QLabel* label = makeBoxLabel(this, b, Qt::AlignLeft | Qt::AlignTop);
        QLineEdit* box = makeTextBox(this, b, initial.value(QString::fromUtf8(b.box)));
        // Narrower digits, so that a result of 15 digits shows whole.
        box->setFont(dialogFont(10, 88));
        // A screen reader names the box by its label.
        label->setBuddy(box);
        boxes_.insert(box->objectName(), box);
    }
    // The last caption narrowed a little: at the window's width it would run
    // under tau's box.
    findChild<QLabel*>(QStringLiteral("Label17"))->setFont(dialogFont(10, 93));

    for (const auto& [name, about] : controlAbout) {
        QWidget* control = findChild<QWidget*>(QString::fromUtf8(name));
        control->setToolTip(tr(about));
        if (auto* box = qobject_cast<QLineEdit*>(control))
            boxAbout_.insert(box->objectName(), box->toolTip());
    }
    // Escape closes the window, as its close box does.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void Form3::orderTabs()
{
    QWidget* previous = nullptr;
    for (const char* name : tabOrder) {
        QWidget* next = findChild<QWidget*>(QString::fromUtf8(name));
        if (previous) QWidget::setTabOrder(previous, next);
        previous = next;
    }
    Option1->setFocus();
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
    for (const auto& [box, text] : outcome.outputs)
        showNumber(boxes_.value(box), text, boxAbout_.value(box));
    if (!outcome.message.isEmpty()) showMessageBox(this, outcome.message, messages::title());
    // The box that could not be read, ready to be corrected.
    if (QLineEdit* failed = boxes_.value(outcome.failedBox)) {
        failed->setFocus(Qt::OtherFocusReason);
        failed->selectAll();
    }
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

} // namespace ondix
