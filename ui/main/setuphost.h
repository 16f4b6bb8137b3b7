#pragma once

#include "engine/periodvalues.h"
#include "engine/setupfile.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace ondix {

// What the setup commands need of the main window: its boxes as the engine
// reads them, whether a run reads them now, the setup to show and the status
// line. The main window implements it and outlives the commands.
class SetupHost
{
public:
    virtual ~SetupHost() = default;

    // The text of an input box, the formula chosen with its check boxes, and
    // the picture number (Text21).
    virtual QString inputText(InputBox box) const = 0;
    virtual FormulaChoice formula() = 0;
    virtual QString pictureText() const = 0;
    // The close that ends a run: a setup's `periods`; nullopt for the last.
    virtual std::optional<std::int32_t> periods() const = 0;
    // True while a run is on the stack: it reads its inputs from the boxes as
    // it goes.
    virtual bool running() const = 0;

    // Shows the setup in the controls, as the main window's applySetup does.
    virtual void applySetup(const Setup& setup) = 0;
    // The title and the description of the setup shown last.
    virtual void showSetupText(const QString& title, const QString& description) = 0;
    virtual void showStatus(const QString& text) = 0;
};

} // namespace ondix
