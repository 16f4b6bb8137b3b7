#include "probe.h"
#include "scene.h"
#include "surfaceview.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace ondixtest;

class CountingView : public SurfaceView
{
public:
    using SurfaceView::SurfaceView;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        ++paints;
        SurfaceView::paintEvent(event);
    }
};

class View : public ::testing::Test
{
protected:
    void SetUp() override { guiApp(); }
};

TEST_F(View, RepaintsOnceFromTheImageWhenTheEventLoopRuns)
{
    DrawingSurface canvas(canvasWidth, canvasHeight);
    CountingView view(canvas);
    EXPECT_EQ(view.size(), QSize(canvasWidth, canvasHeight));
    view.show();
    QApplication::processEvents();
    view.paints = 0;

    // A frame's worth of drawing schedules one repaint and paints nothing yet.
    DrawGrid(canvas);
    for (int n = 0; n < 2000; ++n)
        canvas.DrawPoint(n / 50.0, 1, qRgb(0, 250, 0));
    EXPECT_EQ(view.paints, 0);
    QApplication::processEvents();
    EXPECT_EQ(view.paints, 1);
    EXPECT_FALSE(canvas.hasUnshownChanges());

    // Nothing new drawn, nothing repainted.
    QApplication::processEvents();
    EXPECT_EQ(view.paints, 1);
    canvas.DrawLine(0, 0, 40, 14, qRgb(255, 0, 255));
    QApplication::processEvents();
    EXPECT_EQ(view.paints, 2);

    // What it paints is the image.
    EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), canvas.image());
}

TEST_F(View, FollowsTheSurfaceSize)
{
    DrawingSurface panel(165, reportHeight);
    SurfaceView view(panel);
    EXPECT_EQ(view.size(), QSize(165, reportHeight));
    SetUpReportPanel(panel);
    EXPECT_EQ(panel.width(), reportWidth);
    EXPECT_EQ(view.size(), QSize(reportWidth, reportHeight));
}

TEST_F(View, SurfaceOutlivesItsView)
{
    DrawingSurface canvas(100, 50);
    auto view = std::make_unique<SurfaceView>(canvas);
    view.reset();
    canvas.DrawLine(0, 0, 99, 49, qRgb(255, 0, 0)); // no listener left to call
    EXPECT_TRUE(canvas.hasUnshownChanges());
}

} // namespace
