/*
 * Runs the calculator in-process from command-line arguments and checks the transcript text, the
 * numbers in it and the stored state. CalculatorScript does all the work in its constructor, so a
 * test body only reads results through lines(), output() and state(). The items of one --do list
 * share boxes and stored positions, so their order matters: "1" stores the positions that a later
 * "2" computes from, and a retarded "2" moves the source for the next one. The default case has
 * the receiver at (86.60254, 50) and the source at (50, 0).
 */
#include "tests/batch/batchscript.h"

#include <cmath>

namespace ondix::batch::test {
namespace {

// A calculator script given by its command line, run in-process.
class CalculatorScript
{
public:
    explicit CalculatorScript(const QStringList& args)
    {
        QStringList all{"calc"};
        all += args;
        const CommandLine line = parseCommandLine(all);
        // GoogleTest's ASSERT macros cannot be used in a constructor, so a wrong parse is recorded
        // here and the script still runs with the options that came back.
        EXPECT_EQ(line.kind, CommandLine::Kind::Calculator) << line.error.toStdString();
        options_ = line.calculator;
        batch_ = std::make_unique<CalculatorBatch>(options_, transcript_);
        batch_->runItems();
        // Comes after the items, so the state lines close the transcript and show the result of
        // the last one.
        if (options_.state) writeCalculatorState(batch_->state(), transcript_);
    }

    QStringList lines() const { return linesOf(transcript_.text()); }
    const CalculatorState& state() const { return batch_->state(); }

    // The value written into a box by the n-th press 2 (from 0), or by the
    // last write when n is -1.
    double output(const QString& box, int press = -1) const
    {
        const QStringList l = lines();
        qsizetype from = 0;
        // Each pass moves from just past the next "press 2". In --do 1,2,2 those lines stand at 3
        // and 8, so press 1 starts the scan at 9.
        for (int p = 0; press >= 0 && p <= press; ++p)
            from = l.indexOf("press 2", from) + 1;
        // The closing space keeps a short box name such as Text1 from matching Text13.
        const QString prefix = "output " + box + ' ';
        // A box that was not written gives NaN, which fails the callers' comparisons, where a 0
        // could pass for a result.
        double value = NAN;
        for (qsizetype i = press >= 0 ? from : 0; i < l.size(); ++i) {
            // The next press closes the range; inside it a later write to the same box replaces an
            // earlier one.
            if (press >= 0 && l[i].startsWith("press ")) break;
            if (l[i].startsWith(prefix)) value = numberAfter(l[i], prefix);
        }
        return value;
    }

private:
    CalculatorOptions options_;
    Transcript transcript_;
    // Declared last, so it is destroyed before the options and the transcript it was built with.
    std::unique_ptr<CalculatorBatch> batch_;
};

TEST(BatchCalculator, CartesianSetCoordinatesWritesRadiusAndAngle)
{
    CalculatorScript calc({"--do", "1"});
    const QStringList l = calc.lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0], "press 1");
    EXPECT_TRUE(l[1].startsWith("output Text5 61,965")) << l[1];
    EXPECT_TRUE(l[2].startsWith("output Text6 53,79")) << l[2];
    // dx = 86.60254 - 50 = 36.60254 and dy = 50 give sqrt(dx^2 + dy^2) = 61.9657 and an angle of
    // atan(dy / dx) = 53.794 degrees.
    EXPECT_NEAR(calc.output("Text5"), 61.9657, 1e-4);
    EXPECT_NEAR(calc.output("Text6"), 53.794, 1e-3);
}

TEST(BatchCalculator, PolarSetCoordinatesWritesTheReceiver)
{
    CalculatorScript calc({"--do", "polar,1"});
    const QStringList l = calc.lines();
    ASSERT_EQ(l.size(), 3);
    EXPECT_TRUE(l[1].startsWith("output Text3 ")) << l[1];
    EXPECT_TRUE(l[2].startsWith("output Text4 ")) << l[2];
    // The default R is typed as 61.966, slightly above the exact 61.9657, so the receiver lands at
    // 86.6027 and 50.0003 and not quite on the typed point.
    EXPECT_NEAR(calc.output("Text3"), 86.6027, 1e-4);
    EXPECT_NEAR(calc.output("Text4"), 50.0003, 1e-4);
}

TEST(BatchCalculator, ClicksReadTheTextsEarlierClicksWrote)
{
    // The Cartesian click writes R and Alfa with 15 digits; the polar click
    // then reads them back and lands on the typed receiver, not on 86.6027.
    CalculatorScript calc({"--do", "1,polar,1"});
    // A tolerance of 1e-9 tells this result from the 86.6027 that the rounded default R would
    // give.
    EXPECT_NEAR(calc.output("Text3"), 86.60254, 1e-9);
    EXPECT_NEAR(calc.output("Text4"), 50, 1e-9);
}

TEST(BatchCalculator, RetardedFrequencyMovesTheSourceBackEachPress)
{
    CalculatorScript calc({"--do", "1,2,2", "--state"});
    const QStringList l = calc.lines();
    // Press 1 writes its own line and two boxes, each press 2 its line and four boxes, and --state
    // adds 29 lines.
    ASSERT_EQ(l.size(), 3 + 5 + 5 + 29);
    EXPECT_EQ(l[3], "press 2");
    EXPECT_TRUE(l[4].startsWith("output Text13 "));
    EXPECT_TRUE(l[5].startsWith("output Text14 "));
    EXPECT_TRUE(l[6].startsWith("output Text15 "));
    EXPECT_TRUE(l[7].startsWith("output Text16 "));
    // The signal left 5 s ago, when the source, at 10 per second, was at x = 0: 100 away, 100 / 20
    // = 5. The frequency is 0.2 * (1 - 6 cos 30 / 20) / (1 - 10 cos 30 / 20) = 0.261097.
    EXPECT_NEAR(calc.output("Text13", 0), 0.261097, 1e-6);
    EXPECT_NEAR(calc.output("Text14", 0), 100, 1e-3);
    EXPECT_NEAR(calc.output("Text15", 0), 30, 1e-3);
    EXPECT_NEAR(calc.output("Text16", 0), 5, 1e-3);
    // Once more without SetCoordinates: from the moved source.
    EXPECT_NEAR(calc.output("Text16", 1), 9.34172, 1e-5);
    // Again distance = 20 * tau: 20 * 9.34172 = 186.834. The source has gone from x = 0 back to
    // -93.4172, which flattens the angle to 15.5225 degrees.
    EXPECT_NEAR(calc.output("Text14", 1), 186.834, 1e-3);
    EXPECT_NEAR(calc.output("Text15", 1), 15.5225, 1e-4);
    EXPECT_NEAR(calc.output("Text13", 1), 0.274369, 1e-6);
}

TEST(BatchCalculator, LorentzUsesTheStoredPositions)
{
    CalculatorScript lorentz({"--do", "lorentz,1,2,2"});
    for (int press : {0, 1}) {
        // Both presses must agree, because this rule leaves the source where it is: the same
        // Doppler quotient, now at 53.794 degrees, gives 0.233531 each time.
        EXPECT_NEAR(lorentz.output("Text13", press), 0.233531, 1e-6);
        EXPECT_NEAR(lorentz.output("Text14", press), 61.9657, 1e-4);
        EXPECT_NEAR(lorentz.output("Text15", press), 53.794, 1e-3);
    }
    EXPECT_EQ(lorentz.lines().last(), "output Text16 0");

    // Right after a retarded press it repeats the retarded results, tau 0.
    CalculatorScript after({"--do", "1,2,lorentz,2"});
    // Index 1 is the second "press 2"; choosing lorentz adds no line. The retarded press left the
    // source at (0, 0), hence 100 and 30 degrees.
    EXPECT_NEAR(after.output("Text13", 1), 0.261097, 1e-6);
    EXPECT_NEAR(after.output("Text14", 1), 100, 1e-3);
    EXPECT_NEAR(after.output("Text15", 1), 30, 1e-3);
    EXPECT_EQ(after.lines().last(), "output Text16 0");
}

TEST(BatchCalculator, FrequencyBeforeCoordinatesUsesTheOrigin)
{
    CalculatorScript calc({"--do", "2"});
    const QStringList l = calc.lines();
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(l[2], "output Text14 0");
    // With both points at the origin dx is 0, and the angle comes out as 90 degrees.
    EXPECT_EQ(l[3], "output Text15 90");
    EXPECT_EQ(l[4], "output Text16 0");
    // cos 90 degrees with the 12-digit Pi is about -1.03e-13, not 0.
    EXPECT_LT(std::abs(calc.output("Text13") - 0.2), 1e-13);
}

TEST(BatchCalculator, ChoosingOptionsWritesNothing)
{
    CalculatorScript calc({"--do", "polar,lorentz,cartesian,retarded"});
    EXPECT_TRUE(calc.lines().isEmpty());
}

TEST(BatchCalculator, InputFailureKeepsWhatWasRead)
{
    CalculatorScript calc({"--set", "Text6=x", "--do", "1", "--state"});
    const QStringList l = calc.lines();
    EXPECT_EQ(l.mid(0, 2), (QStringList{"press 1", "message Ondix1: Введите правильно данные"}));
    // Boxes read before the bad one are stored, and R still holds the typed 61.966, not a computed
    // 61.9657. Alfa, whose box failed, stays 0.
    EXPECT_EQ(calc.state().X1.value(), 86.60254);
    EXPECT_EQ(calc.state().Y1.value(), 50);
    EXPECT_EQ(calc.state().X2.value(), 50);
    EXPECT_EQ(calc.state().R.value(), 61.966);
    EXPECT_EQ(calc.state().Alfa.value(), 0);
}

TEST(BatchCalculator, ComputingFailuresShowTheSolutionMessage)
{
    const QList<QStringList> cases = {
        {"--set", "Text8=20", "--do", "1,2"}, // a = 0
        {"--set", "Text8=30", "--do", "1,2"}, // negative discriminant
        {"--set", "Text7=0", "--do", "1,2"},
        {"--set", "Text7=0", "--do", "lorentz,1,2"},
    };
    for (const QStringList& args : cases) {
        CalculatorScript calc(args);
        const QStringList l = calc.lines();
        // The first three lines belong to press 1. Comparing the whole rest shows that a failed
        // press writes no box before its message.
        EXPECT_EQ(l.mid(3), (QStringList{"press 2", "message Ondix1: Ошибка решения"}))
            << args.join(' ').toStdString();
    }
}

TEST(BatchCalculator, StateLinesNameEveryField)
{
    CalculatorScript calc({"--state"});
    const QStringList l = calc.lines();
    const QStringList names =
        QStringLiteral("X1 Y1 X2 Y2 R Alfa VX1 VY1 VX2 VY2 V1 V2 QV1 QV2 Qn1 Qn2 Vs v0 v1 dx dy "
                       "a b c root1 root2 tau Pi degPerRad")
            .split(u' ');
    ASSERT_EQ(l.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_TRUE(l[i].startsWith("state " + names[i] + ' ')) << l[i];
    // Only Load has run: everything zero but the two constants.
    EXPECT_EQ(l[0], "state X1 0");
    // The tolerances are tight enough to tell this 12-digit Pi, and the 180 / Pi made from it,
    // from the values at full double precision.
    EXPECT_NEAR(numberAfter(l[27], "state Pi "), 3.14159265359, 1e-15);
    EXPECT_NEAR(numberAfter(l[28], "state degPerRad "), 57.29577951307855, 1e-13);
}

TEST(BatchCalculator, StateShowsTheRoots)
{
    CalculatorScript calc({"--do", "1,2", "--state"});
    // Up to a common factor the delay solves 300 tau^2 - 732.05 tau - 3839.75 = 0. Its roots are
    // 5, the delay used, and -2.55983.
    EXPECT_NEAR(calc.state().root2.value(), -2.55983, 1e-5);
    EXPECT_TRUE(calc.lines().contains("state Y2 0"));
    const QStringList roots = linesStartingWith(calc.lines(), "state root2 ");
    ASSERT_EQ(roots.size(), 1);
    EXPECT_NEAR(numberAfter(roots[0], "state root2 "), -2.55983, 1e-5);
}

} // namespace
} // namespace ondix::batch::test
