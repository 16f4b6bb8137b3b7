#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <functional>

namespace ondix {

// Keeps a run's model time from going faster than a chosen number of times
// wall time. At every pump the run asks it to pace: when the model is ahead of
// the limit, it waits, running the events meanwhile; the steps and their
// results stay the same. Behind the limit it measures afresh from there, so
// that time lost is not made up by running faster.
//
// The speed it is given is remembered between program starts only through
// remember(); rememberedSpeed() reads it back.
class RunPace
{
public:
    // `modelTime`: the model's time now, in seconds; `open`: whether the
    // window still waits for the run (after its close a wait ends at once).
    RunPace(std::function<double()> modelTime, std::function<bool()> open);

    // At most `factor` times wall time, 0 (or less) for no limit. The next
    // pace measures from there.
    void setSpeed(double factor);
    double speed() const { return speed_; }

    // The next pace measures from where it is called: the time a question
    // was open, or a command took, is no time of the model's.
    void restart() { markWall_ = -1; }
    // Waits, if need be, until model time since the mark has taken no less
    // wall time than its quotient by the speed. Nothing to do without a limit.
    void pace();

    // The wall clock of the pace, in nanoseconds since it was made.
    qint64 clockNs() const { return clock_.nsecsElapsed(); }

    // The speed chosen at the last remember(), if any was ever remembered.
    static bool hasRememberedSpeed();
    static double rememberedSpeed();
    void remember() const;

private:
    const std::function<double()> modelTime_;
    const std::function<bool()> open_;
    double speed_ = 0;
    QElapsedTimer clock_;
    qint64 markWall_ = -1; // -1: no mark, the next pace sets it
    double markModel_ = 0;
    QTimer timer_;
};

} // namespace ondix
