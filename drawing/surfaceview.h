#pragma once

#include "drawingsurface.h"

#include <QWidget>

namespace ondix {

// A widget that shows a drawing surface at its pixel size and repaints from
// its retained image. A change of the image schedules one repaint (coalesced
// by the toolkit), done when the event loop next runs; the widget follows the
// surface's size.
class SurfaceView : public QWidget
{
    Q_OBJECT

public:
    explicit SurfaceView(DrawingSurface& surface, QWidget* parent = nullptr);
    ~SurfaceView() override;

    DrawingSurface& surface() const { return surface_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void surfaceChanged();

    DrawingSurface& surface_;
};

} // namespace ondix
