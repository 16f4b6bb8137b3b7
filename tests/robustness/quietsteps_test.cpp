#include "fuzz.h"
#include "records.h"
#include "scriptedhost.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>

using namespace ondixtest;

namespace {

// A scripted host whose only event is the Stop click at one pump; it may
// promise the pumps before and after that click to be idle, so that the loop
// makes those steps the quiet way.
class StopClickHost : public ScriptedHost
{
public:
    StopClickHost(ExperimentState& s, bool promise) : ScriptedHost(s), promise_(promise)
    {
        onPump = [this](int p) {
            if (p == stopAt) StopExperiment(this->s);
        };
    }
    int stopAt = 0;

    std::int64_t idlePumps() override
    {
        if (!promise_) return 0;
        if (stopAt <= pumps) return std::numeric_limits<std::int64_t>::max();
        return stopAt - pumps - 1;
    }
    void skipPumps(std::int64_t n) override { pumps += int(n); }

private:
    bool promise_;
};

struct Script
{
    QHash<QString, QString> inputs;
    FormulaMode mode;
    QHash<QString, int> checks;
    std::deque<int> answers;
    std::vector<std::pair<int, int>>
        presses;              // action (0 start, 1 continue, 2 NC0 steps), stop pump
    std::vector<QString> nc0; // Text10 before each press
};

Script randomScript(TextFuzzer& fuzz)
{
    Script sc;
    sc.inputs = defaultInputTexts();
    static const char* boxes[] = {"Text1", "Text5", "Text3", "Text7",  "Text2",  "Text6",
                                  "Text4", "Text8", "Text9", "Text19", "Text12", "Text11"};
    for (const char* box : boxes)
        sc.inputs[box] = fuzz.boxText(sc.inputs[box], 0.75);
    // Speeds that overflow a coordinate in a few steps, so failures come from
    // the stepping itself and not only from the setup.
    if (fuzz.chance(0.1)) sc.inputs[fuzz.chance(0.5) ? "Text3" : "Text8"] = "1,7E+308";
    if (fuzz.chance(0.1)) sc.inputs["Text9"] = fuzz.chance(0.5) ? "1E+300" : "0,05";
    const FormulaMode modes[] = {FormulaMode::ShockWave, FormulaMode::Retarded,
                                 FormulaMode::Lorentz};
    sc.mode = modes[fuzz.uniform(0, 2)];
    sc.checks = {{"Check1", fuzz.uniform(0, 1)},
                 {"Check2", fuzz.uniform(0, 1)},
                 {"Check3", fuzz.uniform(0, 1)}};
    for (int a = fuzz.uniform(0, 5); a > 0; --a)
        sc.answers.push_back(fuzz.chance(0.8) ? replyYes : replyNo);
    static const char* nc0s[] = {"0", "1", "7", "20", "-3", "2147483647", "5000"};
    for (int p = fuzz.uniform(1, 3); p > 0; --p) {
        const int action = sc.presses.empty() && fuzz.chance(0.8) ? 0 : fuzz.uniform(0, 2);
        sc.presses.push_back({action, fuzz.uniform(1, 40000)});
        sc.nc0.push_back(nc0s[fuzz.uniform(0, 6)]);
    }
    return sc;
}

void play(const Script& sc, StopClickHost& host)
{
    host.inputs = sc.inputs;
    host.mode = sc.mode;
    host.checks = sc.checks;
    host.answers = sc.answers;
    for (std::size_t i = 0; i < sc.presses.size(); ++i) {
        host.inputs["Text10"] = sc.nc0[i];
        host.stopAt = host.pumps + sc.presses[i].second;
        switch (sc.presses[i].first) {
        case 0:
            StartExperiment(host.s, host);
            break;
        case 1:
            ContinueExperiment(host.s, host);
            break;
        default:
            RunNC0Steps(host.s, host);
            break;
        }
    }
}

std::uint64_t bits(Real r)
{
    return std::bit_cast<std::uint64_t>(r.value());
}

// The quiet way of stepping changes nothing: random experiments, with failures
// in the stepping among them, end in the same state, bit for bit, and with the
// same calls to the host, whether the host promises idle pumps or not.
TEST(QuietSteps, GiveTheSameStateAndHostCallsAsTheCheckedStep)
{
    TextFuzzer fuzz(7);
    const int cases = TextFuzzer::cases(400);
    int failures = 0, closes = 0, quiet = 0;
    for (int n = 0; n < cases; ++n) {
        const Script sc = randomScript(fuzz);
        ExperimentState a = loadedState(), b = loadedState();
        StopClickHost checked(a, false), promised(b, true);
        play(sc, checked);
        play(sc, promised);

        for (const StateField& f : stateFields()) {
            if (f.isReal())
                ASSERT_EQ(bits(f.real(a)), bits(f.real(b))) << "case " << n << " " << f.name;
            else
                ASSERT_EQ(f.integer(a), f.integer(b)) << "case " << n << " " << f.name;
        }
        for (const TableColumn& c : tableColumns())
            for (int i = 0; i < PeriodTable::size; ++i)
                ASSERT_EQ(bits((a.*c.table)(i)), bits((b.*c.table)(i)))
                    << "case " << n << " " << c.name << "(" << i << ")";
        ASSERT_EQ(checked.pumps, promised.pumps) << "case " << n;
        ASSERT_EQ(checked.frames, promised.frames) << "case " << n;
        ASSERT_EQ(checked.outputs, promised.outputs) << "case " << n;
        ASSERT_EQ(checked.prints.size(), promised.prints.size()) << "case " << n;
        for (std::size_t i = 0; i < checked.prints.size(); ++i)
            ASSERT_EQ(checked.prints[i].text, promised.prints[i].text) << "case " << n;
        ASSERT_EQ(checked.messages.size(), promised.messages.size()) << "case " << n;
        for (std::size_t i = 0; i < checked.messages.size(); ++i)
            ASSERT_EQ(checked.messages[i].prompt, promised.messages[i].prompt) << "case " << n;
        ASSERT_EQ(checked.questions.size(), promised.questions.size()) << "case " << n;

        for (const Message& m : checked.messages)
            failures += m.prompt == messages::computing();
        closes += a.lastClosed;
        quiet += checked.pumps > 0;
    }
    // The cases reached failures in the stepping, closes and long quiet runs.
    EXPECT_GT(failures, cases / 40);
    EXPECT_GT(closes, cases / 4);
    EXPECT_GT(quiet, cases / 2);
}

} // namespace
