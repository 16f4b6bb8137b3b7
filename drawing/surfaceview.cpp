#include "drawing/surfaceview.h"

#include <QPaintEvent>
#include <QPainter>

namespace ondix {

SurfaceView::SurfaceView(std::shared_ptr<DrawingSurface> surface, QWidget* parent)
    : QWidget(parent), surface_(std::move(surface))
{
    // The image covers the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(surface_->width(), surface_->height());
    surface_->setChangeListener([this] { surfaceChanged(); });
}

SurfaceView::~SurfaceView()
{
    // The surface may go on with its other owners: it calls this view no more.
    surface_->setChangeListener({});
}

void SurfaceView::setRepaintPacer(std::function<void()> changed)
{
    pacer_ = std::move(changed);
}

void SurfaceView::surfaceChanged()
{
    if (size() != QSize(surface_->width(), surface_->height()))
        setFixedSize(surface_->width(), surface_->height());
    if (pacer_)
        pacer_();
    else
        update();
}

void SurfaceView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    surface_->draw(painter, event->rect());
    surface_->markShown();
}

} // namespace ondix
