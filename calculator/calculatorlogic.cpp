#include "calculator/calculatorlogic.h"

#include "engine/doppler.h"
#include "engine/experimentstate.h"
#include "engine/messages.h"
#include "engine/numbertext.h"

#include <initializer_list>

namespace ondix {

namespace {

Real readBox(const BoxTexts& boxes, const QString& name)
{
    // A box that is missing from the texts reads as an empty box: no number.
    return readNumber(boxes.value(name));
}

void write(CalculatorOutcome& out, const QString& box, Real value)
{
    out.outputs.append({box, numberText(value)});
}

// A box and the field of the state it is read into.
struct BoxField
{
    const char* box;
    Real CalculatorState::*field;
};

// Reads the boxes in their order, each stored as soon as read. At a text that
// is no number the outcome gets the input message and that box, and the
// reading stops: false.
bool readBoxes(CalculatorState& s, const BoxTexts& boxes, std::initializer_list<BoxField> fields,
               CalculatorOutcome& out)
{
    for (const BoxField& f : fields) {
        const QString box = QString::fromLatin1(f.box);
        try {
            s.*f.field = readBox(boxes, box);
        } catch (const Failure&) {
            out.message = messages::input();
            out.failedBox = box;
            return false;
        }
    }
    return true;
}

// The retarded position of the source: the point where it stood tau seconds
// ago, tau being the travel time of the signal now reaching the receiver.
void MoveToRetardedPosition(CalculatorState& s)
{
    s.dx = s.X1 - s.X2;
    s.dy = s.Y1 - s.Y2;
    s.a = s.VX2 * s.VX2 + s.VY2 * s.VY2 - s.Vs * s.Vs;
    s.b = -2 * s.dx * s.VX2 - 2 * s.dy * s.VY2;
    s.c = s.dx * s.dx + s.dy * s.dy;
    // With this sign of b, the negatives of the textbook roots solve
    // a t^2 - b t + c = 0: the source stood t seconds ago at distance Vs t
    // from the receiver.
    s.root1 = -(-s.b + sqrt(s.b * s.b - 4 * s.a * s.c)) / 2 / s.a;
    s.root2 = -(-s.b - sqrt(s.b * s.b - 4 * s.a * s.c)) / 2 / s.a;
    s.tau = s.root1;
    if (s.root1 < 0) s.tau = s.root2;
    s.X2 = s.X2 - s.VX2 * s.tau;
    s.Y2 = s.Y2 - s.VY2 * s.tau;
    s.dx = s.X1 - s.X2;
    s.dy = s.Y1 - s.Y2;
    s.R = sqrt(s.dx * s.dx + s.dy * s.dy);
}

} // namespace

QList<CalculatorBox> calculatorBoxes()
{
    QList<CalculatorBox> boxes = {
        {QStringLiteral("Text1"), QStringLiteral("50"), true},
        {QStringLiteral("Text2"), QStringLiteral("0"), true},
        {QStringLiteral("Text3"), numberText(86.60254), true},
        {QStringLiteral("Text4"), QStringLiteral("50"), true},
        {QStringLiteral("Text5"), numberText(61.966), true},
        {QStringLiteral("Text6"), numberText(53.794), true},
        {QStringLiteral("Text7"), QStringLiteral("20"), true},
        {QStringLiteral("Text8"), QStringLiteral("10"), true},
        {QStringLiteral("Text9"), QStringLiteral("0"), true},
        {QStringLiteral("Text10"), QStringLiteral("6"), true},
        {QStringLiteral("Text11"), QStringLiteral("0"), true},
        {QStringLiteral("Text12"), numberText(0.2), true},
    };
    for (const char* result : {"Text13", "Text14", "Text15", "Text16"})
        boxes.append({QString::fromLatin1(result), QString::fromLatin1(result), false});
    return boxes;
}

BoxTexts initialCalculatorTexts()
{
    BoxTexts texts;
    for (const CalculatorBox& box : calculatorBoxes())
        texts.insert(box.name, box.initialText);
    return texts;
}

QStringList calculatorInputBoxes()
{
    QStringList names;
    for (const CalculatorBox& box : calculatorBoxes())
        if (box.input) names.append(box.name);
    return names;
}

void LoadCalculator(CalculatorState& s)
{
    s.Pi = programPi;
    s.degPerRad = 180 / s.Pi;
}

CalculatorOutcome SetCoordinates(CalculatorState& s, const BoxTexts& boxes, CoordinateForm form)
{
    CalculatorOutcome out;
    if (!readBoxes(s, boxes,
                   {{"Text3", &CalculatorState::X1},
                    {"Text4", &CalculatorState::Y1},
                    {"Text1", &CalculatorState::X2},
                    {"Text2", &CalculatorState::Y2},
                    {"Text5", &CalculatorState::R},
                    {"Text6", &CalculatorState::Alfa}},
                   out))
        return out;
    try {
        if (form == CoordinateForm::Cartesian) {
            s.dx = s.X1 - s.X2;
            s.dy = s.Y1 - s.Y2;
            s.R = sqrt(s.dx * s.dx + s.dy * s.dy);
            s.Alfa = DirectionAngle(s.dx, s.dy, s.degPerRad);
            write(out, QStringLiteral("Text5"), s.R);
            write(out, QStringLiteral("Text6"), s.Alfa);
        }
        if (form == CoordinateForm::Polar) {
            // The source position is the pole.
            s.X1 = cos(s.Alfa / s.degPerRad) * s.R + s.X2;
            write(out, QStringLiteral("Text3"), s.X1);
            s.Y1 = sin(s.Alfa / s.degPerRad) * s.R + s.Y2;
            write(out, QStringLiteral("Text4"), s.Y1);
        }
    } catch (const Failure&) {
        // Text3 may already be written: the box follows the stored X1.
        out.message = messages::computing();
    }
    return out;
}

CalculatorOutcome CalculateFrequency(CalculatorState& s, const BoxTexts& boxes,
                                     CalculatorFormula formula)
{
    CalculatorOutcome out;
    if (!readBoxes(s, boxes,
                   {{"Text10", &CalculatorState::VX1},
                    {"Text11", &CalculatorState::VY1},
                    {"Text8", &CalculatorState::VX2},
                    {"Text9", &CalculatorState::VY2},
                    {"Text7", &CalculatorState::Vs},
                    {"Text12", &CalculatorState::v0}},
                   out))
        return out;
    try {
        s.V1 = sqrt(s.VX1 * s.VX1 + s.VY1 * s.VY1);
        s.V2 = sqrt(s.VX2 * s.VX2 + s.VY2 * s.VY2);
        s.QV1 = DirectionAngle(s.VX1, s.VY1, s.degPerRad);
        s.QV2 = DirectionAngle(s.VX2, s.VY2, s.degPerRad);
        s.tau = 0;
        if (formula == CalculatorFormula::Retarded) MoveToRetardedPosition(s);
        s.Alfa = DirectionAngle(s.X1 - s.X2, s.Y1 - s.Y2, s.degPerRad);
        s.Qn1 = s.Alfa - s.QV1;
        s.Qn2 = s.Alfa - s.QV2;
        s.v1 = dopplerFrequency(s.Qn1, s.V1, s.Qn2, s.V2, s.Vs, s.v0, s.degPerRad);
        // Written only now, so that a failure leaves the result boxes as they were.
        write(out, QStringLiteral("Text13"), s.v1);
        write(out, QStringLiteral("Text14"), s.R);
        write(out, QStringLiteral("Text15"), s.Alfa);
        write(out, QStringLiteral("Text16"), s.tau);
    } catch (const Failure&) {
        out.message = messages::computing();
    }
    return out;
}

} // namespace ondix
