#pragma once

#include "engine/experimentstate.h"
#include "engine/inputboxes.h"
#include "engine/limits.h"
#include "engine/periodvalues.h"
#include "engine/reportpart.h"

#include <QString>
#include <cstdint>

namespace ondix {

// What the engine needs from the main window. The window's host on its
// controls implements it; a test or the batch runner implements it with plain
// values.
class ExperimentHost
{
public:
    virtual ~ExperimentHost() = default;

    // The current text of an input box.
    virtual QString inputText(InputBox box) = 0;
    // Replaces the text of an output box.
    virtual void setOutputText(OutputBox box, const QString& text) = 0;
    // The option button and the three check boxes as they are now; read
    // afresh at every call, as the user may change them during a run.
    virtual FormulaChoice formulaChoice() = 0;
    // A modal Yes/No question.
    virtual Reply askYesNo(const QString& prompt, const QString& title) = 0;
    // A modal message with an OK button.
    virtual void showMessage(const QString& prompt, const QString& title) = 0;
    // Runs every pending event of every window (nested handlers included) and
    // returns how many of the program's windows are still open.
    virtual int pumpEvents() = 0;
    // How many of the next pumps the host promises to be idle: they run no
    // handler (so no control changes) and report an open window. The loop then
    // makes those steps without calling the host and tells it with skipPumps.
    // A window never promises any; a host without events may promise many.
    virtual std::int64_t idlePumps() { return 0; }
    // The loop has made that many steps, each followed by an idle pump.
    virtual void skipPumps(std::int64_t count) { (void)count; }
    // Prints a part of the legend or of the report on the report panel, at the
    // place the panel keeps for that part.
    virtual void printOnReport(const ReportPart& part, const QString& text) = 0;
    // Whether the host shows the report's blocks and closing table, and the
    // legend at the start. One that does not (a sweep) is spared their text:
    // the periods are evaluated, and may fail, all the same, but nothing of
    // the report or the legend is printed.
    virtual bool showsReport() { return true; }
    // Draws the animation frame from the state. May throw Failure.
    virtual void DrawFrame() = 0;
    // The period whose close ends a run without a question, as the last
    // period's does: a setup's `periods`, 2..lastPeriod; lastPeriod without
    // one. Read at every close.
    virtual std::int32_t closingPeriod() { return lastPeriod; }
    // A period has been closed: its reception records and angles are stored
    // (after the question, if one was asked, and the advance of k).
    virtual void periodClosed() {}
    // A report has been printed in full, its closing table included.
    virtual void reportBuilt() {}
    // A failure of the computation or of the report has ended the run, after
    // its message.
    virtual void runBroken() {}
    // After the input message: the box whose text could not be read, so that
    // the user can correct it (a window focuses it with its text selected).
    virtual void selectInput(InputBox box) { (void)box; }
    // A short note on what just happened, for a status line; a host without
    // one ignores it.
    virtual void showStatus(const QString& text) { (void)text; }
};

} // namespace ondix
