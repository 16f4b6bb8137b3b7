#pragma once

#include "drawing/drawingsurface.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace ondix {

// A widget that shows a drawing surface at its pixel size and repaints from
// its retained image. A change of the image schedules one repaint (coalesced
// by the toolkit), done when the event loop next runs, unless the view's
// repaints are paced; the widget follows the surface's size at once.
//
// The view shares the ownership of its surface, so the surface lives at least
// as long as the view whatever order their owners end in (a window's members,
// for one, end before its child widgets).
class SurfaceView : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceView(std::shared_ptr<DrawingSurface> surface, QWidget* parent = nullptr);
    ~SurfaceView() override;

    DrawingSurface& surface() const { return *surface_; }

    // Paced repaints: a change of the image no longer schedules a repaint but
    // calls `changed` (once until the view has painted), and whoever paces the
    // screen repaints the view when it is due. An empty function ends it.
    void setRepaintPacer(std::function<void()> changed);
    // Whether the image has changed since the view last painted it.
    bool hasUnshownChanges() const { return surface_->hasUnshownChanges(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void surfaceChanged();

    const std::shared_ptr<DrawingSurface> surface_;
    std::function<void()> pacer_;
};

} // namespace ondix
