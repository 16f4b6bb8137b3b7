#include "tests/support/guiapp.h"
#include "ui/common/runpace.h"

#include <QElapsedTimer>
#include <QSettings>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace ondix {
namespace {

// A model clock the test moves by hand. A wait of the pace asks whether the
// window is still open before anything else: the test answers no, so that a
// pace that would wait is seen at once and returns.
struct PacedModel
{
    double t = 0;
    int waits = 0;
    bool open = false;
    RunPace pace{[this] { return t; },
                 [this] {
                     ++waits;
                     return open;
                 }};
};

// One pump of a run: the model moves on, perhaps after some wall time or a
// restart of the pace, and the pump paces.
struct Pump
{
    double modelSeconds;
    bool waits; // whether the pace must wait at this pump
    int wallMsBefore = 0;
    bool restartBefore = false;
};

TEST(RunPace, WaitsOnlyWhenModelTimeRunsAheadOfTheLimit)
{
    struct Case
    {
        const char* name;
        double speed;
        std::vector<Pump> pumps;
    };
    const Case cases[] = {
        {"no limit", 0, {{0, false}, {10, false}}},
        {"a negative speed is no limit", -2, {{0, false}, {10, false}}},
        // The first pump sets the mark, however far the model has gone.
        {"the first pump only marks", 1, {{5, false}, {1, true}}},
        {"ahead by a second", 1, {{0, false}, {1, true}}},
        {"ahead by a second at ten times", 10, {{0, false}, {1, true}}},
        // Less than the timers can wait is left for a later pump (a few
        // milliseconds after the pace's clock started, as in a run).
        {"ahead by less than a millisecond", 1, {{0, false, 3}, {0.0005, false}}},
        // Time going back is a new start: measured from there.
        {"a new start", 1, {{0, false}, {-5, false}, {1, true}}},
        {"a restart", 1, {{0, false}, {1, false, 0, true}, {1, true}}},
        // 300 ms of wall time for 100 ms of model's at ten times: behind; the
        // next second of model time is measured from there, not made up.
        {"behind the limit", 10, {{0, false}, {1, false, 300}, {1, true}}},
    };
    guiApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PacedModel m;
        m.pace.setSpeed(c.speed);
        EXPECT_EQ(m.pace.speed(), c.speed > 0 ? c.speed : 0);
        for (std::size_t i = 0; i < c.pumps.size(); ++i) {
            const Pump& p = c.pumps[i];
            if (p.wallMsBefore)
                std::this_thread::sleep_for(std::chrono::milliseconds(p.wallMsBefore));
            if (p.restartBefore) m.pace.restart();
            m.t += p.modelSeconds;
            m.waits = 0;
            m.pace.pace();
            EXPECT_EQ(m.waits > 0, p.waits) << "pump " << i;
        }
    }
}

TEST(RunPace, ANewSpeedMeasuresFromTheNextPump)
{
    guiApp();
    PacedModel m;
    m.pace.setSpeed(1);
    m.pace.pace();
    m.t = 1;
    m.pace.setSpeed(2);
    m.pace.pace();
    EXPECT_EQ(m.waits, 0);
    m.t = 2;
    m.pace.pace();
    EXPECT_GT(m.waits, 0);
}

TEST(RunPace, TheWaitLastsUntilTheModelsTimeAtTheLimitAndEndsWithTheWindow)
{
    guiApp();
    PacedModel m;
    m.open = true;
    m.pace.setSpeed(10);
    m.pace.pace();
    m.t = 0.5;
    QElapsedTimer wall;
    wall.start();
    m.pace.pace();
    // Half a second of model time at ten times takes 50 ms of wall time.
    EXPECT_GE(wall.nsecsElapsed(), 50'000'000 - 1'000'000);
    EXPECT_GT(m.waits, 1); // the events ran meanwhile

    m.open = false;
    m.t = 100;
    m.waits = 0;
    wall.restart();
    m.pace.pace();
    EXPECT_EQ(m.waits, 1);
    EXPECT_LT(wall.elapsed(), 5000);
}

TEST(RunPace, TheSpeedIsRememberedOnlyWhenAsked)
{
    guiApp();
    QSettings().remove(QStringLiteral("mainWindow/animationSpeed"));
    PacedModel m;
    m.pace.setSpeed(10);
    EXPECT_FALSE(RunPace::hasRememberedSpeed());
    EXPECT_EQ(RunPace::rememberedSpeed(), 0);
    m.pace.remember();
    EXPECT_TRUE(RunPace::hasRememberedSpeed());
    EXPECT_EQ(RunPace::rememberedSpeed(), 10);
    QSettings().remove(QStringLiteral("mainWindow/animationSpeed"));
}

} // namespace
} // namespace ondix
