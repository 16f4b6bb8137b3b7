#pragma once

#include "engine/experiment.h"
#include "engine/inputboxes.h"
#include "engine/numbertext.h"
#include "engine/setupfile.h"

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

// The one host of the engine's tests: plain values for the boxes, the formula
// choice and the answers, a hook at every pump, and a record of what the
// engine asked of it. Frames and prints do what the suite gives them to do
// (the real drawing on a canvas, say); by default a frame makes only its first
// operation, a division by the scale, as the canvas does.
class ScriptedHost : public ExperimentHost
{
public:
    explicit ScriptedHost(ExperimentState& state) : s(state) {}

    ExperimentState& s;
    InputTexts inputs = defaultInputTexts();
    FormulaChoice formula;
    std::deque<Reply> answers; // then every reply is afterAnswers
    Reply afterAnswers = Reply::No;
    std::function<void(int)> onPump; // called with the pump's number, from 1
    std::function<void()> onFrame;   // called at every frame, before it is drawn
    std::function<void()> drawing;   // the frame itself, in place of the default
    std::function<void(const ReportPart&, const QString&)> onPrint; // called at every print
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
    std::vector<std::pair<OutputBox, QString>> outputs;
    QList<InputBox> selected;  // boxes handed back after an input failure
    std::vector<int> closedAt; // lastClosed at each periodClosed
    int reports = 0;           // reports built in full

    QString inputText(InputBox box) override { return inputs[box]; }
    void setOutputText(OutputBox box, const QString& text) override
    {
        outputs.emplace_back(box, text);
    }
    FormulaChoice formulaChoice() override { return formula; }
    Reply askYesNo(const QString& prompt, const QString& title) override
    {
        questions.push_back({prompt, title});
        if (onAsk) onAsk();
        if (answers.empty()) return afterAnswers;
        const Reply a = answers.front();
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
        if (onPrint) onPrint(part, text);
    }
    void selectInput(InputBox box) override { selected << box; }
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
        if (drawing) {
            drawing();
            return;
        }
        if (frameFails) fail();
        (void)(s.Xn2(s.k) / s.scale);
    }

    // A setup opened as the window opens it: its texts, formula and check
    // boxes over the host's.
    void applySetup(const Setup& setup)
    {
        for (auto it = setup.inputs.begin(); it != setup.inputs.end(); ++it)
            inputs[it.key()] = it.value();
        setup.applyTo(formula);
    }

    // Stop (Command2) clicked during the given pump.
    void stopAtPump(int n)
    {
        onPump = [this, n](int p) {
            if (p == n) StopExperiment(s);
        };
    }
    QString lastOutput(OutputBox box) const
    {
        for (auto it = outputs.rbegin(); it != outputs.rend(); ++it)
            if (it->first == box) return it->second;
        return {};
    }
    // The prompts of the messages shown, in order.
    QStringList messagePrompts() const
    {
        QStringList prompts;
        for (const Message& m : messages)
            prompts << m.prompt;
        return prompts;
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
