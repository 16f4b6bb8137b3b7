#pragma once

#include "drawing/scenemodel.h"
#include "drawing/scenepicture.h"
#include "drawing/scenetouch.h"

#include <QTimer>
#include <QWidget>
#include <optional>

namespace ondix {

class SceneHost;

// The scene's drawing: the picture of scenepicture.h on the whole widget,
// at the screen's pace. It follows the experiment (followView) until the user
// pans; the wheel zooms about the pointer; dragging a marker or the tip of an
// arrow, when no run is going, writes the main window's boxes.
class SceneCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit SceneCanvas(SceneHost& host, QWidget* parent = nullptr);

    // The experiment has drawn a frame or closed a period: the picture is
    // brought to the screen at its next refresh.
    void changed();
    // The inputs have changed: while no run is going, the scene shows where
    // they put the bodies at t = 0 until the next run.
    void inputsChanged();
    // A run has begun: the scene shows its state from now on.
    void runStarted();
    // The frequencies of the last reported period, taken again.
    void periodClosed();
    // Repaints at once.
    void showNow();

    void setFollow(bool on);
    bool follows() const { return follow_; }
    // Fits the bodies and the emission point in view, and follows again.
    void fit();
    void setOptions(const scene::Options& options);
    const scene::Options& options() const { return options_; }

    // What is drawn now: the model, and the rectangle of the plane in view.
    scene::Model model() const;
    QRectF view() const { return view_; }
    void setView(const QRectF& view);
    bool previewing() const { return preview_; }

    // The plane point under a widget point, and back.
    QPointF planeAt(QPointF pixel) const;
    QPointF pixelAt(QPointF plane) const;

signals:
    void followChanged(bool on);
    void note(const QString& text); // for the window's status line

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::optional<scene::Handle> handleAt(QPointF pixel) const;
    void drag(QPointF pixel);
    void describe(const scene::Model& m);

    SceneHost& host_;
    scene::Options options_;
    QRectF view_;
    bool follow_ = true;
    bool preview_ = true;
    std::optional<scene::Frequencies> frequencies_;
    QTimer paceTimer_;
    QString described_;

    enum class Gesture { None, Pan, Drag };
    Gesture gesture_ = Gesture::None;
    scene::Handle dragged_ = scene::Handle::Source;
    scene::StartInputs dragFrom_;
    QPointF lastPixel_;
};

} // namespace ondix
