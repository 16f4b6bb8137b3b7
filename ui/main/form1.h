#pragma once

#include "calculator/calculatorlogic.h"
#include "drawing/drawingsurface.h"
#include "engine/periodvalues.h"
#include "engine/printedreport.h"
#include "engine/setupfile.h"
#include "ui/common/placement.h"
#include "ui/common/runpace.h"
#include "ui/common/screenpace.h"
#include "ui/common/windowset.h"
#include "ui/main/controlshost.h"
#include "ui/main/hostwindow.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QScrollArea;
class QScrollBar;

namespace ondix {

class Form2;
class Form3;
class Form1Hosts;
class ResultsWindow;
class SceneWindow;
class SetupActions;
class SpeedMenu;
class SurfaceView;

// The main window: the experiment's boxes, the formula choice, the commands, the
// animation canvas and the report panel. It owns the one ExperimentState and
// the engine's host on its controls (ControlsHost), which the commands hand to
// the engine. It also owns the calculator's state and the program's other
// windows (About, the calculator, the results window, the scene and the how-to
// page), which it opens, counts and closes.
//
// The controls sit in the client area, a child of fixed size (792 x 559 pixels)
// between the menu bar and the status line; when the screen is too small for
// the whole window, the client area scrolls.
//
// Closing the window, by Выход, its frame or Ctrl+Q, closes the other windows
// too. The window is hidden, never deleted while a run is on its stack; from
// the close on it counts as no open window for the event pump, and the host's
// operations leave its controls alone.
class Form1 : public QMainWindow, private HostWindow
{
    Q_OBJECT

public:
    // Makes the window's host on its controls; the window owns what it makes.
    using HostFactory =
        std::function<std::unique_ptr<ControlsHost>(const ControlsHost::Controls&, HostWindow&)>;

    // Without a factory the host is a ControlsHost; a test gives one of its
    // own, which watches what the engine asks of the controls.
    explicit Form1(QWidget* parent = nullptr, const HostFactory& makeHost = {});
    ~Form1() override;

    // The engine's host on the controls, which the commands run with.
    ControlsHost& host() const { return *host_; }
    // The text of an input box and the formula selected now, as the host
    // reads them.
    QString inputText(InputBox box) { return host_->inputText(box); }
    FormulaChoice formulaChoice() { return host_->formulaChoice(); }
    // Shows the text on the status line until the next one. Anything of the
    // program may call it.
    void showStatus(const QString& text) override;

    // The text of the picture number's box (Text21).
    QString pictureText() const;

    ExperimentState& state() { return state_; }
    const DrawingSurface& canvas() const { return *canvas_; }
    const DrawingSurface& reportPanel() const { return *report_; }

    // The menus of the menu bar by their titles: "Файл", "Эксперимент", "Окна"
    // and "Справка"; nullptr for another title.
    QMenu* menu(const QString& title) const;
    // Puts an item into a menu: before `before` when it is given, else at the
    // menu's end, which in «Файл» is above the separator over «Выход». The
    // window takes the action (its parent becomes the window). A submenu goes
    // in as its menuAction().
    void addMenuItem(const QString& title, QAction* action, QAction* before = nullptr);

    // How fast model time may run: at most `factor` times wall time, 0 for no
    // limit (the default). The pump waits, running events meanwhile; the
    // steps and their results stay the same. The menu's choice is remembered
    // between program starts; this call alone remembers nothing.
    void setAnimationSpeed(double factor);
    // At a program start: the choice remembered, else ×1 (real time), so that
    // a first experiment can be watched.
    void applyStartSpeed();
    double animationSpeed() const { return runPace_.speed(); }

    // Sizes the window for a screen whose available area is `area`: the whole
    // window when it fits there, else as much as fits, the client area
    // scrolling. Done at every show on the window's screen. The other windows
    // open beside this one in the same area.
    void fitToScreen(const QRect& area);

    // Setups: the window's commands that open and save setup files and
    // scenarios (SetupActions), and what they need of the window.
    SetupActions& setupActions() const { return *setupActions_; }
    // Shows a setup in the controls: the input boxes, the formula's option
    // button, the check boxes and the picture number it holds, each as it
    // stands; whatever it leaves out keeps its value, but for its `periods`:
    // without one a run goes to the last period. A check box that the
    // setup checks clears the one it excludes, as a click does. Output boxes
    // are never written.
    void applySetup(const Setup& setup);
    // The period whose close ends a run (a setup's `periods`, the scene's «до
    // периода»); nullopt: the last period. A value outside fewestPeriods..
    // lastPeriod is refused (false) and changes nothing.
    bool setPeriods(std::optional<std::int32_t> periods);
    std::optional<std::int32_t> periods() const override { return periods_; }
    // True while an experiment runs: its loop reads the boxes as it goes.
    bool runInProgress() const { return state_.runDepth > 0; }

    // The client area with every control, 792 x 559 pixels, and the scroll area
    // that holds it.
    QWidget* clientArea() const { return client_; }
    QScrollArea* scrollArea() const { return scroll_; }

    // True once the window has been closed; it is not shown again.
    bool isClosed() const override { return closed_; }
    // How many of the program's windows are open: this one and the others.
    int openWindowCount() const override;
    // The About window and the calculator while they are open, else nullptr.
    Form2* aboutWindow() const;
    Form3* calculatorWindow() const;

    // The results window and the saves. The menu items call these: Окна →
    // Результаты (Ctrl+R) openResults, Файл → Сохранить отчет… saveReport,
    // Сохранить таблицы CSV… saveTablesCsv, Сохранить картинку как… saveCanvasAs.
    void openResults();
    bool saveReport();
    bool saveTablesCsv();
    bool saveCanvasAs();
    // The results window while it is open, else nullptr.
    ResultsWindow* resultsWindow() const;
    // The scene (Окна → Сцена, Ctrl+E), beside this window where it was last
    // left; whether it was open when the program last ended (open at the
    // first start); the scene while it is open, else nullptr.
    void openScene();
    bool sceneWantedAtStart() const;
    SceneWindow* sceneWindow() const;
    // The title and description of the setup shown last, for the scene's
    // panel: applySetup sets them, and a save that gives new ones.
    void showSetupText(const QString& title, const QString& description);
    const QString& setupTitle() const { return setupTitle_; }
    const QString& setupDescription() const { return setupDescription_; }
    // The text of the last run as printed on the report panel.
    const PrintedReport& printedReport() const { return printedReport_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    // What the host tells the window of a run, for the other windows.
    void runStarted() override;
    void periodClosed() override;
    void reportBuilt() override;
    void reportPrinted() override;
    void frameDrawn() override;

    void Form1_Load();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command8_Click();
    void Command9_Click();
    void Command16_Click();
    void NextPeriod_Click();
    // A click on Check2 or Check3: the other one clears.
    void checkClicked(CheckBox box);
    void showChoice(const FormulaChoice& choice);
    void vsbScroll_Change(int value);
    void vsbScroll_Scroll(int value);

    void buildLayout();
    void buildFormulaFrame();
    void buildSurfaces();
    void buildMenus();
    void addSetupItems();
    void buildResultsItems();
    // The tooltips; returns those of the boxes by their names.
    QHash<QString, QString> describeControls();
    ControlsHost::Controls hostControls(const QHash<QString, QString>& boxAbout);
    void connectHandlers();
    QLineEdit* textBox(InputBox box) const { return inputBoxes_[std::size_t(box)]; }
    QCheckBox* checkBox(CheckBox box) const { return checkBoxes_[std::size_t(box)]; }
    void moveReportPanel(int value);

    // A run entered from a command, with the status line kept up to date.
    void runCommand(void (*entry)(ExperimentState&, ExperimentHost&));

    // Opens a secondary window beside this one.
    QWidget* placed(QWidget* window) const;

    ExperimentState state_;
    // Shared with the views that show them (SurfaceView).
    const std::shared_ptr<DrawingSurface> canvas_;
    const std::shared_ptr<DrawingSurface> report_;

    // The calculator's state outlives its window, which the set deletes; so
    // do the state and the printed report that the results window shows.
    CalculatorState calculatorState_;
    PrintedReport printedReport_;
    // What the scene and the setup commands ask of this window; it outlives
    // them.
    const std::unique_ptr<Form1Hosts> hosts_;
    WindowSet windows_;
    const WindowSet::Kind about_;
    const WindowSet::Kind calculator_;
    const WindowSet::Kind results_;
    const WindowSet::Kind scene_;
    const WindowSet::Kind howTo_;
    QString setupTitle_, setupDescription_;
    // A refresh of the results window is on its way from the event loop.
    bool resultsRefreshPosted_ = false;
    void refreshResults();
    void postResultsRefresh();

    QScrollArea* scroll_ = nullptr;
    QWidget* client_ = nullptr;
    QHash<QString, QMenu*> menus_;
    QHash<QString, QAction*> menuEnds_;    // where addMenuItem puts an item by default
    SpeedMenu* speedMenu_ = nullptr;       // a child of the window
    SetupActions* setupActions_ = nullptr; // a child of the window

    QHash<QString, QLineEdit*> boxes_; // every box by its control name
    // The boxes the engine reads and writes, and the check boxes, by their
    // enums.
    std::array<QLineEdit*, inputBoxCount> inputBoxes_{};
    std::array<QLineEdit*, outputBoxCount> outputBoxes_{};
    std::array<QCheckBox*, checkBoxCount> checkBoxes_{};
    // The input texts the last start read, for the exact experiment beside it.
    InputTexts startTexts_;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QCheckBox* Check3 = nullptr;
    QGroupBox* Frame1 = nullptr;
    SurfaceView* Picture1 = nullptr;
    QFrame* picBox = nullptr;
    QWidget* picBoxArea = nullptr;
    SurfaceView* picMain = nullptr;
    QScrollBar* vsbScroll = nullptr;
    // The surfaces' views and the output boxes reach the screen at its pace.
    ScreenPace screenPace_;

    std::optional<std::int32_t> periods_;
    // The window on its screen, and where the other windows open.
    WindowPlacement placement_;
    bool closed_ = false;

    // The speed limit of the runs.
    RunPace runPace_;
    // Made once the controls are; it refers to them, to the state, the
    // surfaces, the printed report and the paces above, and to the window.
    std::unique_ptr<ControlsHost> host_;
};

} // namespace ondix
