#pragma once

#include "engine/real.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace ondix {

// The calculator's own state; lives for the whole program.
struct CalculatorState
{
    Real X1, Y1, X2, Y2, R, Alfa;
    Real VX1, VY1, VX2, VY2, V1, V2;
    Real QV1, QV2, Qn1, Qn2;
    Real Vs, v0, v1;
    Real dx, dy, a, b, c, root1, root2, tau;
    Real Pi, degPerRad;
};

enum class CoordinateForm { Cartesian, Polar };     // Option1 / Option2
enum class CalculatorFormula { Lorentz, Retarded }; // Option3 / Option4

// Texts of the calculator's boxes by name ("Text1".."Text16").
using BoxTexts = QHash<QString, QString>;

// What a press yields: the boxes written, in order, or one message. The
// window writes the outputs, then shows the message if there is one. After a
// failure the outputs are those written before it: none, except Text3 when
// the polar SetCoordinates fails at Y1 after storing X1.
struct CalculatorOutcome
{
    QList<std::pair<QString, QString>> outputs; // box name, new text
    QString message;                            // empty when none
    QString failedBox; // after the input message: the box that could not be read
};

// The calculator's boxes, Text1..Text16, with their texts at opening: the
// inputs that the two presses read, then the results, which show their own
// names until first written. Numbers with a fraction are written in the user's
// locale of the moment ("86,60254" under a decimal comma).
struct CalculatorBox
{
    QString name;
    QString initialText;
    bool input; // read by the presses; false for a result
};
QList<CalculatorBox> calculatorBoxes();

// The same as texts by name, and the names of the inputs.
BoxTexts initialCalculatorTexts();
QStringList calculatorInputBoxes();

// The Load of Form3: Pi and degPerRad; nothing else changes.
void LoadCalculator(CalculatorState& s);

// The Click of Command1.
CalculatorOutcome SetCoordinates(CalculatorState& s, const BoxTexts& boxes, CoordinateForm form);

// The Click of Command2.
CalculatorOutcome CalculateFrequency(CalculatorState& s, const BoxTexts& boxes,
                                     CalculatorFormula formula);

} // namespace ondix
