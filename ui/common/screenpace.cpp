/*
 * Gathers repaint requests and box texts behind one single-shot timer, so that whatever arrives
 * between two showings is served by the next one. addView() and setText() both lead to due(),
 * which starts the timer; its timeout, or showNow(), runs show(), which empties the held texts and
 * brings up the changed views. While nothing waits, the timer stands still.
 */
#include "ui/common/screenpace.h"

#include "drawing/surfaceview.h"
#include "ui/common/controls.h"

#include <QLineEdit>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace ondix {

namespace {

// A screen that reports no usable rate is taken to refresh at 60 Hz.
constexpr double usualRefreshRate = 60;

} // namespace

ScreenPace::ScreenPace(QWidget* window, std::function<bool()> open)
    : window_(window), open_(std::move(open))
{
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { show(false); });
}

ScreenPace::~ScreenPace()
{
    // The pacers capture this object, so a view that lives longer must not keep its own.
    for (const QPointer<SurfaceView>& view : views_)
        if (view) view->setRepaintPacer({});
}

void ScreenPace::addView(SurfaceView* view)
{
    views_.emplace_back(view);
    view->setRepaintPacer([this] { due(); });
}

void ScreenPace::setText(QLineEdit* box, const QString& text, const QString& about)
{
    // One entry for a box: a later text replaces the one waiting, so that the box is written once
    // at a showing.
    const auto it =
        std::find_if(held_.begin(), held_.end(), [box](const HeldText& h) { return h.box == box; });
    if (it != held_.end()) {
        it->text = text;
        it->about = about;
    } else {
        held_.push_back({box, text, about});
    }
    due();
}

std::chrono::milliseconds ScreenPace::interval() const
{
    if (fixed_) return *fixed_;
    const QScreen* screen = window_->screen();
    return intervalOf(screen ? screen->refreshRate() : usualRefreshRate);
}

std::chrono::milliseconds ScreenPace::intervalOf(double refreshRate)
{
    const double rate = refreshRate >= 1 ? refreshRate : usualRefreshRate;
    // Rounded up, so that showings come no faster than the screen: 60 Hz gives 16.67 ms, hence 17.
    return std::chrono::milliseconds(std::int64_t(std::ceil(1000 / rate)));
}

void ScreenPace::setFixedInterval(std::optional<std::chrono::milliseconds> interval)
{
    fixed_ = interval;
}

// Something waits for the screen: the next showing comes one interval after
// the last.
void ScreenPace::due()
{
    if (timer_.isActive()) return;
    const std::int64_t wait = interval().count();
    // Before the first showing there is nothing to keep a distance from, so the wait comes to 0.
    // Later, with an interval of 17 ms, a showing 5 ms ago leaves 12 to wait, and one 40 ms ago
    // leaves none.
    const std::int64_t since = sinceShown_.isValid() ? sinceShown_.elapsed() : wait;
    timer_.start(int(std::clamp<std::int64_t>(wait - since, 0, wait)));
}

void ScreenPace::showNow()
{
    show(true);
}

void ScreenPace::show(bool now)
{
    timer_.stop();
    sinceShown_.start();
    std::vector<HeldText> texts;
    // Taken out before anything is written, so that a text set meanwhile waits for the next
    // showing; after the close this also drops them.
    texts.swap(held_);
    if (!open_()) return;
    for (const HeldText& h : texts) {
        // An unchanged text needs no repaint.
        if (!h.box || h.box->text() == h.text) continue;
        showNumber(h.box, h.text, h.about);
        if (now) h.box->repaint();
    }
    for (const QPointer<SurfaceView>& view : views_) {
        if (!view || !view->hasUnshownChanges()) continue;
        if (now)
            view->repaint();
        else
            view->update();
    }
}

} // namespace ondix
