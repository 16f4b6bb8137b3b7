#pragma once

#include "calculator/calculatorlogic.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QRadioButton;

namespace ondix {

// The calculator window: layout and wiring over the calculator logic. It works
// on a CalculatorState that outlives it, so that the state survives closing and
// reopening the window; its owner makes it anew for each opening.
class Form3 : public QWidget
{
    Q_OBJECT

public:
    explicit Form3(CalculatorState& state, QWidget* parent = nullptr);
    ~Form3() override;

private:
    void buildLayout();
    void orderTabs();
    void Command1_Click();
    void Command2_Click();
    BoxTexts boxTexts() const;
    void apply(const CalculatorOutcome& outcome);

    CalculatorState& state_;
    QHash<QString, QLineEdit*> boxes_;
    QHash<QString, QString> boxAbout_; // the tooltip of each box
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QRadioButton* Option3 = nullptr;
    QRadioButton* Option4 = nullptr;
};

} // namespace ondix
