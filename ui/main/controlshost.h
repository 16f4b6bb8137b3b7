#pragma once

#include "drawing/drawingsurface.h"
#include "drawing/framelayers.h"
#include "engine/experimenthost.h"
#include "engine/printedreport.h"
#include "ui/common/runpace.h"
#include "ui/common/screenpace.h"
#include "ui/main/hostwindow.h"

#include <QString>
#include <array>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace ondix {

// The engine's host on the main window's controls: it reads the input boxes
// and the formula's option buttons and check boxes, writes the output boxes at
// the screen's pace, prints on the report panel and draws the frames on the
// canvas, asks its questions in modal boxes over the window, and runs the
// window's events at its pumps at the run's pace. The window reaches it
// through HostWindow; the window owns it, and its controls, surfaces and paces
// outlive it.
//
// Once the window has been closed, the host no longer touches the controls,
// and the pump reports no open window.
class ControlsHost : public ExperimentHost
{
public:
    // What the host works on, all of it the window's.
    struct Controls
    {
        // The parent of the question and message boxes.
        QWidget* window;
        // The scroll area of the client area, which holds the boxes and their
        // labels.
        QScrollArea* scroll;
        std::array<QLineEdit*, inputBoxCount> inputBoxes;
        std::array<QLineEdit*, outputBoxCount> outputBoxes;
        // What each output box holds, for the number shown in it.
        std::array<QString, outputBoxCount> outputAbout;
        // The first two option buttons of the formula; the third is on when
        // neither is.
        QRadioButton* option1;
        QRadioButton* option2;
        std::array<QCheckBox*, checkBoxCount> checkBoxes;
        ExperimentState& state;
        DrawingSurface& canvas;
        DrawingSurface& report;
        // The text of the last run, as printed on the report panel.
        PrintedReport& printedReport;
        ScreenPace& screenPace;
        RunPace& runPace;
    };

    ControlsHost(const Controls& controls, HostWindow& window);

    QString inputText(InputBox box) override;
    void setOutputText(OutputBox box, const QString& text) override;
    // The formula the window selects now.
    FormulaChoice formulaChoice() override;
    Reply askYesNo(const QString& prompt, const QString& title) override;
    void showMessage(const QString& prompt, const QString& title) override;
    int pumpEvents() override;
    void printOnReport(const ReportPart& part, const QString& text) override;
    void DrawFrame() override;
    void periodClosed() override;
    void reportBuilt() override;
    void runBroken() override;
    std::int32_t closingPeriod() override;
    // Focuses the box with its text selected; the status line names it.
    void selectInput(InputBox box) override;
    // The window's status line.
    void showStatus(const QString& text) override;

    // The pump runs the window's events when pumpIntervalNs has passed since
    // it last ran them, and at once after a display, a question, a message or
    // the close of a period; between those, a step's pump only paces and
    // counts the windows. A run thus spends its time on its steps, and a
    // click, a key or a close still takes effect within a millisecond.
    static constexpr qint64 pumpIntervalNs = 1'000'000;
    // The next pump runs the pending events whatever the time since the last:
    // for whoever has posted one that the run must see at its next step.
    void runEventsAtNextPump() { eventsDue_ = true; }

    // An engine entry has returned to its command: with no run left on the
    // stack, the next run shows as going from its own first pump.
    void commandReturned();

protected:
    // The wall clock of the pump, in nanoseconds.
    virtual qint64 pumpClock() const { return c_.runPace.clockNs(); }
    ExperimentState& state() const { return c_.state; }

private:
    void showRunning();

    const Controls c_;
    HostWindow& window_;
    // What the next frame draws alike.
    FrameLayers frameLayers_;

    // The status line shows a run as going from its first pump until its
    // report or its end.
    bool runShown_ = false;
    // The pump's clock.
    qint64 lastEvents_ = -1; // the wall clock when the pump last ran the events
    bool eventsDue_ = false;
};

} // namespace ondix
