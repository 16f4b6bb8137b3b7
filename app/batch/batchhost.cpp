/*
 * Plays the user and the window for an experiment that has neither: box texts and the formula come
 * from the parsed options, replies from a prepared string, and what the engine asks, says or
 * prints goes to the transcript. Two counters link the calls: one walks through the replies for
 * the host's whole life, the other numbers the pumps of the current run and decides when Stop is
 * clicked.
 */
#include "app/batch/batchhost.h"

#include "drawing/reportpanel.h"
#include "drawing/scene.h"
#include "engine/experiment.h"
#include "engine/numbertext.h"
#include "engine/printedreport.h"

#include <limits>

namespace ondix::batch {

BatchHost::BatchHost(ExperimentState& state, DrawingSurface& canvas,
                     const ExperimentOptions& options, Transcript& transcript)
    : state_(state), canvas_(canvas), options_(options), transcript_(transcript),
      inputs_(defaultInputTexts())
{
    for (const auto& [box, text] : options_.texts)
        inputs_[box] = text;
}

QString BatchHost::inputText(InputBox box)
{
    return inputs_[box];
}

void BatchHost::setOutputText(OutputBox box, const QString& text)
{
    if (options_.outputs)
        transcript_.line(QStringLiteral("output ") + outputBoxName(box) + u' ' + text);
}

FormulaChoice BatchHost::formulaChoice()
{
    return options_.formula;
}

Reply BatchHost::askYesNo(const QString& prompt, const QString& title)
{
    Reply reply = Reply::No;
    // Once the replies run out, the answer stays No.
    if (answersUsed_ < options_.answers.size())
        reply = options_.answers[answersUsed_++] == u'y' ? Reply::Yes : Reply::No;
    transcript_.line(QStringLiteral("ask ") + title + QStringLiteral(": ") + prompt +
                     QStringLiteral(" -> ") + QString::number(replyCode(reply)));
    return reply;
}

void BatchHost::showMessage(const QString& prompt, const QString& title)
{
    transcript_.line(QStringLiteral("message ") + title + QStringLiteral(": ") + prompt);
}

int BatchHost::pumpEvents()
{
    // The Stop button is clicked once, in the pump after step N of this run.
    if (++stepsInRun_ == options_.stopAfter) StopExperiment(state_);
    return 1;
}

std::int64_t BatchHost::idlePumps()
{
    // Every pump is idle but the one that clicks Stop.
    const std::int64_t clickAt = options_.stopAfter;
    // With stopAfter 10 and 3 steps done this gives 6: skipping 6 makes 9, and the next real pump
    // is the 10th, which clicks Stop. With stopAfter 0, or once the click is past, no pump is
    // special.
    if (clickAt <= 0 || stepsInRun_ >= clickAt) return std::numeric_limits<std::int64_t>::max();
    return clickAt - stepsInRun_ - 1;
}

void BatchHost::skipPumps(std::int64_t count)
{
    // The count must not exceed idlePumps(): pumpEvents compares for equality, so a jump past
    // stopAfter would lose the click.
    stepsInRun_ += count;
}

void BatchHost::printOnReport(const ReportPart& part, const QString& text)
{
    const ReportPosition at = reportPosition(part);
    transcript_.line(QStringLiteral("print ") + numberText(at.x) + u' ' + numberText(at.y));
    for (const QString& line : printedLines(text))
        transcript_.line(QStringLiteral("| ") + line);
}

void BatchHost::DrawFrame()
{
    if (options_.outputs) transcript_.line(QStringLiteral("frame"));
    ondix::DrawFrame(state_, canvas_, frameLayers_);
}

std::int32_t BatchHost::closingPeriod()
{
    return options_.periods.value_or(lastPeriod);
}

} // namespace ondix::batch
