/*
 * Calls SetCoordinates and CalculateFrequency with random box texts and options and checks each
 * outcome. A case keeps one state through all its presses and feeds returned boxes back into the
 * texts, so later presses meet the results of earlier ones. After each press allFinite() looks for
 * infinities and NaN in the state.
 */
#include "calculator/calculatorlogic.h"
#include "tests/robustness/fuzz.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace ondix;
using namespace ondixtest;

namespace {

bool allFinite(const CalculatorState& c)
{
    const Real fields[] = {c.X1,    c.Y1,    c.X2,  c.Y2, c.R,        c.Alfa, c.VX1, c.VY1,
                           c.VX2,   c.VY2,   c.V1,  c.V2, c.QV1,      c.QV2,  c.Qn1, c.Qn2,
                           c.Vs,    c.v0,    c.v1,  c.dx, c.dy,       c.a,    c.b,   c.c,
                           c.root1, c.root2, c.tau, c.Pi, c.degPerRad};
    for (Real r : fields)
        if (!std::isfinite(r.value())) return false;
    return true;
}

// Random box texts and random sequences of option choices and presses: each
// press yields its boxes or exactly one of the two messages, and the state stays
// finite.
TEST(CalculatorFuzz, EveryPressEndsWithItsBoxesOrOneMessage)
{
    // The salt is XORed into the seed, so tests with different salts draw different sequences from
    // the same ONDIX_FUZZ_SEED.
    TextFuzzer fuzz(2);
    const int cases = TextFuzzer::cases(1500) * 4;
    const BoxTexts initial = initialCalculatorTexts();
    for (int n = 0; n < cases; ++n) {
        CalculatorState c;
        LoadCalculator(c);
        BoxTexts boxes;
        // Half of the boxes on average keep their default; about 42.5% get a number and 7.5% a
        // malformed text (85 and 15% of the other half).
        for (auto it = initial.begin(); it != initial.end(); ++it)
            boxes[it.key()] = fuzz.boxText(it.value(), 0.5);
        CoordinateForm form = CoordinateForm::Cartesian;
        CalculatorFormula formula = CalculatorFormula::Retarded;
        for (int item = fuzz.uniform(1, 8); item > 0; --item) {
            // Values 4 and 5 both reach the default branch, so about a third of the items are
            // presses, and a short case may have none.
            switch (fuzz.uniform(0, 5)) {
            case 0:
                form = CoordinateForm::Cartesian;
                break;
            case 1:
                form = CoordinateForm::Polar;
                break;
            case 2:
                formula = CalculatorFormula::Lorentz;
                break;
            case 3:
                formula = CalculatorFormula::Retarded;
                break;
            default: {
                const bool first = fuzz.chance(0.5);
                const CalculatorOutcome out =
                    first ? SetCoordinates(c, boxes, form) : CalculateFrequency(c, boxes, formula);
                if (out.message.isEmpty()) {
                    ASSERT_EQ(out.outputs.size(), first ? 2u : 4u);
                } else {
                    ASSERT_TRUE(out.message == "Введите правильно данные" ||
                                out.message == "Ошибка решения")
                        << out.message;
                    // The frequency's boxes are written after all computing; the
                    // polar form writes X1 before it computes Y1.
                    if (first && form == CoordinateForm::Polar && out.outputs.size() == 1)
                        ASSERT_EQ(out.outputs[0].first, "Text3");
                    else
                        ASSERT_TRUE(out.outputs.isEmpty());
                }
                // This runs after a failed press too: the X1 text of a polar press that failed at
                // Y1 still goes into Text3.
                for (const auto& [box, text] : out.outputs)
                    boxes[box] = text; // what later presses read
                ASSERT_TRUE(allFinite(c)) << "case " << n;
            }
            }
        }
    }
}

} // namespace
