#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace ondix {

// What the host on the main window's controls (ControlsHost) needs of the
// window around them: whether it is still open, how many windows are, the
// close that ends a run, the status line, and the news of a run that the
// window passes on to its other windows. The main window implements it and
// outlives its host.
class HostWindow
{
public:
    virtual ~HostWindow() = default;

    // True once the window has been closed: the host leaves the controls
    // alone from then on.
    virtual bool isClosed() const = 0;
    // How many of the program's windows are open: the main window and the
    // others.
    virtual int openWindowCount() const = 0;
    // The close that ends a run: a setup's `periods`; nullopt for the last.
    virtual std::optional<std::int32_t> periods() const = 0;
    // Shows the text on the status line until the next one.
    virtual void showStatus(const QString& text) = 0;

    // A run has begun to show as going, at its first pump.
    virtual void runStarted() = 0;
    // A period has been closed and the host has seen to its own controls.
    virtual void periodClosed() = 0;
    // A report has been built in full and the status line says so.
    virtual void reportBuilt() = 0;
    // A part of the legend or of the report has gone into the printed report.
    virtual void reportPrinted() = 0;
    // An animation frame has been drawn on the canvas.
    virtual void frameDrawn() = 0;
};

} // namespace ondix
