#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QLineEdit;
class QToolButton;

namespace ondix {

class SceneCanvas;
class SceneHost;

// «Сцена Ondix1»: the whole experiment as it goes, in metres, beside the
// canvas of the main window. A toolbar with the main window's own commands
// (Start, Stop, Continue, «Следующий период»), its animation speed and the
// «до периода» box, the view's commands (follow, fit, all transmitter
// fronts) and the save; a panel with the title and description of the setup
// opened last; the picture (SceneCanvas).
//
// Modeless, resizable; its size and place are remembered between program
// starts. The host (the main window) outlives it: it owns it through its
// WindowSet and tells it of every frame, close and input change.
class SceneWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit SceneWindow(SceneHost& host, QWidget* parent = nullptr);
    ~SceneWindow() override;

    SceneCanvas* canvas() const { return canvas_; }
    // Where the program remembers whether the scene was open at its end.
    static QString openKey() { return QStringLiteral("scene/open"); }

    // What the main window tells it.
    void frameDrawn();
    void periodClosed();
    void runStarted();
    void runEnded();
    void inputsChanged();
    // A setup or scenario has been opened: its title and description, its
    // periods in the box.
    void setupApplied();

    // «Сохранить сцену как…»: asks for a PNG or SVG file and saves the
    // picture as it stands, at the canvas's size; true when written.
    bool saveAs();
    // The same into that file, PNG or SVG by its name's ending; after a
    // failure the message box that says why.
    bool saveTo(const QString& path);
    // The «до периода» box read: empty for no end but the last period, else
    // a whole number 2..99. Another text is refused with a note on the status
    // line and the box shows the value held again.
    bool takePeriods();

    QLineEdit* periodsBox() const { return periods_; }
    QLabel* setupPanel() const { return panel_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolBar();
    void showPeriods();
    void rememberPlace();

    SceneHost& host_;
    SceneCanvas* canvas_ = nullptr;
    QLabel* panel_ = nullptr;
    QLineEdit* periods_ = nullptr;
    QAction* follow_ = nullptr;
    QAction* allFronts_ = nullptr;
};

} // namespace ondix
