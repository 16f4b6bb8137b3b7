#include "drawing/scenefollow.h"
#include "engine/scenarios.h"
#include "tests/support/scriptedhost.h"

#include <gtest/gtest.h>
#include <memory>

using namespace ondix;
using namespace ondix::scene;
using namespace ondixtest;

namespace {

// A scenario as the window runs it: its inputs, formula, check boxes and
// periods, with a display every NC0 steps as it gives.
struct ScenarioHost
{
    std::unique_ptr<ExperimentState> s = std::make_unique<ExperimentState>(loadedState());
    ScriptedHost host{*s};

    explicit ScenarioHost(const Setup& setup)
    {
        host.applySetup(setup);
        host.closing = setup.periods.value_or(lastPeriod);
    }
};

// Within the view and its margin; `slack` lets rounding put it a hair out.
bool inside(const QRectF& view, QPointF p, double slack = 1e-9)
{
    const double mx = followMargin * view.width(), my = followMargin * view.height();
    const QRectF inner = view.adjusted(mx, my, -mx, -my);
    const double eps = slack * view.width();
    return p.x() >= inner.left() - eps && p.x() <= inner.right() + eps &&
           p.y() >= inner.top() - eps && p.y() <= inner.bottom() + eps;
}

// Every frame of every built-in scenario, from its preview before Start to
// the close that ends it: both bodies and the current front's emission point
// stay within the view and its margin, the view keeps the window's aspect,
// and while they are in view it changes by no more than its slow narrowing.
TEST(SceneFollow, EveryFrameOfEveryScenarioKeepsTheBodiesAndTheEmissionInView)
{
    struct Case
    {
        const char* id;
        std::int32_t periods; // where its story ends
    };
    const Case cases[] = {{"default", 9},
                          {"receiver-approaches", 10},
                          {"receiver-recedes", 8},
                          {"source-approaches", 10},
                          {"source-recedes", 8},
                          {"same-velocity", 8},
                          {"receiver-crosses", 9},
                          {"source-crosses", 9},
                          {"fly-by", 7},
                          {"supersonic-source", 6},
                          {"fast-transverse-source", 6}};
    const QList<Scenario> all = scenarios();
    ASSERT_EQ(all.size(), std::size(cases));
    for (const QSizeF pixels : {QSizeF(1280, 720), QSizeF(600, 900)}) {
        for (const Case& c : cases) {
            const auto scenario = std::find_if(all.begin(), all.end(),
                                               [&](const Scenario& s) { return s.id == c.id; });
            ASSERT_NE(scenario, all.end()) << c.id;
            EXPECT_EQ(scenario->setup.periods, c.periods) << c.id;
            ScenarioHost run(scenario->setup);
            const auto in = readStartInputs([&](InputBox box) { return run.host.inputs[box]; });
            ASSERT_TRUE(in) << c.id;
            QRectF view = fitView(followedPoints(previewOf(*in)), pixels);
            int frames = 0, failures = 0;
            run.host.onFrame = [&] {
                const Model m = modelOf(*run.s);
                const QRectF before = view;
                const std::vector<QPointF> points = followedPoints(m);
                const bool held = std::all_of(points.begin(), points.end(),
                                              [&](QPointF p) { return inside(before, p, 0); });
                view = followView(view, points, pixels);
                ++frames;
                for (const QPointF& p : points)
                    if (!inside(view, p) && failures++ < 3)
                        ADD_FAILURE() << c.id << " frame " << frames << " t " << m.t << ": ("
                                      << p.x() << ", " << p.y() << ") out of view";
                if (std::abs(view.width() / view.height() - pixels.width() / pixels.height()) >
                        1e-6 &&
                    failures++ < 3)
                    ADD_FAILURE() << c.id << " frame " << frames << ": aspect lost";
                if (held &&
                    (view.width() > before.width() * (1 + 1e-12) ||
                     view.width() < before.width() * 0.995 * (1 - 1e-12)) &&
                    failures++ < 3)
                    ADD_FAILURE() << c.id << " frame " << frames << ": a jump while in view";
            };
            StartExperiment(*run.s, run.host);
            EXPECT_TRUE(run.host.messages.empty()) << c.id;
            EXPECT_EQ(run.s->lastClosed, c.periods) << c.id;
            EXPECT_GT(frames, 1000) << c.id;
        }
    }
}

TEST(SceneFollow, ZoomKeepsThePointUnderThePointer)
{
    const QRectF view(-10, -5, 40, 20);
    const QPointF about(3, 7);
    for (const double factor : {2.0, 0.5, 1.25}) {
        const QRectF z = zoomedView(view, factor, about);
        EXPECT_NEAR(z.width(), 40 / factor, 1e-12);
        // The point keeps its place relative to the view's corners.
        EXPECT_NEAR((about.x() - z.left()) / z.width(), (about.x() - view.left()) / view.width(),
                    1e-12);
        EXPECT_NEAR((about.y() - z.top()) / z.height(), (about.y() - view.top()) / view.height(),
                    1e-12);
    }
}

TEST(SceneFollow, FitHoldsThePointsCentredAtTheAspect)
{
    const std::vector<QPointF> points{{0, 0}, {100, 50}, {20, -10}};
    const QRectF v = fitView(points, QSizeF(1000, 500));
    EXPECT_NEAR(v.width() / v.height(), 2, 1e-12);
    EXPECT_NEAR(v.center().x(), 50, 1e-9);
    EXPECT_NEAR(v.center().y(), 20, 1e-9);
    for (const QPointF& p : points)
        EXPECT_TRUE(inside(v, p));
    // The points fill the view but for its margins, here in height.
    EXPECT_NEAR(v.height() * (1 - 2 * followMargin), 60, 1e-9);
    // One point alone: the narrowest view about it.
    const QRectF one = fitView({{5, 5}}, QSizeF(100, 100));
    EXPECT_NEAR(one.width(), narrowestView, 1e-12);
    EXPECT_EQ(one.center(), QPointF(5, 5));
}

// What the follow keeps in view: both bodies, the emission point and the tips
// of the arrows, one conditional period ahead of each body (one second when
// there is no period yet).
TEST(SceneFollow, FollowsTheBodiesTheEmissionAndTheArrowTips)
{
    Model m;
    m.source = {1, 2}, m.sourceVelocity = {3, 0};
    m.receiver = {-4, 5}, m.receiverVelocity = {0, -2};
    m.emission = {7, 7};
    m.Tc = 2;
    EXPECT_EQ(followedPoints(m), (std::vector<QPointF>{{1, 2}, {-4, 5}, {7, 7}, {7, 2}, {-4, 1}}));
    m.Tc = 0;
    EXPECT_EQ(followedPoints(m), (std::vector<QPointF>{{1, 2}, {-4, 5}, {7, 7}, {4, 2}, {-4, 3}}));
}

TEST(SceneFollow, GridStepsAreOneTwoOrFiveTimesAPowerOfTen)
{
    struct Case
    {
        double metresPerPixel, pixels, step;
    };
    const Case cases[] = {{0.1, 80, 10}, {0.1, 100, 10},   {0.13, 80, 20},    {0.3, 80, 50},
                          {1, 80, 100},  {0.001, 80, 0.1}, {0.0026, 80, 0.5}, {7, 80, 1000},
                          {0, 80, 1}}; // no zoom to go by: a metre
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundStep(c.metresPerPixel, c.pixels), c.step)
            << c.metresPerPixel << " " << c.pixels;
}

} // namespace
