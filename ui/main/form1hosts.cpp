/*
 * Passes the calls of the scene and of the setup commands on to the main window, and keeps no
 * state of its own. Most calls go straight to the window's method; the typing of an input, the
 * commands and the speed menu are found among its child objects by name, so those names must match
 * the ones the window gives.
 */
#include "ui/main/form1hosts.h"

#include "ui/main/form1.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace ondix {

const ExperimentState& Form1Hosts::experiment() const
{
    return w_.state();
}

bool Form1Hosts::running() const
{
    return w_.runInProgress();
}

QString Form1Hosts::inputText(InputBox box) const
{
    return w_.inputText(box);
}

void Form1Hosts::typeInput(InputBox box, const QString& text)
{
    // A box that is not found is passed over silently.
    if (QLineEdit* edit = w_.clientArea()->findChild<QLineEdit*>(inputBoxName(box))) {
        edit->setText(text);
        // setText leaves the cursor at the end; at 0 a long text shows its beginning.
        edit->setCursorPosition(0);
    }
}

FormulaChoice Form1Hosts::formula()
{
    return w_.formulaChoice();
}

QAction* Form1Hosts::command(Command command) const
{
    // Indexed by the value of Command, so the names must stand in the order of that enumeration,
    // with one for each value.
    static const char* const names[] = {"actionStart", "actionStop", "actionContinue",
                                        "actionNextPeriod"};
    return w_.findChild<QAction*>(QString::fromLatin1(names[int(command)]));
}

QMenu* Form1Hosts::speedMenu() const
{
    return w_.findChild<QMenu*>(QStringLiteral("menuSpeed"));
}

std::optional<std::int32_t> Form1Hosts::periods() const
{
    return w_.periods();
}

bool Form1Hosts::setPeriods(std::optional<std::int32_t> periods)
{
    return w_.setPeriods(periods);
}

QString Form1Hosts::setupTitle() const
{
    return w_.setupTitle();
}

QString Form1Hosts::setupDescription() const
{
    return w_.setupDescription();
}

QString Form1Hosts::pictureText() const
{
    return w_.pictureText();
}

void Form1Hosts::applySetup(const Setup& setup)
{
    w_.applySetup(setup);
}

void Form1Hosts::showSetupText(const QString& title, const QString& description)
{
    w_.showSetupText(title, description);
}

void Form1Hosts::showStatus(const QString& text)
{
    w_.showStatus(text);
}

} // namespace ondix
