#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

namespace ondix {

class SurfaceView;

// Brings what a window shows to the screen at most once per refresh of its
// screen: the views of its drawing surfaces and the texts of its output boxes.
// A run draws and writes far more often than a screen can show (with the
// defaults a display comes every fraction of a millisecond): every frame still
// goes into its surface and every text is held at once, and the next showing
// brings the last of them to the screen. Whenever the run pauses (a question,
// a message, the end of a command) showNow() brings them at once, so that what
// the user sees then is the last state written.
//
// The pace belongs to its window; the views and boxes are the window's own.
class ScreenPace : public QObject
{
public:
    // `open`: whether the window still takes its texts; after its close they
    // are dropped, so that nothing changes in it any more.
    ScreenPace(QWidget* window, std::function<bool()> open);
    // The views repaint as before from then on.
    ~ScreenPace() override;

    // The view repaints at the showings from now on.
    void addView(SurfaceView* view);
    // The box shows the text from the next showing on, as showNumber() shows
    // it under the box's description `about`; until then it keeps the text it
    // has.
    void setText(QLineEdit* box, const QString& text, const QString& about = {});
    // Shows what waits at once: the held texts written, the changed views
    // repainted before this returns.
    void showNow();

    // The time between two showings: the refresh interval of the window's
    // screen, rounded up to whole milliseconds, unless a fixed one is set.
    std::chrono::milliseconds interval() const;
    void setFixedInterval(std::optional<std::chrono::milliseconds> interval);
    // The interval for a screen of that refresh rate (Hz); a rate below 1 Hz,
    // as a screen that does not know its own reports, counts as 60 Hz.
    static std::chrono::milliseconds intervalOf(double refreshRate);
    // Whether something waits for the next showing.
    bool showingDue() const { return timer_.isActive(); }

private:
    void due();
    void show(bool now);

    QWidget* const window_;
    const std::function<bool()> open_;
    std::vector<QPointer<SurfaceView>> views_;
    struct HeldText
    {
        QPointer<QLineEdit> box;
        QString text;
        QString about;
    };
    std::vector<HeldText> held_;
    QTimer timer_;
    QElapsedTimer sinceShown_;
    std::optional<std::chrono::milliseconds> fixed_;
};

} // namespace ondix
