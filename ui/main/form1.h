#pragma once

#include "drawingsurface.h"
#include "experimenthost.h"

#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace ondix {

class SurfaceView;

// The main window: the experiment's boxes, the formula choice, the commands, the
// animation canvas and the report panel. It owns the one ExperimentState and is
// the engine's host on its controls.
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

    QString inputText(const QString& box) override;
    void setOutputText(const QString& box, const QString& text) override;
    FormulaMode formulaMode() override;
    int checkValue(const QString& box) override;
    int askYesNo(const QString& prompt, const QString& title) override;
    void showMessage(const QString& prompt, const QString& title) override;
    int pumpEvents() override;
    void printOnReport(double x, double y, const QString& text) override;
    void DrawFrame() override;

    ExperimentState& state() { return state_; }
    const DrawingSurface& canvas() const { return canvas_; }
    const DrawingSurface& reportPanel() const { return report_; }

    // True once the window has been closed; it is not shown again.
    bool isClosed() const { return closed_; }
    // How many of the program's windows are open: this one, About, calculator.
    int openWindowCount() const;

    // Called at the start of every pump, before the pending events run; lets a
    // test or a benchmark act at a chosen step of a run. Empty by default.
    void setPumpHook(std::function<void()> hook) { pumpHook_ = std::move(hook); }
    // Pumps since the window was made.
    long long pumpCount() const { return pumpCount_; }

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
    QLineEdit* addBox(const QString& name, const QString& text, int left, int top, int width);
    QLabel* addLabel(const QString& name, const QString& caption, int left, int top, int width,
                     int height);
    QPushButton* addButton(const QString& name, const QString& caption, int left, int top,
                           int width);
    void moveReportPanel(int value);
    int wheelStep() const;

    ExperimentState state_;
    DrawingSurface canvas_;
    DrawingSurface report_;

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

    bool closed_ = false;
    int wheelRemainder_ = 0;
    long long pumpCount_ = 0;
    std::function<void()> pumpHook_;
};

} // namespace ondix
