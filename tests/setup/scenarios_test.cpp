#include "engine/periodvalues.h"
#include "engine/scenarios.h"
#include "tests/setup/localeguard.h"
#include "tests/support/scriptedhost.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace ondix;
using namespace ondixtest;

namespace {

const QStringList menuOrder = {"default",           "receiver-approaches",   "receiver-recedes",
                               "source-approaches", "source-recedes",        "same-velocity",
                               "receiver-crosses",  "source-crosses",        "fly-by",
                               "supersonic-source", "fast-transverse-source"};

ondix::Setup scenarioSetup(const QString& id)
{
    for (const Scenario& s : scenarios())
        if (s.id == id) return s.setup;
    ADD_FAILURE() << "no scenario " << id.toStdString();
    return {};
}

// A scenario opened in the window and started, with Stop pressed at the given
// pump unless the run ends before.
class ScenarioRun
{
public:
    ScenarioRun(const ondix::Setup& setup, int stopAtPump)
        : s(std::make_unique<ExperimentState>(loadedState())), host(*s)
    {
        host.applySetup(setup);
        host.stopAtPump(stopAtPump);
        StartExperiment(*s, host);
    }

    std::int32_t reported() const { return s->lastClosed - 1; }
    double observed(std::int32_t i) const { return observedFrequency(*s, i).value(); }

    std::unique_ptr<ExperimentState> s;
    ScriptedHost host;
};

TEST(Scenarios, AreListedInMenuOrderWithTitlesAndDescriptions)
{
    const QList<Scenario> list = scenarios();
    QStringList ids;
    for (const Scenario& s : list) {
        ids.append(s.id);
        EXPECT_FALSE(s.title.isEmpty()) << s.id.toStdString();
        EXPECT_GT(s.description.size(), 80) << s.id.toStdString();
        EXPECT_EQ(s.setup.title, s.title);
        EXPECT_EQ(s.setup.description, s.description);
    }
    EXPECT_EQ(ids, menuOrder);
}

TEST(Scenarios, EachIsAWholeExperimentInAutoMode)
{
    for (const Scenario& s : scenarios()) {
        const std::string id = s.id.toStdString();
        for (const InputBoxRow& row : inputBoxes)
            EXPECT_TRUE(s.setup.inputs.contains(row.box)) << id << " " << row.name;
        EXPECT_TRUE(s.setup.formula) << id;
        EXPECT_EQ(s.setup.checks, (QMap<CheckBox, bool>{{CheckBox::Check1, true},
                                                        {CheckBox::Check2, false},
                                                        {CheckBox::Check3, false}}))
            << id;
        EXPECT_EQ(s.setup.inputs.value(InputBox::Text10), "20") << id;  // a frame every 20 steps
        EXPECT_EQ(s.setup.inputs.value(InputBox::Text11), "0,2") << id; // the same transmitter
        EXPECT_FALSE(s.setup.picture) << id; // the user's own numbering stays
    }
}

TEST(Scenarios, DefaultHoldsTheProgramsStartingTexts)
{
    for (const QLocale* locale : {&russian, &english}) {
        const UserLocale user(*locale);
        const ondix::Setup setup = scenarioSetup("default");
        const InputTexts defaults = defaultInputTexts();
        for (const InputBoxRow& row : inputBoxes)
            EXPECT_EQ(setup.inputs.value(row.box), defaults[row.box]) << row.name;
        EXPECT_EQ(setup.formula, FormulaMode::Retarded);
    }
}

TEST(Scenarios, ShippedFilesAreInTheWritersOwnForm)
{
    for (const QLocale* locale : {&russian, &english}) {
        const UserLocale user(*locale);
        for (const QString& id : menuOrder) {
            QFile file(scenarioPath(id));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id.toStdString();
            const QByteArray bytes = file.readAll();
            const SetupReading r = readSetup(bytes);
            ASSERT_TRUE(r.setup) << id.toStdString() << ": " << r.error.toStdString();
            EXPECT_EQ(writeSetup(*r.setup), bytes) << id.toStdString();
        }
    }
}

TEST(Scenarios, EveryOneRunsInTheEngineWithoutAFailure)
{
    // A million steps is 1000 s of model time: every run but the supersonic
    // one, whose periods grow without bound, closes period 99 before.
    constexpr int limit = 1000000;
    for (const Scenario& scenario : scenarios()) {
        const std::string id = scenario.id.toStdString();
        const ScenarioRun run(scenario.setup, limit);
        EXPECT_TRUE(run.host.messages.empty())
            << id << ": " << run.host.messages.front().prompt.toStdString();
        EXPECT_TRUE(run.host.questions.empty()) << id; // Auto: nothing to answer
        EXPECT_GT(run.host.frames, 100) << id;
        const bool tablesFull = run.s->lastClosed == lastPeriod;
        EXPECT_TRUE(tablesFull || run.host.pumps == limit) << id;
        EXPECT_EQ(tablesFull, scenario.id != "supersonic-source") << id;
        // The report came last: its closing table.
        ASSERT_FALSE(run.host.prints.empty()) << id;
        EXPECT_TRUE(run.host.prints.back().text.contains(u"наблюдаемая частота")) << id;
        EXPECT_GE(run.reported(), 5) << id;
        for (std::int32_t i = 1; i <= run.reported(); ++i) {
            const double v = run.observed(i);
            EXPECT_TRUE(std::isfinite(v) && v > 0) << id << " v(" << i << ") = " << v;
            EXPECT_TRUE(std::isfinite(run.s->v1(i).value())) << id << " v1(" << i << ")";
        }
    }
}

TEST(Scenarios, LongitudinalOnesGiveTheTextbookFrequency)
{
    // f = f0 (Vs - v_r) / (Vs - v_s), f0 = 0.2 Hz, Vs = 20 m/s, with v_r and v_s
    // the velocities along the line from the source to the receiver.
    struct Case
    {
        const char* id;
        std::int32_t first, last;
        double f;
    };
    const Case cases[] = {
        // The receiver at X = 120 comes at 5 m/s towards the source at 20:
        // v_r = -5. It meets front 6 at the source (t = 25 s); from period 6
        // on it moves away on the other side: v_r = +5.
        {"receiver-approaches", 1, 5, 0.2 * (20 + 5) / 20},
        {"receiver-approaches", 6, 10, 0.2 * (20 - 5) / 20},
        {"receiver-recedes", 1, 10, 0.2 * (20 - 5) / 20},
        // The source from 0 comes at 5 m/s to the receiver at 100: v_s = +5;
        // front 5 leaves it at the receiver (t = 20 s), then it recedes: v_s = -5.
        {"source-approaches", 1, 4, 0.2 * 20 / (20 - 5)},
        {"source-approaches", 5, 10, 0.2 * 20 / (20 + 5)},
        {"source-recedes", 1, 10, 0.2 * 20 / (20 + 5)},
        // Equal velocities: every front travels the same 5 s, so no shift at
        // all, whatever the line of sight: (Vs - v) / (Vs - v) = 1.
        {"same-velocity", 1, 10, 0.2},
        // The supersonic source has passed the receiver before the first
        // front arrives, and recedes at 25 m/s: v_s = -25. The fronts leave
        // at the arrivals, and an arrival interval is 45/20 of the emission
        // interval before it.
        {"supersonic-source", 2, 5, 0.2 * 20 / (20 + 25)},
        // Period 1: front 1 leaves 100 m before the receiver and arrives after
        // 100/20 s, when the source is 25 m past it; front 2 leaves there and
        // arrives 25/20 s later: f = f0 (100/20) / (25/20) = f0 / (25/20 - 1).
        {"supersonic-source", 1, 1, 0.2 / (25.0 / 20 - 1)},
    };
    for (const Case& c : cases) {
        const ScenarioRun run(scenarioSetup(c.id), 100000);
        ASSERT_TRUE(run.host.messages.empty()) << c.id;
        ASSERT_GE(run.reported(), c.last) << c.id;
        for (std::int32_t i = c.first; i <= c.last; ++i)
            EXPECT_NEAR(run.observed(i) / c.f, 1, 0.002) << c.id << " v(" << i << ")";
    }
}

TEST(Scenarios, CrossingsSweepThroughTheTransmitterFrequency)
{
    // Approaching, the frequency is above 0.2 Hz; it falls through 0.2 Hz as
    // the line of sight turns across the motion, and is below it after.
    for (const char* id :
         {"default", "receiver-crosses", "source-crosses", "fly-by", "fast-transverse-source"}) {
        const ScenarioRun run(scenarioSetup(id), 100000);
        ASSERT_GE(run.reported(), 6) << id;
        EXPECT_GT(run.observed(1), 0.2) << id;
        EXPECT_LT(run.observed(6), 0.2) << id;
        for (std::int32_t i = 1; i < 6; ++i)
            EXPECT_GT(run.observed(i), run.observed(i + 1)) << id << " " << i;
    }
}

TEST(Scenarios, FlyByJumpsBetweenTheFarValues)
{
    // Passing 10 m from the source at 10 m/s: far off the cosine is near 1, so
    // 0.2 (20 + 10) / 20 = 0.3 Hz before and 0.2 (20 - 10) / 20 = 0.1 Hz after.
    const ScenarioRun run(scenarioSetup("fly-by"), 100000);
    ASSERT_GE(run.reported(), 6);
    EXPECT_NEAR(run.observed(1), 0.3, 0.003);
    EXPECT_NEAR(run.observed(6), 0.1, 0.001);
}

TEST(Scenarios, FastTransverseSourceSeparatesTheFormulas)
{
    // Receiver at rest at (100, 28), source from (4, 0) at 16 m/s (M = 0.8),
    // Tc = 100 / 20 = 5 s. Period 1: front 1 arrives at 5 s; front 2 leaves
    // (84, 0) at 5 s, 32.25 m from the receiver, and arrives 1.6125 s later:
    // observed 0.2 * 5 / 1.6125 = 0.6202.
    // Retarded angles: 16.26 deg (cos 0.96, from (4, 0)) and 60.26 deg (cos
    // 0.4961, from (84, 0)): (0.2 / (1 - 0.768) + 0.2 / (1 - 0.3969)) / 2 = 0.5968.
    // Lorentz angles, both bodies at 5 s and at 10 s: 60.26 deg, then 156.37 deg
    // (cos -0.9162, source at (164, 0)): (0.3316 + 0.2 / (1 + 0.7330)) / 2 = 0.2235.
    ondix::Setup setup = scenarioSetup("fast-transverse-source");
    ASSERT_EQ(setup.formula, FormulaMode::Lorentz);
    const ScenarioRun lorentz(setup, 20000);
    setup.formula = FormulaMode::Retarded;
    const ScenarioRun retarded(setup, 20000);
    ASSERT_GE(lorentz.reported(), 1);
    ASSERT_GE(retarded.reported(), 1);
    EXPECT_NEAR(lorentz.observed(1), 0.6202, 0.0015);
    EXPECT_EQ(retarded.observed(1), lorentz.observed(1)); // the same motion
    EXPECT_NEAR(retarded.s->v1(1).value(), 0.5968, 0.0005);
    EXPECT_NEAR(lorentz.s->v1(1).value(), 0.2235, 0.0005);
}

} // namespace
