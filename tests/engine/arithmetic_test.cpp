/*
 * Fixes the numeric rules of the engine: a Real operation throws Failure when its result is not
 * finite, the checked int32 helpers throw on overflow, and a PeriodTable throws on an index
 * outside 0 to 100. DirectionAngle is tested on top of these rules and takes its degrees per
 * radian from an ExperimentState, so setConstants() has to run first.
 */
#include "engine/experimentstate.h"

#include <gtest/gtest.h>
#include <limits>

using namespace ondix;

namespace {

TEST(CheckedArithmetic, FailsAtTheOperationThatGoesWrong)
{
    // The largest double is about 1.8e308, so doubling huge already overflows, while tiny * tiny,
    // 1e-616, rounds to zero.
    const Real zero = 0, one = 1, huge = 1e308, tiny = 1e-308;
    EXPECT_THROW(one / zero, Failure);
    EXPECT_THROW(zero / zero, Failure);
    EXPECT_THROW(one / Real(-0.0), Failure);
    EXPECT_THROW(huge * 10, Failure);
    EXPECT_THROW(huge + huge, Failure);
    EXPECT_THROW(-huge - huge, Failure);
    EXPECT_THROW(huge / tiny, Failure);
    EXPECT_THROW(sqrt(Real(-1)), Failure);
    // Underflow is no failure.
    EXPECT_EQ((tiny * tiny).value(), 0.0);
    EXPECT_EQ((tiny / huge).value(), 0.0);
    // Negative zero is not less than zero, so it must not be rejected as a negative argument.
    EXPECT_EQ(sqrt(Real(-0.0)).value(), 0.0);
}

TEST(CheckedArithmetic, IntegersFailOnOverflow)
{
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    EXPECT_THROW(checkedAdd(max, 1), Failure);
    EXPECT_THROW(checkedSub(std::numeric_limits<std::int32_t>::min(), 1), Failure);
    // The product is 2^32, whose low 32 bits are all zero, so a wrapped result would look like a
    // plain 0.
    EXPECT_THROW(checkedMul(65536, 65536), Failure);
    EXPECT_EQ(checkedAdd(max - 1, 1), max);
}

TEST(PeriodTables, IndexOutsideZeroToHundredFails)
{
    PeriodTable table;
    table(0) = 1;
    table(100) = 2;
    EXPECT_EQ(table(0).value(), 1);
    EXPECT_EQ(table(100).value(), 2);
    for (std::int32_t i : {-1, 101, std::numeric_limits<std::int32_t>::min(),
                           std::numeric_limits<std::int32_t>::max()})
        EXPECT_THROW(table(i), Failure) << i;
}

TEST(DirectionAngle, QuadrantsAndAxes)
{
    ExperimentState s;
    s.setConstants();
    // Angles run from 0 up to 360 degrees, so (1, -1) gives 315, not -45. With x = 0 there is no
    // quotient to take: y below zero gives 270, anything else, the origin included, 90.
    struct Case
    {
        double x, y, angle;
    };
    // Near values: degPerRad comes from the 12-digit Pi.
    const Case cases[] = {
        {0, 0, 90},    {0, -1, 270}, {1, 0, 0},        {-1, 0, 180}, {-1, 1, 135},
        {-1, -1, 225}, {1, -1, 315}, {-0.0, -0.0, 90}, {0, 5, 90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DirectionAngle(c.x, c.y, s.degPerRad).value(), c.angle, 1e-9)
            << c.x << ", " << c.y;
    const double diagonal = DirectionAngle(1, 1, s.degPerRad).value();
    // The shortened Pi is slightly too large, which makes degPerRad too small and the result about
    // 3e-12 short of 45.
    EXPECT_NEAR(diagonal, 44.999999999997, 1e-11);
    EXPECT_NE(diagonal, 45.0);
}

TEST(DirectionAngle, QuotientOverflowIsAFailureThoughArctanWouldBeFinite)
{
    ExperimentState s;
    s.setConstants();
    // y / x is 1e600, which fails before the arctangent could turn it into 90 degrees.
    EXPECT_THROW(DirectionAngle(1e-300, 1e300, s.degPerRad), Failure);
}

TEST(ExperimentState, ConstantsAndZeroState)
{
    ExperimentState s;
    EXPECT_EQ(s.k, 0);
    EXPECT_EQ(s.scale.value(), 0);
    EXPECT_EQ(s.Tn2(57).value(), 0);
    s.setConstants();
    EXPECT_EQ(s.Pi.value(), 3.14159265359);
    EXPECT_EQ(s.degPerRad.value(), 180 / 3.14159265359);
    EXPECT_NEAR(s.degPerRad.value(), 57.29577951307855, 1e-13);
    EXPECT_EQ(s.roundFactor.value(), 1000000);
}

} // namespace
