/*
 * Carries the engine's calls to the window's controls and surfaces, and lets the window live while
 * a run holds the stack. The run calls pumpEvents(), which announces it once, runs the pending
 * events when they are due and then paces it. Calls that change what the user sees set eventsDue_,
 * so that the next pump does not wait out its interval. Handlers run there may close the window,
 * so its state is asked anew after them.
 */
#include "ui/main/controlshost.h"

#include "drawing/reportpanel.h"
#include "drawing/scene.h"
#include "ui/common/messagebox.h"
#include "ui/main/form1status.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>

namespace ondix {

ControlsHost::ControlsHost(const Controls& controls, HostWindow& window)
    : c_(controls), window_(window)
{
}

QString ControlsHost::inputText(InputBox box)
{
    return c_.inputBoxes[std::size_t(box)]->text();
}

void ControlsHost::setOutputText(OutputBox box, const QString& text)
{
    if (window_.isClosed()) return;
    c_.screenPace.setText(c_.outputBoxes[std::size_t(box)], text, c_.outputAbout[std::size_t(box)]);
}

FormulaChoice ControlsHost::formulaChoice()
{
    FormulaChoice choice;
    if (c_.option1->isChecked())
        choice.mode = FormulaMode::ShockWave;
    else if (c_.option2->isChecked())
        choice.mode = FormulaMode::Retarded;
    else
        choice.mode = FormulaMode::Lorentz;
    choice.check1 = c_.checkBoxes[std::size_t(CheckBox::Check1)]->isChecked();
    choice.check2 = c_.checkBoxes[std::size_t(CheckBox::Check2)]->isChecked();
    choice.check3 = c_.checkBoxes[std::size_t(CheckBox::Check3)]->isChecked();
    return choice;
}

Reply ControlsHost::askYesNo(const QString& prompt, const QString& title)
{
    // Nobody is left to answer for a closed window: the run stops.
    if (window_.isClosed()) return Reply::No;
    eventsDue_ = true;
    c_.screenPace.showNow();
    const Reply reply = askYesNoBox(c_.window, prompt, title);
    // The time the question was open is no time of the model's.
    c_.runPace.restart();
    return reply;
}

void ControlsHost::showMessage(const QString& prompt, const QString& title)
{
    if (window_.isClosed()) return;
    eventsDue_ = true;
    c_.screenPace.showNow();
    showMessageBox(c_.window, prompt, title);
}

int ControlsHost::pumpEvents()
{
    // Handlers run from here, a nested run among them; the window outlives it.
    if (!runShown_ && !window_.isClosed()) {
        // This sets runShown_ first, so that a pump reached from runStarted() does not announce
        // the run again.
        showRunning();
        window_.runStarted();
    }
    const qint64 now = pumpClock();
    // A negative lastEvents_ means that no pump has run the events yet. After 400,000 ns they
    // still wait, after 1,000,000 they run.
    if (eventsDue_ || lastEvents_ < 0 || now - lastEvents_ >= pumpIntervalNs) {
        // Cleared before the events run, so that a handler calling runEventsAtNextPump() is not
        // forgotten.
        eventsDue_ = false;
        lastEvents_ = now;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // The events may have closed the window, and pace() may run more of them, so the return asks
    // once again.
    if (!window_.isClosed()) c_.runPace.pace();
    return window_.isClosed() ? 0 : window_.openWindowCount();
}

void ControlsHost::printOnReport(const ReportPart& part, const QString& text)
{
    // The text is kept even after the close; only the panel is then left alone.
    c_.printedReport.print(part, text);
    window_.reportPrinted();
    if (window_.isClosed()) return;
    printReportPart(c_.report, part, text);
}

void ControlsHost::DrawFrame()
{
    if (window_.isClosed()) return;
    // Set before the drawing, so that it holds even when the frame fails.
    eventsDue_ = true;
    // A failure goes on to the stepping loop's trap.
    ondix::DrawFrame(c_.state, c_.canvas, frameLayers_);
    window_.frameDrawn();
}

void ControlsHost::showRunning()
{
    runShown_ = true;
    showStatus(status::running(c_.state.k));
}

void ControlsHost::periodClosed()
{
    // The results window has changed: its events, and the user's, run now.
    eventsDue_ = true;
    // Once a stop is requested, the status line is not set back to running.
    if (runShown_ && c_.state.stopRequested == 0) showRunning();
    window_.periodClosed();
}

void ControlsHost::reportBuilt()
{
    // Should the run go on after its report, its next pump announces it again.
    runShown_ = false;
    showStatus(status::stopped(c_.state.k));
    window_.reportBuilt();
}

void ControlsHost::runBroken()
{
    if (window_.isClosed()) return;
    runShown_ = false;
    showStatus(status::broken(c_.state.k));
}

void ControlsHost::commandReturned()
{
    // A depth above 0 means that an outer run is still going, already announced.
    if (c_.state.runDepth == 0) runShown_ = false;
}

std::int32_t ControlsHost::closingPeriod()
{
    return window_.periods().value_or(lastPeriod);
}

void ControlsHost::selectInput(InputBox box)
{
    if (window_.isClosed()) return;
    QLineEdit* edit = c_.inputBoxes[std::size_t(box)];
    c_.scroll->ensureWidgetVisible(edit);
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    // The box is named by the label whose buddy it is; one without a label goes by its accessible
    // name.
    const QLabel* label = nullptr;
    for (const QLabel* l : c_.scroll->widget()->findChildren<QLabel*>())
        if (l->buddy() == edit) label = l;
    showStatus(status::badInput(label ? label->text().trimmed() : edit->accessibleName()));
}

void ControlsHost::showStatus(const QString& text)
{
    window_.showStatus(text);
}

} // namespace ondix
