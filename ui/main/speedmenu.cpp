#include "ui/main/speedmenu.h"

#include "ui/common/runpace.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QLocale>
#include <QMenu>

namespace ondix {

namespace {

// The choices of the animation speed: the most model seconds per second of
// wall time, 0 for no limit. A choice without a caption of its own shows its
// factor, "×10", in the user's locale ("×0,1" under a decimal comma), with its
// first digit for the mnemonic.
struct SpeedChoice
{
    const char* caption;
    double factor;
};
const SpeedChoice speedChoices[] = {
    {QT_TRANSLATE_NOOP("ondix::Form1", "&Без ограничения"), 0},
    {nullptr, 10},
    {QT_TRANSLATE_NOOP("ondix::Form1", "×1 (&реальное время)"), 1},
    {nullptr, 0.1},
};

QString speedCaption(const SpeedChoice& choice)
{
    if (choice.caption) return QCoreApplication::translate("ondix::Form1", choice.caption);
    return QStringLiteral("×&") + QLocale().toString(choice.factor);
}
} // namespace

SpeedMenu::SpeedMenu(RunPace& pace, QMenu* parent, QObject* owner) : QObject(owner), pace_(pace)
{
    QMenu* speed =
        parent->addMenu(QCoreApplication::translate("ondix::Form1", "&Скорость анимации"));
    speed->setObjectName(QStringLiteral("menuSpeed"));
    choices_ = new QActionGroup(this);
    choices_->setExclusive(true);
    for (const SpeedChoice& c : speedChoices) {
        QAction* action = speed->addAction(speedCaption(c));
        action->setCheckable(true);
        action->setData(c.factor);
        choices_->addAction(action);
    }
    connect(choices_, &QActionGroup::triggered, this, [this](QAction* chosen) {
        setSpeed(chosen->data().toDouble());
        pace_.remember();
    });

    // The speed chosen last time; a value that is no choice of the menu
    // counts as no limit.
    const double remembered = RunPace::rememberedSpeed();
    double factor = 0;
    for (const SpeedChoice& c : speedChoices)
        if (c.factor == remembered) factor = c.factor;
    setSpeed(factor);
}

void SpeedMenu::setSpeed(double factor)
{
    pace_.setSpeed(factor);
    for (QAction* choice : choices_->actions())
        choice->setChecked(choice->data().toDouble() == pace_.speed());
}

void SpeedMenu::applyStartSpeed()
{
    if (!RunPace::hasRememberedSpeed()) setSpeed(1);
}

} // namespace ondix
