#pragma once

#include "engine/experimentstate.h"
#include "engine/periodvalues.h"

#include <QString>
#include <cstdint>
#include <optional>

class QAction;
class QMenu;

namespace ondix {

// What the scene window needs of the main window: the experiment to draw,
// the input boxes it shows before a run and writes when the user drags, and
// the main window's own commands for its toolbar. The main window implements
// it and outlives the scene.
class SceneHost
{
public:
    enum class Command { Start, Stop, Continue, NextPeriod };

    virtual ~SceneHost() = default;

    virtual const ExperimentState& experiment() const = 0;
    // True while a run is on the stack: the markers cannot be dragged then.
    virtual bool running() const = 0;
    // The text of an input box, and a text written into it as if the user had
    // typed it.
    virtual QString inputText(InputBox box) const = 0;
    virtual void typeInput(InputBox box, const QString& text) = 0;
    virtual FormulaChoice formula() = 0;
    // The main window's command and its choices of the animation speed.
    virtual QAction* command(Command command) const = 0;
    virtual QMenu* speedMenu() const = 0;
    // The close that ends a run: a setup's `periods`; nullopt for the last.
    virtual std::optional<std::int32_t> periods() const = 0;
    virtual bool setPeriods(std::optional<std::int32_t> periods) = 0;
    // The title and the description of the setup or scenario opened last.
    virtual QString setupTitle() const = 0;
    virtual QString setupDescription() const = 0;
};

} // namespace ondix
