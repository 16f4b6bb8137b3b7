#include "engine/messages.h"
#include "engine/records.h"
#include "tests/robustness/fuzz.h"
#include "tests/support/scriptedhost.h"

#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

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
    InputTexts inputs;
    FormulaChoice formula;
    std::deque<Reply> answers;
    std::vector<std::pair<int, int>>
        presses;              // action (0 start, 1 continue, 2 NC0 steps), stop pump
    std::vector<QString> nc0; // Text10 before each press
};

Script randomScript(TextFuzzer& fuzz)
{
    Script sc;
    sc.inputs = defaultInputTexts();
    // Every box but NC0, in the reading order.
    for (InputBox box : inputReadingOrder)
        if (box != InputBox::Text10) sc.inputs[box] = fuzz.boxText(sc.inputs[box], 0.75);
    // Speeds that overflow a coordinate in a few steps, so failures come from
    // the stepping itself and not only from the setup.
    if (fuzz.chance(0.1))
        sc.inputs[fuzz.chance(0.5) ? InputBox::Text3 : InputBox::Text8] = "1,7E+308";
    if (fuzz.chance(0.1)) sc.inputs[InputBox::Text9] = fuzz.chance(0.5) ? "1E+300" : "0,05";
    const FormulaMode modes[] = {FormulaMode::ShockWave, FormulaMode::Retarded,
                                 FormulaMode::Lorentz};
    sc.formula.mode = modes[fuzz.uniform(0, 2)];
    // Each box drawn alone: +К and +Л may both be on, as a host may say.
    for (bool* check : {&sc.formula.check1, &sc.formula.check2, &sc.formula.check3})
        *check = fuzz.uniform(0, 1) == 1;
    for (int a = fuzz.uniform(0, 5); a > 0; --a)
        sc.answers.push_back(fuzz.chance(0.8) ? Reply::Yes : Reply::No);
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
    host.formula = sc.formula;
    host.answers = sc.answers;
    for (std::size_t i = 0; i < sc.presses.size(); ++i) {
        host.inputs[InputBox::Text10] = sc.nc0[i];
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

// The first difference between a run through checked steps alone and one
// through quiet steps as well, in the state or the calls to the host; empty
// when there is none.
std::string firstDifference(const ExperimentState& a, const ExperimentState& b,
                            const StopClickHost& checked, const StopClickHost& promised)
{
    for (const StateField& f : stateFields()) {
        if (f.isReal() ? bits(f.real(a)) != bits(f.real(b)) : f.integer(a) != f.integer(b))
            return std::string(f.name);
    }
    for (const TableColumn& c : tableColumns())
        for (int i = 0; i < PeriodTable::size; ++i)
            if (bits((a.*c.table)(i)) != bits((b.*c.table)(i)))
                return std::string(c.name) + "(" + std::to_string(i) + ")";
    if (checked.pumps != promised.pumps) return "pumps";
    if (checked.frames != promised.frames) return "frames";
    if (checked.outputs != promised.outputs) return "outputs";
    if (checked.prints.size() != promised.prints.size()) return "prints";
    for (std::size_t i = 0; i < checked.prints.size(); ++i)
        if (checked.prints[i].text != promised.prints[i].text) return "print text";
    if (checked.messages.size() != promised.messages.size()) return "messages";
    for (std::size_t i = 0; i < checked.messages.size(); ++i)
        if (checked.messages[i].prompt != promised.messages[i].prompt) return "message text";
    if (checked.questions.size() != promised.questions.size()) return "questions";
    return {};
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
        ASSERT_EQ(firstDifference(a, b, checked, promised), "") << "case " << n;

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

// Each quantity of a step that can overflow, on either schedule: the quiet
// steps stop before the step that overflows, and the checked step fails there,
// as in a run of checked steps alone. In each case a signal slower than the
// receiver runs away, so that no wavefront arrives, and the steps are so long
// that the overflow comes within a few hundred of them.
TEST(QuietSteps, LeaveTheStepThatOverflowsToTheCheckedStep)
{
    using Texts = QList<std::pair<InputBox, QString>>;
    const Texts receiver = {
        {InputBox::Text9, "1E+145"}, {InputBox::Text12, "0,1"}, {InputBox::Text4, "0"}};
    // The source, too fast for R to overflow before its position does.
    const Texts source = {{InputBox::Text9, "1E+152"},
                          {InputBox::Text12, "0,1"},
                          {InputBox::Text3, "0,2"},
                          {InputBox::Text4, "0"}};
    // Every body all but still and a signal slower still: the time overflows.
    const Texts time = {{InputBox::Text1, "1"},       {InputBox::Text5, "0"},
                        {InputBox::Text3, "2E-160"},  {InputBox::Text4, "0"},
                        {InputBox::Text12, "1E-160"}, {InputBox::Text9, "1E+306"}};
    const std::vector<std::pair<Texts, Texts>> cases = {
        {receiver, {{InputBox::Text3, "1E+7"}}},
        {receiver, {{InputBox::Text3, "-1E+7"}}},
        {receiver, {{InputBox::Text7, "1E+7"}}},
        {receiver, {{InputBox::Text7, "-1E+7"}}},
        {source, {{InputBox::Text4, "1,3E+154"}}},
        {source, {{InputBox::Text4, "-1,3E+154"}}},
        {source, {{InputBox::Text8, "1,3E+154"}}},
        {source, {{InputBox::Text8, "-1,3E+154"}}},
        {time, {}},
    };
    for (const auto& [base, changes] : cases) {
        for (int autoMode : {0, 1}) {
            Script sc;
            sc.inputs = defaultInputTexts();
            for (const Texts& texts : {base, changes})
                for (const auto& [box, text] : texts)
                    sc.inputs[box] = text;
            std::string where = "Check1=" + std::to_string(autoMode);
            for (const InputBoxRow& row : inputBoxes)
                where += std::string(" ") + row.name + "=" + sc.inputs[row.box].toStdString();
            sc.formula.mode = FormulaMode::Retarded;
            sc.formula.check1 = autoMode == 1;
            sc.answers = {Reply::Yes, Reply::Yes, Reply::Yes};
            sc.presses = {{0, 1'000'000}};
            sc.nc0 = {"0"};
            ExperimentState a = loadedState(), b = loadedState();
            StopClickHost checked(a, false), promised(b, true);
            play(sc, checked);
            play(sc, promised);
            EXPECT_EQ(firstDifference(a, b, checked, promised), "") << where;
            ASSERT_EQ(checked.messages.size(), 1u) << where;
            EXPECT_EQ(checked.messages[0].prompt, messages::computing()) << where;
            // The run went some way before the overflow.
            EXPECT_GT(a.t.value(), 20 * sc.inputs[InputBox::Text9].replace(',', '.').toDouble())
                << where;
        }
    }
}

} // namespace
