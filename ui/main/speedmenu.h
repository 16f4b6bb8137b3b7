#pragma once

#include <QObject>

class QActionGroup;
class QMenu;

namespace ondix {

class RunPace;

// The menu «Скорость анимации» over the runs' pace: the choice checked is the
// pace's speed, and the one the user chooses is remembered between program
// starts. The window owns it (its QObject parent) and the pace, which
// outlives it.
class SpeedMenu : public QObject
{
public:
    // Adds the menu at the end of `parent`, and gives the pace the speed
    // chosen last time; a value remembered that is no choice of the menu
    // counts as no limit.
    SpeedMenu(RunPace& pace, QMenu* parent, QObject* owner);

    // At most `factor` times wall time, 0 for no limit; this alone remembers
    // nothing.
    void setSpeed(double factor);
    // At a program start: the choice remembered, else ×1 (real time), so that
    // a first experiment can be watched.
    void applyStartSpeed();

private:
    RunPace& pace_;
    QActionGroup* choices_ = nullptr;
};

} // namespace ondix
