/*
 * Draws the scene and turns mouse and wheel input into changes of the view or of the host's input
 * boxes. What is drawn comes from model(): the start position read from the boxes while
 * previewing, otherwise the experiment's state. Painting, hit testing and dragging share view_,
 * the rectangle of the plane in view, which paintEvent sets up on the first paint and adjusts
 * while following. A press picks a gesture, moves carry it out, and the release ends it.
 */
#include "ui/scene/scenecanvas.h"

#include "drawing/scenefollow.h"
#include "ui/common/screenpace.h"
#include "ui/scene/scenehost.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWheelEvent>
#include <cmath>

namespace ondix {

using namespace scene;

namespace {

// How near a handle a press must be to take it, in pixels.
constexpr double grip = 9;
// A wheel notch zooms by this factor.
constexpr double notchZoom = 1.2;

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

SceneCanvas::SceneCanvas(SceneHost& host, QWidget* parent) : QWidget(parent), host_(host)
{
    setObjectName(QStringLiteral("sceneCanvas"));
    setMinimumSize(200, 150);
    // Moves must arrive with no button held as well, or the cursor could not change over a handle.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint, so paintScene has to cover the whole
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Сцена эксперимента"));
    paceTimer_.setSingleShot(true);
    connect(&paceTimer_, &QTimer::timeout, this, [this] { update(); });
}

// If the boxes cannot be read during a preview, the experiment's state is drawn instead. The
// frequencies are attached only to that state, never to a preview.
Model SceneCanvas::model() const
{
    if (preview_) {
        const auto in = readStartInputs([this](InputBox box) { return host_.inputText(box); });
        if (in) return previewOf(*in);
    }
    Model m = modelOf(host_.experiment());
    m.frequencies = frequencies_;
    return m;
}

void SceneCanvas::changed()
{
    // Calls made while the timer runs are merged: three changes within one interval give a single
    // update when it fires.
    if (paceTimer_.isActive()) return;
    const double rate = screen() ? screen()->refreshRate() : 60;
    paceTimer_.start(ScreenPace::intervalOf(rate));
}

void SceneCanvas::inputsChanged()
{
    // A drag types into the boxes, which can lead back here; the preview is already set up then,
    // and a repaint is enough. During a run the boxes do not affect the picture.
    if (host_.running() || (preview_ && gesture_ == Gesture::Drag)) {
        if (gesture_ == Gesture::Drag) update();
        return;
    }
    preview_ = true;
    frequencies_.reset();
    update();
}

void SceneCanvas::runStarted()
{
    preview_ = false;
    changed();
}

void SceneCanvas::periodClosed()
{
    preview_ = false;
    frequencies_ = lastFrequencies(host_.experiment(), host_.formula());
    changed();
}

void SceneCanvas::showNow()
{
    // The pending paced update is dropped, since repaint() paints before it returns.
    paceTimer_.stop();
    repaint();
}

void SceneCanvas::setFollow(bool on)
{
    // This return also ends the loop between the canvas and the window's checkable action, each of
    // which passes its change on to the other.
    if (follow_ == on) return;
    follow_ = on;
    emit followChanged(on);
    if (on) update();
}

void SceneCanvas::fit()
{
    view_ = fitView(followedPoints(model()), QSizeF(size()));
    setFollow(true);
    // setFollow does nothing when following is already on, so the new view needs its own update.
    update();
}

void SceneCanvas::setOptions(const Options& options)
{
    options_ = options;
    update();
}

void SceneCanvas::setView(const QRectF& view)
{
    // The view is widened or cut by withAspect to suit the widget's shape. Following is left as it
    // is, so when it is on, the next paint passes this view through followView.
    view_ = withAspect(view, QSizeF(size()));
    update();
}

QPointF SceneCanvas::planeAt(QPointF pixel) const
{
    // The plane's y grows upwards and the pixel's downwards, hence the count from bottom(), the
    // largest y. With a view of 100 by 50 from the origin on a 200 by 100 widget, pixel (50, 25)
    // is the point (25, 37.5); pixelAt is the exact inverse.
    return {view_.left() + pixel.x() / width() * view_.width(),
            view_.bottom() - pixel.y() / height() * view_.height()};
}

QPointF SceneCanvas::pixelAt(QPointF plane) const
{
    return {(plane.x() - view_.left()) / view_.width() * width(),
            (view_.bottom() - plane.y()) / view_.height() * height()};
}

void SceneCanvas::paintEvent(QPaintEvent*)
{
    const Model m = model();
    // The first fit waits until here, when the widget has its real size. During a gesture the view
    // is not followed, so that the plane does not slide under the pointer.
    if (view_.isEmpty())
        view_ = fitView(followedPoints(m), QSizeF(size()));
    else if (follow_ && gesture_ == Gesture::None)
        view_ = followView(view_, followedPoints(m), QSizeF(size()));
    QPainter p(this);
    paintScene(p, size(), m, view_, options_);
    describe(m);
}

void SceneCanvas::describe(const Model& m)
{
    const QString text = sceneDescription(m, view_);
    if (text == described_) return;
    described_ = text;
    setAccessibleDescription(text);
}

void SceneCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The same metres a pixel about the same centre.
    if (!view_.isEmpty() && !event->oldSize().isEmpty()) {
        // A view 100 wide on 200 pixels has 0.5 a pixel; at 300 pixels it becomes 150 wide.
        const double mpp = view_.width() / event->oldSize().width();
        QRectF r(0, 0, width() * mpp, height() * mpp);
        r.moveCenter(view_.center());
        view_ = r;
    }
}

void SceneCanvas::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for a usual wheel notch. Two notches give 1.2 squared, 1.44, and one notch
    // back gives 1/1.2; finer devices send fractions.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches == 0 || view_.isEmpty()) return;
    view_ = zoomedView(view_, std::pow(notchZoom, notches), planeAt(event->position()));
    // Zoomed in by hand, the follow would widen the view again at once.
    setFollow(false);
    update();
    event->accept();
}

std::optional<Handle> SceneCanvas::handleAt(QPointF pixel) const
{
    const Model m = model();
    // An arrow's tip lies where the body would be after T at its velocity: velocity (3, 0) and Tc
    // = 2 put it 6 to the right. Without a positive Tc, T is 1.
    const double T = m.Tc > 0 ? m.Tc : 1;
    // The tips first: at rest a tip lies on its marker, and the marker wins.
    const std::pair<Handle, QPointF> handles[] = {
        {Handle::Source, m.source},
        {Handle::Receiver, m.receiver},
        {Handle::SourceVelocity, m.source + m.sourceVelocity * T},
        {Handle::ReceiverVelocity, m.receiver + m.receiverVelocity * T},
    };
    for (const auto& [handle, at] : handles)
        if (distance(pixelAt(at), pixel) <= grip) return handle;
    return std::nullopt;
}

void SceneCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    lastPixel_ = event->position();
    const std::optional<Handle> handle = handleAt(event->position());
    if (handle && host_.running()) {
        emit note(tr("Во время эксперимента тела не перетаскиваются: остановите его"));
    } else if (handle) {
        // A drag needs both readable boxes and the preview on screen, because it starts from the
        // boxes' values and not from the experiment's state.
        const auto in = readStartInputs([this](InputBox box) { return host_.inputText(box); });
        if (in && preview_) {
            gesture_ = Gesture::Drag;
            dragged_ = *handle;
            // Each later move is worked out from this copy of the inputs at the press, not from
            // boxes the drag has already rewritten.
            dragFrom_ = *in;
            return;
        }
        if (!preview_) {
            // The scene shows a finished run: back to the inputs first.
            preview_ = true;
            update();
            emit note(tr("Сцена показывает начальное положение: перетащите тело снова"));
            return;
        }
        emit note(tr("Поля ввода содержат не числа: тела нельзя перетащить"));
    }
    gesture_ = Gesture::Pan;
    setCursor(Qt::ClosedHandCursor);
}

void SceneCanvas::mouseMoveEvent(QMouseEvent* event)
{
    switch (gesture_) {
    case Gesture::None: {
        const bool over = !host_.running() && handleAt(event->position());
        setCursor(over ? Qt::OpenHandCursor : Qt::ArrowCursor);
        return;
    }
    case Gesture::Pan: {
        const QPointF from = planeAt(lastPixel_), to = planeAt(event->position());
        // The view moves against the pointer, so the scene moves with it: a pointer 10 units to
        // the right shifts the view 10 to the left.
        view_.translate(from - to);
        lastPixel_ = event->position();
        setFollow(false);
        update();
        return;
    }
    case Gesture::Drag:
        drag(event->position());
        return;
    }
}

void SceneCanvas::drag(QPointF pixel)
{
    // The rounding step comes from the plane's width of one pixel, so it depends on the zoom.
    const double step = positionStep(view_.width() / width());
    const std::optional<BoxTexts> texts = dragTexts(dragFrom_, dragged_, planeAt(pixel), step);
    if (!texts) return;
    for (const auto& [box, text] : *texts)
        host_.typeInput(box, text);
    update();
}

void SceneCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    // The last position is applied while the gesture is still Drag, so that inputsChanged, if the
    // typing leads there, sees a drag in progress.
    if (gesture_ == Gesture::Drag) drag(event->position());
    gesture_ = Gesture::None;
    setCursor(Qt::ArrowCursor);
}

void SceneCanvas::mouseDoubleClickEvent(QMouseEvent*)
{
    fit();
}

} // namespace ondix
