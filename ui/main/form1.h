#pragma once

#include "calculatorlogic.h"
#include "drawingsurface.h"
#include "experimenthost.h"
#include "scene.h"
#include "screenpace.h"
#include "windowset.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QScrollBar;

namespace ondix {

class Form2;
class Form3;
class SurfaceView;

// The main window: the experiment's boxes, the formula choice, the commands, the
// animation canvas and the report panel. It owns the one ExperimentState and is
// the engine's host on its controls. It also owns the calculator's state and the
// program's other windows (About and the calculator), which it opens, counts
// and closes.
//
// Closing the window by its frame hides it; it is never deleted while a run is
// on its stack. From the close on it counts as no open window for the event
// pump, and the host's operations leave its controls alone.
class Form1 : public QWidget, public ExperimentHost
{
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);
    ~Form1() override;

    // The host's operations. A box name that is no box of the window is a
    // programming error: it stops a debug build at once (hasTextBox and
    // hasCheckBox tell whether a name is known).
    QString inputText(const QString& box) override;
    void setOutputText(const QString& box, const QString& text) override;
    FormulaMode formulaMode() override;
    int checkValue(const QString& box) override;
    int askYesNo(const QString& prompt, const QString& title) override;
    void showMessage(const QString& prompt, const QString& title) override;
    int pumpEvents() override;
    void printOnReport(double x, double y, const QString& text) override;
    void DrawFrame() override;

    bool hasTextBox(const QString& name) const { return boxes_.contains(name); }
    bool hasCheckBox(const QString& name) const { return checks_.contains(name); }

    ExperimentState& state() { return state_; }
    const DrawingSurface& canvas() const { return *canvas_; }
    const DrawingSurface& reportPanel() const { return *report_; }

    // True once the window has been closed; it is not shown again.
    bool isClosed() const { return closed_; }
    // How many of the program's windows are open: this one and the others.
    int openWindowCount() const;
    // The About window and the calculator while they are open, else nullptr.
    Form2* aboutWindow() const;
    Form3* calculatorWindow() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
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
    void Check2_Click();
    void Check3_Click();
    void vsbScroll_Change(int value);
    void vsbScroll_Scroll(int value);

    void buildLayout();
    void buildFormulaFrame();
    void buildSurfaces();
    void connectHandlers();
    QLineEdit* textBox(const QString& name) const;
    QCheckBox* checkBox(const QString& name) const;
    void moveReportPanel(int value);
    int wheelStep() const;

    ExperimentState state_;
    // Shared with the views that show them (SurfaceView).
    const std::shared_ptr<DrawingSurface> canvas_;
    const std::shared_ptr<DrawingSurface> report_;
    FrameLayers frameLayers_;

    // The calculator's state outlives its window, which the set deletes.
    CalculatorState calculatorState_;
    WindowSet windows_;
    const WindowSet::Kind about_;
    const WindowSet::Kind calculator_;

    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QCheckBox*> checks_;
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
    ScreenPace pace_;

    bool closed_ = false;
    int wheelRemainder_ = 0;
};

} // namespace ondix
