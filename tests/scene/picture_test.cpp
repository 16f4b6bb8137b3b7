#include "drawing/labelplacement.h"
#include "drawing/scenefollow.h"
#include "drawing/scenepicture.h"
#include "engine/periodvalues.h"
#include "tests/setup/localeguard.h"
#include "tests/support/guiapp.h"
#include "tests/support/scriptedhost.h"

#include <QBuffer>
#include <QImage>
#include <QRandomGenerator>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace ondix;
using namespace ondix::scene;
using namespace ondixtest;

namespace {

// The default experiment in Auto mode to the close of period `periods`.
std::unique_ptr<ExperimentState> defaultRun(std::int32_t periods)
{
    auto s = std::make_unique<ExperimentState>(loadedState());
    ScriptedHost host(*s);
    host.inputs[InputBox::Text10] = "0";
    host.formula.check1 = 1;
    host.closing = periods;
    StartExperiment(*s, host);
    return s;
}

void expectApart(const std::vector<std::optional<QRectF>>& placed, const std::vector<QRectF>& taken,
                 const QRectF& bounds, const std::string& what)
{
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!placed[i]) continue;
        EXPECT_TRUE(bounds.contains(*placed[i])) << what << " " << i;
        for (const QRectF& t : taken)
            EXPECT_FALSE(placed[i]->intersects(t)) << what << " " << i;
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            if (placed[j]) {
                EXPECT_FALSE(placed[i]->intersects(*placed[j])) << what << " " << i << " " << j;
            }
    }
}

// Labels piled on one spot (a body standing still) and labels scattered at
// random: none overlaps another or a marker; those without room are left out.
TEST(SceneLabels, NoTwoLabelsOverlap)
{
    const QRectF bounds(0, 0, 800, 500);
    const std::vector<QRectF> markers{{395, 245, 10, 10}};
    std::vector<LabelWish> piled(30, LabelWish{{400, 250}, {90, 30}});
    const auto placed = placeLabels(piled, markers, bounds);
    expectApart(placed, markers, bounds, "piled");
    // The first ones find room near the spot.
    ASSERT_TRUE(placed[0] && placed[1] && placed[7]);
    EXPECT_LT(std::abs(placed[0]->center().x() - 400), 100);

    QRandomGenerator random(7);
    std::vector<LabelWish> scattered;
    for (int i = 0; i < 200; ++i)
        scattered.push_back({{random.bounded(800.0), random.bounded(500.0)},
                             {20 + random.bounded(80.0), 14 + random.bounded(20.0)}});
    const auto spread = placeLabels(scattered, markers, bounds);
    expectApart(spread, markers, bounds, "scattered");
    // No label hides the point it names.
    for (std::size_t i = 0; i < spread.size(); ++i)
        if (spread[i]) {
            EXPECT_FALSE(spread[i]->contains(scattered[i].anchor)) << i;
        }
}

TEST(SceneModel, FrontsMeetingsAndLabelsComeFromTheTables)
{
    const auto s = defaultRun(6);
    const Model m = modelOf(*s);
    EXPECT_EQ(m.period, 6);
    ASSERT_EQ(m.fronts.size(), 6u);
    for (const Front& f : m.fronts) {
        EXPECT_EQ(f.emitted, s->Tn2(f.period).value());
        EXPECT_EQ(f.centre, QPointF(s->Xn2(f.period).value(), s->Yn2(f.period).value()));
    }
    ASSERT_EQ(m.meetings.size(), 6u);
    // Front 3 met the receiver where period 2's reception ended.
    EXPECT_EQ(m.meetings[2].period, 3);
    EXPECT_EQ(m.meetings[2].at, QPointF(s->Xk1(2).value(), s->Yk1(2).value()));
    EXPECT_EQ(m.labelledPeriods(), (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(m.emission, QPointF(s->Xn2(6).value(), s->Yn2(6).value()));
    EXPECT_EQ(m.sourceStart, QPointF(0, 0));

    // Before any run: nothing but the bodies.
    const Model none = modelOf(loadedState());
    EXPECT_TRUE(none.fronts.empty() && none.meetings.empty() && none.labelledPeriods().empty());

    // The overlay's frequencies are the report's, of the last reported period.
    const std::optional<Frequencies> f = lastFrequencies(*s, {});
    ASSERT_TRUE(f);
    EXPECT_EQ(f->period, 5);
    EXPECT_EQ(f->v, observedFrequency(*s, 5).value());
}

TEST(SceneModel, TransmitterFrontsAreEvenlySpacedFromTheSourceThenAndThinned)
{
    Model m;
    m.t = 10, m.Vs = 20, m.Tc = 5, m.sourceVelocity = {10, 0};
    const QRectF wide(-1000, -1000, 2000, 2000);
    struct Case
    {
        double v0, every;
    };
    // Every 1 / v0, or Tc / 16 when that is denser.
    for (const Case c : {Case{0.2, 5.0 / 16}, Case{2, 5.0 / 16}, Case{10, 0.1}}) {
        m.v0 = c.v0;
        const std::vector<Emission> e = transmitterFronts(m, wide);
        ASSERT_GE(e.size(), 2u) << c.v0;
        EXPECT_EQ(e.size(), std::size_t(std::ceil(10 / c.every - 1e-9))) << c.v0;
        // The n-th left from where the source was at n every, radius Vs (t - that).
        const double tau = c.every;
        EXPECT_NEAR(e[1].centre.x(), 10 * tau, 1e-9) << c.v0;
        EXPECT_NEAR(e[1].radius, 20 * (10 - tau), 1e-9) << c.v0;
    }
    // Too many to draw: every n-th, no more than the most.
    m.v0 = 1000, m.t = 400;
    const std::vector<Emission> many = transmitterFronts(m, wide);
    EXPECT_LE(many.size(), std::size_t(mostTransmitterFronts));
    EXPECT_GE(many.size(), std::size_t(mostTransmitterFronts) / 2);
    // Closer together than the spacing asked for: every n-th, n the least
    // that keeps them that far apart (here 20 m/s * 0.1 s = 2 m apart).
    m.v0 = 10, m.t = 10;
    const std::vector<Emission> spaced = transmitterFronts(m, wide, 5);
    ASSERT_GE(spaced.size(), 2u);
    EXPECT_NEAR(spaced[0].radius - spaced[1].radius, 6, 1e-9);
    // Circles that miss the view, or hold all of it, are not drawn; a thin
    // strip across all of them is crossed by every one.
    m.v0 = 0.2;
    EXPECT_EQ(transmitterFronts(m, QRectF(-1000, -1, 2000, 2)).size(),
              transmitterFronts(m, wide).size());
    m.v0 = 0.2, m.t = 10;
    EXPECT_TRUE(transmitterFronts(m, QRectF(5000, 5000, 10, 10)).empty());
    EXPECT_TRUE(transmitterFronts(m, QRectF(99, -1, 2, 2)).empty());
}

TEST(ScenePicture, OverlayAndDescriptionAreInTheUsersLocale)
{
    const auto s = defaultRun(3);
    Model m = modelOf(*s);
    m.frequencies = lastFrequencies(*s, {});
    ASSERT_TRUE(m.frequencies);
    {
        const UserLocale user(russian);
        const QStringList lines = overlayLines(m);
        ASSERT_EQ(lines.size(), 3);
        EXPECT_EQ(lines[0], "t = " + QLocale().toString(s->t.value(), 'f', 2) + " с");
        EXPECT_TRUE(lines[0].contains(u','));
        EXPECT_EQ(lines[1], "период 3");
        EXPECT_TRUE(lines[2].startsWith("v(2) = 0,"));
        const QString d = sceneDescription(m, QRectF(-10, -20, 200, 100));
        EXPECT_TRUE(d.contains("период 3")) << d.toStdString();
        EXPECT_TRUE(d.contains("(-10,0; -20,0) м до (190,0; 80,0) м")) << d.toStdString();
    }
    const UserLocale user(english);
    EXPECT_TRUE(overlayLines(m)[2].startsWith("v(2) = 0.")) << overlayLines(m)[2].toStdString();
}

// The grid's lines stand at whole steps of metres (10 m at 0,1 m a pixel),
// the axes darker; between them the paper.
TEST(ScenePicture, GridLinesStandAtRoundMetres)
{
    guiApp();
    Model m; // the bodies far out of view
    m.source = m.receiver = m.emission = m.sourceStart = m.receiverStart = {-5000, -5000};
    const QSize size(1000, 500);
    const QImage image = sceneImage(size, m, QRectF(-35, -15, 100, 50), {});
    auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    const QColor grid(225, 228, 235), axis(160, 166, 180), paper(255, 255, 255);
    // x = -30, -20, ..., 60 m at columns 50, 150, ...; x = 0 at column 350.
    EXPECT_EQ(at(450, 300), grid);
    EXPECT_EQ(at(350, 300), axis);
    EXPECT_EQ(at(400, 300), paper);
    // y = -10 .. 30 m at rows 450 - 10 y; y = 0 at row 350.
    EXPECT_EQ(at(600, 250), grid);
    EXPECT_EQ(at(600, 350), axis);
    EXPECT_EQ(at(600, 300), paper);
}

// A front is drawn from its first instant on, however small: one of half a
// metre too, in a view where that is 25 pixels.
TEST(ScenePicture, AFrontOfLessThanAMetreIsDrawn)
{
    guiApp();
    Model m;
    m.Vs = 1;
    m.t = 0.5;
    m.fronts.push_back({1, QPointF(0, 0), 0});
    m.source = m.sourceStart = m.emission = QPointF(3, -3);
    m.receiver = m.receiverStart = QPointF(-3, -3);
    const QSize size(400, 400);
    const QImage image = sceneImage(size, m, QRectF(-4, -4, 8, 8), {});
    // The front's red at the compass points and between them, 25 pixels from
    // its centre (200, 200); a label may cover one or two of them.
    int red = 0;
    for (int k = 0; k < 8; ++k) {
        const QPoint at(200 + int(std::lround(25 * std::cos(k * M_PI / 4))),
                        200 - int(std::lround(25 * std::sin(k * M_PI / 4))));
        bool found = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c(image.pixel(at + QPoint(dx, dy)));
                found = found || (c.red() > 150 && c.green() < 120 && c.blue() < 120);
            }
        red += found ? 1 : 0;
    }
    EXPECT_GE(red, 6);
}

// The picture shows the bodies where the model has them, whatever the view.
TEST(ScenePicture, BodiesAreDrawnWhereTheyAre)
{
    guiApp();
    const auto s = defaultRun(4);
    const Model m = modelOf(*s);
    const QSize size(640, 360);
    const QRectF view = fitView(followedPoints(m), QSizeF(size));
    const QImage image = sceneImage(size, m, view, {});
    auto pixel = [&](QPointF p) {
        const double x = (p.x() - view.left()) / view.width() * size.width();
        const double y = (view.bottom() - p.y()) / view.height() * size.height();
        return QColor(image.pixel(int(x), int(y)));
    };
    EXPECT_EQ(pixel(m.source), QColor(200, 30, 30));
    EXPECT_EQ(pixel(m.receiver), QColor(25, 85, 200));
    // Moved, the view moves the bodies' pixels with it.
    const QImage moved = sceneImage(size, m, view.translated(view.width() / 4, 0), {});
    EXPECT_NE(moved, image);

    // PNG and SVG by the name; the PNG is the image.
    QBuffer png, svg;
    png.open(QIODevice::WriteOnly), svg.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeScene(png, false, size, m, view, {}));
    ASSERT_TRUE(writeScene(svg, true, size, m, view, {}));
    EXPECT_EQ(QImage::fromData(png.data(), "PNG").convertToFormat(image.format()), image);
    EXPECT_TRUE(svg.data().contains("<svg"));
    // The latest three periods are labelled (2..4 here), the older ones not,
    // in a view that holds every emission point.
    std::vector<QPointF> all = followedPoints(m);
    for (const Front& front : m.fronts)
        all.push_back(front.centre);
    QBuffer wide;
    wide.open(QIODevice::WriteOnly);
    ASSERT_TRUE(writeScene(wide, true, QSize(1600, 900), m, fitView(all, QSizeF(1600, 900)), {}));
    const QString drawn = QString::fromUtf8(wide.data());
    // Front i left x = 10 (i - 1) Tc at (i - 1) Tc, Tc = 5 s, cut to tenths.
    for (const char* label : {"Xn2(2)= 50<", "Tn2(3)= 10<", "Xn2(4)= 150<"})
        EXPECT_TRUE(drawn.contains(label)) << label;
    EXPECT_FALSE(drawn.contains("Xn2(1)="));
    EXPECT_TRUE(isSvgName("a.SVG"));
    EXPECT_FALSE(isSvgName("a.png"));
}

} // namespace
