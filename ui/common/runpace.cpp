#include "ui/common/runpace.h"

#include <QCoreApplication>
#include <QSettings>

namespace ondix {

namespace {

const QString speedKey = QStringLiteral("mainWindow/animationSpeed");

// A wait shorter than this is left for a later pump: the event loop's timers
// are no finer.
constexpr qint64 shortestWait = 1'000'000; // ns

} // namespace

RunPace::RunPace(std::function<double()> modelTime, std::function<bool()> open)
    : modelTime_(std::move(modelTime)), open_(std::move(open))
{
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
}

void RunPace::setSpeed(double factor)
{
    speed_ = factor > 0 ? factor : 0;
    restart();
}

void RunPace::pace()
{
    if (!(speed_ > 0)) return;
    const qint64 now = clock_.nsecsElapsed();
    const double model = modelTime_() - markModel_;
    // No mark yet, or time went back (a new start): measure from here.
    if (markWall_ < 0 || !(model >= 0)) {
        markWall_ = now;
        markModel_ = modelTime_();
        return;
    }
    const double dueWall = static_cast<double>(markWall_) + model / speed_ * 1e9;
    if (dueWall <= static_cast<double>(now)) {
        // Behind the limit: the time lost is not made up by running faster.
        markWall_ = now;
        markModel_ = modelTime_();
        return;
    }
    if (dueWall - static_cast<double>(now) < shortestWait) return;
    const auto due = static_cast<qint64>(dueWall);
    // The timer wakes the wait; the events that come meanwhile run, as at
    // any pump.
    timer_.start(static_cast<int>((due - now + 999'999) / 1'000'000));
    while (open_() && clock_.nsecsElapsed() < due)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    timer_.stop();
}

bool RunPace::hasRememberedSpeed()
{
    return QSettings().contains(speedKey);
}

double RunPace::rememberedSpeed()
{
    return QSettings().value(speedKey, 0.0).toDouble();
}

void RunPace::remember() const
{
    QSettings().setValue(speedKey, speed_);
}

} // namespace ondix
