#pragma once

#include "calculatorlogic.h"

#include <QHash>
#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ondix {

// The calculator window: layout and wiring over the calculator logic. It works
// on a CalculatorState that outlives it; closing the window deletes it.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(CalculatorState& state, QWidget* parent = nullptr);
    ~Form3() override;

    // Creates and shows the one calculator window, or brings the open one
    // forward (its state stays the one it was made with).
    static Form3* showInstance(CalculatorState& state);
    // The open window, or nullptr.
    static Form3* openInstance();
    // Closes the open window, if any.
    static void closeInstance();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Command1_Click();
    void Command2_Click();
    BoxTexts boxTexts() const;
    void apply(const CalculatorOutcome& outcome);

    QLineEdit* addBox(const QString& name, int left, int top, int width, const QString& text);
    QLabel* addLabel(const QString& name, const QString& caption, int left, int top, int width,
                     int height);
    QRadioButton* addOption(QGroupBox* frame, const QString& name, const QString& caption, int left,
                            int top, int width, int height);

    CalculatorState& state_;
    QHash<QString, QLineEdit*> boxes_;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
};

// The calculator's state for the whole program: zero until the first Load,
// kept across closing and reopening the window.
CalculatorState& calculatorState();

// What the main window calls: show (create or bring forward), close if open,
// and whether the window is open. They work on calculatorState().
void showCalculator();
void closeCalculator();
bool isCalculatorOpen();

} // namespace ondix
