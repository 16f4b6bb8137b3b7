#include "calculator/calculatorlogic.h"
#include "engine/messages.h"
#include "engine/numbertext.h"

#include <cmath>
#include <gtest/gtest.h>

namespace ondix {
namespace {

// The window's initial texts: one consistent situation, the polar pair
// placing the receiver around the source where the Cartesian pair puts it.
BoxTexts initialTexts()
{
    return {
        {"Text1", "50"},      {"Text2", "0"},       {"Text3", "86,60254"}, {"Text4", "50"},
        {"Text5", "61,966"},  {"Text6", "53,794"},  {"Text7", "20"},       {"Text8", "10"},
        {"Text9", "0"},       {"Text10", "6"},      {"Text11", "0"},       {"Text12", "0,2"},
        {"Text13", "Text13"}, {"Text14", "Text14"}, {"Text15", "Text15"},  {"Text16", "Text16"},
    };
}

QStringList boxNames(const CalculatorOutcome& out)
{
    QStringList names;
    for (const auto& [box, text] : out.outputs)
        names << box;
    return names;
}

QString textOf(const CalculatorOutcome& out, const QString& box)
{
    for (const auto& [name, text] : out.outputs)
        if (name == box) return text;
    ADD_FAILURE() << "no output for " << box.toStdString();
    return {};
}

// The value a result box shows, read back in the user's locale.
double shown(const CalculatorOutcome& out, const QString& box)
{
    return readNumber(textOf(out, box)).value();
}

class CalculatorLogic : public ::testing::Test
{
protected:
    void SetUp() override { LoadCalculator(s); }

    void setCartesian(const BoxTexts& texts = initialTexts())
    {
        const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Cartesian);
        ASSERT_TRUE(out.message.isEmpty());
    }

    CalculatorState s;
    BoxTexts texts = initialTexts();
};

TEST(CalculatorLoad, SetsTheTwelveDigitPiAndNothingElse)
{
    CalculatorState s;
    s.X2 = 7;
    s.tau = 3;
    s.v1 = 0.5;
    LoadCalculator(s);
    EXPECT_EQ(s.Pi.value(), 3.14159265359);
    EXPECT_EQ(s.degPerRad.value(), 180 / 3.14159265359);
    EXPECT_EQ(s.X2.value(), 7);
    EXPECT_EQ(s.tau.value(), 3);
    EXPECT_EQ(s.v1.value(), 0.5);
}

TEST(CalculatorBoxes, TwelveInputsThePressesReadAndFourResults)
{
    const QStringList inputs = {"Text1", "Text2", "Text3", "Text4",  "Text5",  "Text6",
                                "Text7", "Text8", "Text9", "Text10", "Text11", "Text12"};
    EXPECT_EQ(calculatorInputBoxes(), inputs);
    EXPECT_EQ(initialCalculatorTexts(), initialTexts());

    // The inputs alone are all that both presses need.
    BoxTexts onlyInputs;
    for (const QString& name : calculatorInputBoxes())
        onlyInputs.insert(name, initialCalculatorTexts().value(name));
    CalculatorState s;
    LoadCalculator(s);
    EXPECT_TRUE(SetCoordinates(s, onlyInputs, CoordinateForm::Cartesian).message.isEmpty());
    EXPECT_TRUE(SetCoordinates(s, onlyInputs, CoordinateForm::Polar).message.isEmpty());
    EXPECT_TRUE(CalculateFrequency(s, onlyInputs, CalculatorFormula::Lorentz).message.isEmpty());
    EXPECT_TRUE(CalculateFrequency(s, onlyInputs, CalculatorFormula::Retarded).message.isEmpty());
    // Each input is one the presses read: without it one of them fails.
    for (const QString& name : calculatorInputBoxes()) {
        BoxTexts missing = onlyInputs;
        missing.remove(name);
        const bool coordinatesFail =
            !SetCoordinates(s, missing, CoordinateForm::Cartesian).message.isEmpty();
        const bool frequencyFails =
            !CalculateFrequency(s, missing, CalculatorFormula::Lorentz).message.isEmpty();
        EXPECT_TRUE(coordinatesFail || frequencyFails) << name;
    }
}

TEST_F(CalculatorLogic, CartesianInitialTextsGiveThePolarPair)
{
    const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Cartesian);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_EQ(boxNames(out), QStringList({"Text5", "Text6"}));
    EXPECT_NEAR(shown(out, "Text5"), 61.9657, 5e-5);
    EXPECT_NEAR(shown(out, "Text6"), 53.794, 5e-4);
    // Written with the decimal comma: 61.9656... rounds to the figure 61.9657.
    EXPECT_TRUE(textOf(out, "Text5").startsWith("61,9656"));
    EXPECT_EQ(s.X1.value(), 86.60254);
    EXPECT_EQ(s.Y1.value(), 50);
    EXPECT_EQ(s.X2.value(), 50);
    EXPECT_EQ(s.Y2.value(), 0);
    EXPECT_NEAR(s.dx.value(), 36.60254, 1e-12);
    EXPECT_EQ(s.dy.value(), 50);
}

TEST_F(CalculatorLogic, PolarInitialTextsGiveTheCartesianPairAroundTheSource)
{
    const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Polar);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_EQ(boxNames(out), QStringList({"Text3", "Text4"}));
    EXPECT_NEAR(shown(out, "Text3"), 86.6027, 5e-5);
    EXPECT_NEAR(shown(out, "Text4"), 50.0003, 5e-5);
    // The polar pair is kept as typed; the source is the pole.
    EXPECT_EQ(s.R.value(), 61.966);
    EXPECT_EQ(s.Alfa.value(), 53.794);
    EXPECT_EQ(s.X2.value(), 50);
    EXPECT_NEAR(s.X1.value(), 86.6027, 5e-5);
}

TEST_F(CalculatorLogic, RetardedMovesTheSourceBackByTheTravelTime)
{
    setCartesian();
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_EQ(boxNames(out), QStringList({"Text13", "Text14", "Text15", "Text16"}));
    EXPECT_NEAR(shown(out, "Text13"), 0.261097, 5e-7);
    EXPECT_NEAR(shown(out, "Text14"), 100, 1e-5);
    EXPECT_NEAR(shown(out, "Text15"), 30, 1e-5);
    EXPECT_NEAR(shown(out, "Text16"), 5, 1e-6);
    // a < 0 (source slower than the signal): root1 is the positive root.
    EXPECT_EQ(s.a.value(), 10 * 10 - 20 * 20);
    EXPECT_NEAR(s.root1.value(), 5, 1e-6);
    EXPECT_NEAR(s.root2.value(), -2.55983, 5e-6);
    EXPECT_EQ(s.tau.value(), s.root1.value());
    // 50 - 10 * 5: the source stood at the origin when the signal left it.
    EXPECT_NEAR(s.X2.value(), 0, 1e-5);
    EXPECT_EQ(s.Y2.value(), 0);
    EXPECT_NEAR(s.R.value(), 100, 1e-5);
}

// A source moving along Y with the receiver off its line in Y: the travel time
// solves |d + V2 tau| = Vs tau with d = (86.60254, 50) from the source to the
// receiver and V2 = (0, 10): 300 tau^2 - 1000 tau - 10000 = 0.
TEST_F(CalculatorLogic, RetardedPositionAlongYSolvesTheTravelTime)
{
    texts["Text1"] = "0", texts["Text2"] = "50";         // the source now
    texts["Text3"] = "86,60254", texts["Text4"] = "100"; // the receiver
    texts["Text8"] = "0", texts["Text9"] = "10";         // VX2, VY2
    setCartesian(texts);
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    ASSERT_TRUE(out.message.isEmpty());
    const double d2 = 86.60254 * 86.60254 + 50.0 * 50.0;
    const double tau = (1000 + std::sqrt(1000.0 * 1000.0 + 4 * 300 * d2)) / 600;
    EXPECT_NEAR(shown(out, "Text16"), tau, 1e-9);
    EXPECT_NEAR(s.Y2.value(), 50 - 10 * tau, 1e-9); // moved back along Y only
    EXPECT_EQ(s.X2.value(), 0);
    EXPECT_NEAR(shown(out, "Text14"), 20 * tau, 1e-8);
    // The line of sight from the retarded point (0, 50 - 10 tau) to the receiver.
    const double q = std::atan2(50 + 10 * tau, 86.60254) * 180 / 3.14159265359;
    EXPECT_NEAR(shown(out, "Text15"), q, 1e-9);
    const double rad = 180 / 3.14159265359;
    const double f =
        ((1 - std::cos(q / rad) * 6 / 20) * 0.2) / (1 - std::cos((q - 90) / rad) * 10 / 20);
    EXPECT_NEAR(shown(out, "Text13"), f, 1e-13);
}

TEST_F(CalculatorLogic, RetardedFollowsASourceMovingTowardTheReceiver)
{
    // The source at the origin moves at 10 m/s straight toward the receiver
    // 50 m up. The signal now arriving left tau seconds ago from 10 tau below
    // the origin: 50 + 10 tau = 20 tau, so tau = 5 and the source stood at
    // (0, -50), 100 m away, in the direction 90 degrees. Both angles between
    // the line of sight and the velocities are then 90 and 0 degrees:
    // v1 = (1 - cos 90° · 6/20) · 0.2 / (1 - cos 0° · 10/20) = 0.4.
    texts["Text1"] = "0", texts["Text2"] = "0", texts["Text3"] = "0", texts["Text4"] = "50";
    texts["Text8"] = "0", texts["Text9"] = "10";
    setCartesian(texts);
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_NEAR(shown(out, "Text16"), 5, 1e-12);
    EXPECT_NEAR(shown(out, "Text14"), 100, 1e-10);
    EXPECT_NEAR(shown(out, "Text15"), 90, 1e-10);
    EXPECT_NEAR(shown(out, "Text13"), 0.4, 1e-9);
    EXPECT_EQ(s.X2.value(), 0);
    EXPECT_NEAR(s.Y2.value(), -50, 1e-10);
}

TEST_F(CalculatorLogic, SecondRetardedPressMovesTheSourceBackAgain)
{
    setCartesian();
    CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    const double firstX2 = s.X2.value();
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_NEAR(shown(out, "Text16"), 9.34172, 5e-6);
    EXPECT_NEAR(shown(out, "Text14"), 186.834, 5e-4);
    EXPECT_NEAR(shown(out, "Text15"), 15.5225, 5e-5);
    EXPECT_NEAR(shown(out, "Text13"), 0.274369, 5e-7);
    EXPECT_NEAR(s.X2.value(), firstX2 - 10 * 9.34172, 1e-4);
}

TEST_F(CalculatorLogic, LorentzUsesTheCurrentPositionsAndRepeats)
{
    setCartesian();
    const CalculatorOutcome first = CalculateFrequency(s, texts, CalculatorFormula::Lorentz);
    EXPECT_TRUE(first.message.isEmpty());
    EXPECT_EQ(boxNames(first), QStringList({"Text13", "Text14", "Text15", "Text16"}));
    EXPECT_NEAR(shown(first, "Text13"), 0.233531, 5e-7);
    EXPECT_NEAR(shown(first, "Text14"), 61.9657, 5e-5);
    EXPECT_NEAR(shown(first, "Text15"), 53.794, 5e-4);
    EXPECT_EQ(textOf(first, "Text16"), "0");
    EXPECT_EQ(s.X2.value(), 50);

    const CalculatorOutcome second = CalculateFrequency(s, texts, CalculatorFormula::Lorentz);
    EXPECT_EQ(second.outputs, first.outputs);
}

TEST_F(CalculatorLogic, LorentzAfterRetardedWorksOnTheMovedSource)
{
    setCartesian();
    const CalculatorOutcome retarded = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Lorentz);
    EXPECT_TRUE(out.message.isEmpty());
    EXPECT_NEAR(shown(out, "Text13"), 0.261097, 5e-7);
    EXPECT_NEAR(shown(out, "Text14"), 100, 1e-5);
    EXPECT_NEAR(shown(out, "Text15"), 30, 1e-5);
    EXPECT_EQ(textOf(out, "Text16"), "0");
    EXPECT_EQ(s.tau.value(), 0);
    // Same positions, same angles: the same frequency to the last digit.
    EXPECT_EQ(textOf(out, "Text13"), textOf(retarded, "Text13"));
}

TEST_F(CalculatorLogic, SetCoordinatesStoresTheTypedSourceAgain)
{
    setCartesian();
    CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    setCartesian();
    EXPECT_EQ(s.X2.value(), 50);
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Lorentz);
    EXPECT_NEAR(shown(out, "Text13"), 0.233531, 5e-7);
}

// A source faster than the signal (30 against 20 m/s), 100 m from the receiver
// on the X axis: both roots have one sign. Moving away, it stood 2 or 10 s ago
// where the signal needed that long; tau is root1, the later one. Moving
// towards the receiver, both roots are negative (no signal has arrived yet):
// tau is then root2, whatever its sign.
TEST_F(CalculatorLogic, FasterSourceTakesRoot1UnlessItIsNegative)
{
    struct Case
    {
        const char* VX2;
        double root1, root2, tau;
    };
    const Case cases[] = {{"-30", 2, 10, 2}, {"30", -10, -2, -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.VX2);
        texts["Text3"] = "100";
        texts["Text4"] = "0";
        texts["Text1"] = "0";
        setCartesian(texts);
        texts["Text8"] = c.VX2;
        const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
        ASSERT_TRUE(out.message.isEmpty());
        EXPECT_EQ(s.a.value(), 500);
        EXPECT_EQ(s.root1.value(), c.root1);
        EXPECT_EQ(s.root2.value(), c.root2);
        EXPECT_EQ(s.tau.value(), c.tau);
        // The retarded source lies Vs * |tau| = 40 m from the receiver.
        EXPECT_EQ(s.X2.value(), 60);
        EXPECT_EQ(textOf(out, "Text14"), "40");
        EXPECT_EQ(textOf(out, "Text16"), integerText(int(c.tau)));
    }
}

// A root1 of exactly zero is not negative: it is the delay, whatever root2 is.
// It comes where the source is as fast as the signal but for the last digit
// of Vs: a is so small that b * b - 4 * a * c rounds to b * b, and the root's
// numerator -b + sqrt(b * b) is 0 while root2's is -2b.
TEST_F(CalculatorLogic, ARoot1OfZeroIsTheDelay)
{
    texts["Text3"] = "-89";
    texts["Text4"] = "-22";
    texts["Text1"] = "80";
    texts["Text2"] = "57";
    setCartesian(texts);
    texts["Text8"] = "17";
    texts["Text9"] = "17";
    texts["Text7"] = "24,041630560342618"; // just above sqrt(17 * 17 + 17 * 17)
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    ASSERT_TRUE(out.message.isEmpty()) << out.message.toStdString();
    EXPECT_EQ(s.root1.value(), 0);
    EXPECT_LT(s.a.value(), 0);
    EXPECT_EQ(s.root2.value(), s.b.value() / s.a.value());
    EXPECT_EQ(s.tau.value(), 0);
    // The source is not moved: the signal leaves it now.
    EXPECT_EQ(s.X2.value(), 80);
    EXPECT_EQ(s.Y2.value(), 57);
    EXPECT_EQ(textOf(out, "Text16"), "0");
}

TEST_F(CalculatorLogic, BeforeAnySetCoordinatesBothPointsAreTheOrigin)
{
    for (CalculatorFormula formula : {CalculatorFormula::Lorentz, CalculatorFormula::Retarded}) {
        CalculatorState fresh;
        LoadCalculator(fresh);
        const CalculatorOutcome out = CalculateFrequency(fresh, texts, formula);
        ASSERT_TRUE(out.message.isEmpty());
        EXPECT_EQ(textOf(out, "Text14"), "0");
        EXPECT_EQ(textOf(out, "Text15"), "90");
        EXPECT_EQ(textOf(out, "Text16"), "0");
        // cos of 90 degrees with the 12-digit Pi is about -1.03e-13, not 0.
        EXPECT_LT(std::abs(fresh.v1.value() - 0.2), 1e-13);
    }
}

// Reading goes box by box in a fixed order and stores each value at once; the
// first bad box stops it and the later fields keep what they held.
struct ReadingCase
{
    const char* box;
    int storedBefore; // fields of the reading order stored before the bad box
};

TEST_F(CalculatorLogic, SetCoordinatesReadingStopsAtTheBadBox)
{
    const ReadingCase cases[] = {{"Text3", 0}, {"Text4", 1}, {"Text1", 2},
                                 {"Text2", 3}, {"Text5", 4}, {"Text6", 5}};
    for (CoordinateForm form : {CoordinateForm::Cartesian, CoordinateForm::Polar}) {
        for (const ReadingCase& c : cases) {
            for (const char* bad : {"", "Z", "1E999"}) {
                SCOPED_TRACE(std::string(c.box) + " = '" + bad + "'");
                CalculatorState st;
                LoadCalculator(st);
                Real* fields[] = {&st.X1, &st.Y1, &st.X2, &st.Y2, &st.R, &st.Alfa};
                for (Real* f : fields)
                    *f = -1;
                BoxTexts t = initialTexts();
                t[c.box] = bad;
                const CalculatorOutcome out = SetCoordinates(st, t, form);
                EXPECT_EQ(out.message, messages::input());
                EXPECT_EQ(out.failedBox, c.box);
                EXPECT_TRUE(out.outputs.isEmpty());
                const double typed[] = {86.60254, 50, 50, 0, 61.966, 53.794};
                for (int i = 0; i < 6; ++i)
                    EXPECT_EQ(fields[i]->value(), i < c.storedBefore ? typed[i] : -1) << i;
            }
        }
    }
}

TEST_F(CalculatorLogic, CalculateFrequencyReadingStopsAtTheBadBox)
{
    const ReadingCase cases[] = {{"Text10", 0}, {"Text11", 1}, {"Text8", 2},
                                 {"Text9", 3},  {"Text7", 4},  {"Text12", 5}};
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.box);
        setCartesian();
        Real* fields[] = {&s.VX1, &s.VY1, &s.VX2, &s.VY2, &s.Vs, &s.v0};
        for (Real* f : fields)
            *f = -1;
        s.v1 = -1;
        s.tau = -1;
        BoxTexts t = initialTexts();
        t[c.box] = "abc";
        const CalculatorOutcome out = CalculateFrequency(s, t, CalculatorFormula::Retarded);
        EXPECT_EQ(out.message, messages::input());
        EXPECT_EQ(out.failedBox, c.box);
        EXPECT_TRUE(out.outputs.isEmpty());
        const double typed[] = {6, 0, 10, 0, 20, 0.2};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(fields[i]->value(), i < c.storedBefore ? typed[i] : -1) << i;
        // Nothing of the computing phase ran.
        EXPECT_EQ(s.v1.value(), -1);
        EXPECT_EQ(s.tau.value(), -1);
        EXPECT_EQ(s.X2.value(), 50);
    }
}

TEST_F(CalculatorLogic, LetterInAlfaFailsAlsoInCartesianFormAfterStoringTheRest)
{
    texts["Text6"] = "a";
    const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Cartesian);
    EXPECT_EQ(out.message, messages::input());
    EXPECT_TRUE(out.outputs.isEmpty());
    EXPECT_EQ(s.X1.value(), 86.60254);
    EXPECT_EQ(s.Y1.value(), 50);
    EXPECT_EQ(s.X2.value(), 50);
    EXPECT_EQ(s.Y2.value(), 0);
    EXPECT_EQ(s.R.value(), 61.966);
    EXPECT_EQ(s.Alfa.value(), 0);
    // The computing phase did not run.
    EXPECT_EQ(s.dx.value(), 0);
}

// Failures of the computing phase that ordinary input reaches. All come before
// the source is moved, so the stored positions stay.
struct ComputingCase
{
    const char* what;
    BoxTexts changes;
    CalculatorFormula formula;
};

TEST_F(CalculatorLogic, ComputingFailuresWriteNothing)
{
    const ComputingCase cases[] = {
        {"source as fast as the signal: a = 0", {{"Text8", "20"}}, CalculatorFormula::Retarded},
        {"faster source, negative discriminant", {{"Text8", "30"}}, CalculatorFormula::Retarded},
        {"Vs = 0, retarded", {{"Text7", "0"}}, CalculatorFormula::Retarded},
        {"Vs = 0, Lorentz", {{"Text7", "0"}}, CalculatorFormula::Lorentz},
        {"overflow in a square", {{"Text10", "1E200"}}, CalculatorFormula::Lorentz},
        {"overflow of y / x in DirectionAngle",
         {{"Text10", "1E-300"}, {"Text11", "1E300"}},
         CalculatorFormula::Lorentz},
    };
    for (const ComputingCase& c : cases) {
        SCOPED_TRACE(c.what);
        setCartesian();
        BoxTexts t = initialTexts();
        for (auto it = c.changes.begin(); it != c.changes.end(); ++it)
            t[it.key()] = it.value();
        s.v1 = -1;
        const CalculatorOutcome out = CalculateFrequency(s, t, c.formula);
        EXPECT_EQ(out.message, messages::computing());
        // Every box was read: none is to blame.
        EXPECT_EQ(out.failedBox, QString());
        EXPECT_TRUE(out.outputs.isEmpty());
        EXPECT_EQ(s.v1.value(), -1);
        EXPECT_EQ(s.X2.value(), 50);
        EXPECT_EQ(s.Y2.value(), 0);
    }
}

TEST_F(CalculatorLogic, FailedRetardedComputationKeepsWhatItComputedBefore)
{
    setCartesian();
    texts["Text8"] = "20"; // a = 20^2 - 20^2 = 0: the roots divide by zero
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    EXPECT_EQ(out.message, messages::computing());
    EXPECT_EQ(s.V2.value(), 20);
    EXPECT_EQ(s.QV2.value(), 0);
    EXPECT_EQ(s.tau.value(), 0);
    EXPECT_EQ(s.a.value(), 0);
    EXPECT_EQ(s.c.value(), s.dx.value() * s.dx.value() + 50.0 * 50.0);
}

TEST_F(CalculatorLogic, ZeroDenominatorFails)
{
    // Receiver straight ahead of a source that moves at the signal speed:
    // 1 - cos(0) * 20 / 20 = 0.
    texts["Text3"] = "100";
    texts["Text4"] = "0";
    texts["Text1"] = "0";
    setCartesian(texts);
    texts["Text8"] = "20";
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Lorentz);
    EXPECT_EQ(out.message, messages::computing());
    EXPECT_TRUE(out.outputs.isEmpty());
}

TEST_F(CalculatorLogic, FailureAfterTheMoveKeepsTheRetardedPosition)
{
    setCartesian();
    // The receiver runs away from the signal at its own speed, so the
    // numerator 1 - cos(Qn1) * V1 / Vs is about 1.87 and v0 * 1.87 overflows.
    texts["Text10"] = "-20";
    texts["Text12"] = "1E308";
    const CalculatorOutcome out = CalculateFrequency(s, texts, CalculatorFormula::Retarded);
    EXPECT_EQ(out.message, messages::computing());
    EXPECT_TRUE(out.outputs.isEmpty());
    EXPECT_NEAR(s.tau.value(), 5, 1e-6);
    EXPECT_NEAR(s.X2.value(), 0, 1e-5);
    EXPECT_NEAR(s.Alfa.value(), 30, 1e-5);
}

TEST_F(CalculatorLogic, CartesianOverflowWritesNothing)
{
    texts["Text3"] = "1E200";
    s.R = -1;
    const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Cartesian);
    EXPECT_EQ(out.message, messages::computing());
    EXPECT_TRUE(out.outputs.isEmpty());
    EXPECT_EQ(s.dx.value(), 1E200 - 50);
    EXPECT_EQ(s.R.value(), 61.966); // as read; the overflowing square stored nothing
}

TEST_F(CalculatorLogic, PolarFailureAtY1KeepsTheWrittenX1)
{
    // Alfa = 90: X1 stays finite, Y1 = 1 * 1E308 + 1E308 overflows.
    texts["Text2"] = "1E308";
    texts["Text5"] = "1E308";
    texts["Text6"] = "90";
    const CalculatorOutcome out = SetCoordinates(s, texts, CoordinateForm::Polar);
    EXPECT_EQ(out.message, messages::computing());
    ASSERT_EQ(boxNames(out), QStringList({"Text3"}));
    EXPECT_EQ(textOf(out, "Text3"), numberText(s.X1));
    EXPECT_EQ(s.Y1.value(), 50); // as read from Text4
}

} // namespace
} // namespace ondix
