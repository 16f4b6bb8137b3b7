#pragma once

#include "ui/main/setuphost.h"
#include "ui/scene/scenehost.h"

namespace ondix {

class Form1;

// The main window as the scene and the setup commands see it: its state, its
// boxes and its commands. The calls the two share are the same ones. Made by
// the window, which it refers to and which outlives it.
class Form1Hosts final : public SceneHost, public SetupHost
{
public:
    explicit Form1Hosts(Form1& window) : w_(window) {}

    QString inputText(InputBox box) const override;
    FormulaChoice formula() override;
    std::optional<std::int32_t> periods() const override;
    bool running() const override;

    // The scene's.
    const ExperimentState& experiment() const override;
    void typeInput(InputBox box, const QString& text) override;
    QAction* command(Command command) const override;
    QMenu* speedMenu() const override;
    bool setPeriods(std::optional<std::int32_t> periods) override;
    QString setupTitle() const override;
    QString setupDescription() const override;

    // The setup commands'.
    QString pictureText() const override;
    void applySetup(const Setup& setup) override;
    void showSetupText(const QString& title, const QString& description) override;
    void showStatus(const QString& text) override;

private:
    Form1& w_;
};

} // namespace ondix
