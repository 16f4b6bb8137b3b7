#pragma once

#include "engine/defaults.h"
#include "engine/experiment.h"
#include "engine/numbertext.h"

#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

namespace ondixtest {

using namespace ondix;

struct Print
{
    ReportPart part;
    QString text;
};

struct Message
{
    QString prompt, title;
};

// A host with plain values: scripted texts, option and check boxes, answers,
// and a hook at every pump; it records what the engine asked of it.
class ScriptedHost : public ExperimentHost
{
public:
    explicit ScriptedHost(ExperimentState& state) : s(state) {}

    ExperimentState& s;
    QHash<QString, QString> inputs = defaultInputTexts();
    FormulaMode mode = FormulaMode::Retarded;
    QHash<QString, int> checks{{"Check1", 0}, {"Check2", 0}, {"Check3", 0}};
    std::deque<int> answers;                      // then every reply is No
    std::function<void(int)> onPump;              // called with the pump's number, from 1
    std::function<void()> onFrame;                // called at every frame
    std::function<void()> onAsk;                  // called before a question is answered
    std::function<void(const QString&)> onStatus; // called with every status note
    int openWindows = 1;
    bool frameFails = false;
    bool report = true;                // whether the host shows the report's text
    std::int32_t closing = lastPeriod; // the setup's periods

    int pumps = 0;
    int frames = 0;
    std::vector<Print> prints;
    std::vector<Message> messages;
    std::vector<Message> questions;
    std::vector<std::pair<QString, QString>> outputs;
    QStringList selected;      // boxes handed back after an input failure
    std::vector<int> closedAt; // lastClosed at each periodClosed
    int reports = 0;           // reports built in full

    QString inputText(const QString& box) override { return inputs.value(box); }
    void setOutputText(const QString& box, const QString& text) override
    {
        outputs.emplace_back(box, text);
    }
    FormulaMode formulaMode() override { return mode; }
    int checkValue(const QString& box) override { return checks.value(box); }
    int askYesNo(const QString& prompt, const QString& title) override
    {
        questions.push_back({prompt, title});
        if (onAsk) onAsk();
        if (answers.empty()) return replyNo;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void showMessage(const QString& prompt, const QString& title) override
    {
        messages.push_back({prompt, title});
    }
    int pumpEvents() override
    {
        ++pumps;
        if (onPump) onPump(pumps);
        return openWindows;
    }
    void printOnReport(const ReportPart& part, const QString& text) override
    {
        prints.push_back({part, text});
    }
    void selectInput(const QString& box) override { selected << box; }
    void periodClosed() override { closedAt.push_back(s.lastClosed); }
    void reportBuilt() override { ++reports; }
    bool showsReport() override { return report; }
    std::int32_t closingPeriod() override { return closing; }
    void showStatus(const QString& text) override
    {
        if (onStatus) onStatus(text);
    }
    void DrawFrame() override
    {
        ++frames;
        if (onFrame) onFrame();
        if (frameFails) fail();
        // The frame's first operation divides by the scale, as the canvas does.
        (void)(s.Xn2(s.k) / s.scale);
    }

    // Stop (Command2) clicked during the given pump.
    void stopAtPump(int n)
    {
        onPump = [this, n](int p) {
            if (p == n) StopExperiment(s);
        };
    }
    QString lastOutput(const QString& box) const
    {
        for (auto it = outputs.rbegin(); it != outputs.rend(); ++it)
            if (it->first == box) return it->second;
        return {};
    }
};

// A state as the main window leaves it after loading.
inline ExperimentState loadedState()
{
    ExperimentState s;
    s.setConstants();
    return s;
}

} // namespace ondixtest
