#include "drawing/scene.h"
#include "drawing/surfaceview.h"
#include "tests/drawing/probe.h"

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
    const auto shared = std::make_shared<DrawingSurface>(canvasWidth, canvasHeight);
    DrawingSurface& canvas = *shared;
    CountingView view(shared);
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

TEST_F(View, APacedViewLeavesItsRepaintsToItsPacer)
{
    const auto shared = std::make_shared<DrawingSurface>(100, 50);
    CountingView view(shared);
    view.show();
    QApplication::processEvents();
    view.paints = 0;
    int calls = 0;
    view.setRepaintPacer([&calls] { ++calls; });

    // Told once of the changes until the view has painted; no repaint of its own.
    shared->DrawLine(0, 0, 99, 49, qRgb(255, 0, 0));
    shared->DrawLine(0, 49, 99, 0, qRgb(255, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(view.paints, 0);
    EXPECT_TRUE(view.hasUnshownChanges());
    view.update();
    QApplication::processEvents();
    EXPECT_EQ(view.paints, 1);
    EXPECT_FALSE(view.hasUnshownChanges());
    shared->DrawPoint(5, 5, qRgb(0, 0, 250));
    EXPECT_EQ(calls, 2);

    // Without a pacer it repaints itself again.
    view.setRepaintPacer({});
    view.update();
    QApplication::processEvents();
    view.paints = 0;
    shared->DrawPoint(6, 6, qRgb(0, 0, 250));
    QApplication::processEvents();
    EXPECT_EQ(view.paints, 1);
    EXPECT_EQ(calls, 2);
}

TEST_F(View, FollowsTheSurfaceSize)
{
    const auto shared = std::make_shared<DrawingSurface>(165, reportHeight);
    DrawingSurface& panel = *shared;
    SurfaceView view(shared);
    EXPECT_EQ(view.size(), QSize(165, reportHeight));
    SetUpReportPanel(panel);
    EXPECT_EQ(panel.width(), reportWidth);
    EXPECT_EQ(view.size(), QSize(reportWidth, reportHeight));
}

TEST_F(View, SurfaceOutlivesItsView)
{
    const auto canvas = std::make_shared<DrawingSurface>(100, 50);
    auto view = std::make_unique<SurfaceView>(canvas);
    view.reset();
    canvas->DrawLine(0, 0, 99, 49, qRgb(255, 0, 0)); // no listener left to call
    EXPECT_TRUE(canvas->hasUnshownChanges());
}

// The order of a window's end: its members (the owners of its surfaces) end
// before its child widgets (the views). Under AddressSanitizer a view that
// held its surface by reference wrote into the freed surface here.
TEST_F(View, ViewKeepsItsSurfaceWhenTheOtherOwnerEndsFirst)
{
    auto owner = std::make_shared<DrawingSurface>(100, 50);
    const std::weak_ptr<DrawingSurface> alive = owner;
    auto view = std::make_unique<CountingView>(owner);
    owner.reset();
    ASSERT_FALSE(alive.expired());

    view->show();
    view->surface().DrawLine(0, 0, 99, 49, qRgb(255, 0, 0));
    QApplication::processEvents();
    EXPECT_EQ(view->grab().toImage().pixel(50, 25), qRgb(255, 0, 0));

    view.reset();
    EXPECT_TRUE(alive.expired());
}

} // namespace
