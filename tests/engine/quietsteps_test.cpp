#include "engine/quietsteps.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace ondix;

namespace {

// The first field in which two points differ, bit for bit; empty when none.
std::string firstDifference(const QuietPoint& a, const QuietPoint& b)
{
    const std::pair<const char*, double QuietPoint::*> fields[] = {
        {"t", &QuietPoint::t},   {"X1", &QuietPoint::X1}, {"Y1", &QuietPoint::Y1},
        {"X2", &QuietPoint::X2}, {"Y2", &QuietPoint::Y2}, {"Rw", &QuietPoint::Rw},
        {"dx", &QuietPoint::dx}, {"dy", &QuietPoint::dy}, {"R", &QuietPoint::R}};
    for (const auto& [name, field] : fields)
        if (std::bit_cast<std::uint64_t>(a.*field) != std::bit_cast<std::uint64_t>(b.*field))
            return name;
    return {};
}

// A leap of n steps leaves the point as n single quiet steps do, and each of
// those steps is quiet; the steps are made one by one from the same point.
// Empty when so, else what went wrong.
std::string leapMatchesSteps(const QuietMotion& m, const QuietPoint& from, std::int64_t most,
                             std::int64_t* leapt = nullptr)
{
    QuietPoint leap = from;
    const std::int64_t n = leapQuietSteps(m, leap, most);
    if (leapt) *leapt = n;
    if (n < 0 || n > most) return "count " + std::to_string(n);
    if (n == 0) return firstDifference(leap, from).empty() ? "" : "moved without a leap";
    QuietPoint stepped = from;
    for (std::int64_t j = 1; j <= n; ++j)
        if (!quietStep(m, stepped)) return "step " + std::to_string(j) + " is not quiet";
    const std::string field = firstDifference(leap, stepped);
    return field.empty() ? "" : field + " after " + std::to_string(n);
}

// A value just inside an end of the interval between two powers of two, a
// few units in the last place away from it, either sign, or an ordinary one.
double nearBinadeEnd(std::mt19937_64& rng, double ordinary)
{
    std::uniform_int_distribution<int> pick(0, 11), exponent(-3, 9), ulps(1, 40);
    const int kind = pick(rng);
    if (kind > 2) return ordinary;
    double x = std::ldexp(1.0, exponent(rng));
    for (int u = ulps(rng); u > 0; --u)
        x = kind == 0 ? std::nextafter(x, 0.0) : std::nextafter(x, 1e300);
    return kind == 2 ? -x : x;
}

// Random motions and points, the default experiment's scales among them:
// values close to powers of two, zero and -0, signals slower and faster than
// the bodies, either sign of the step, both schedules, and stretches that end
// in an arrival, so that every limit of a leap is met.
TEST(QuietLeap, GivesTheBitsOfTheSingleStepsItReplaces)
{
    std::mt19937_64 rng(20270102);
    std::uniform_real_distribution<double> position(-200, 200), speed(-30, 30), time(0, 600);
    std::uniform_int_distribution<int> die(0, 9);
    int leaps = 0, arrivalsNear = 0;
    const int cases = 4000;
    for (int c = 0; c < cases; ++c) {
        QuietMotion m;
        const double steps[] = {1e-3, 1e-2, 0.1, 2.5e-4, -1e-3, 0x1.8p-30};
        m.dt = steps[die(rng) % 6];
        m.Vs = die(rng) == 0 ? -5 : (die(rng) == 0 ? 0 : std::fabs(speed(rng)) + 1);
        m.VX1 = die(rng) == 0 ? 0 : speed(rng);
        m.VY1 = die(rng) == 0 ? 0 : speed(rng);
        m.VX2 = die(rng) == 0 ? 0 : speed(rng);
        m.VY2 = die(rng) == 0 ? -0.0 : speed(rng);
        m.Xn2 = position(rng), m.Yn2 = position(rng);
        m.Tn2 = time(rng);
        m.autoSchedule = die(rng) < 5;
        QuietPoint p{};
        p.t = nearBinadeEnd(rng, time(rng));
        p.X1 = nearBinadeEnd(rng, position(rng));
        p.Y1 = die(rng) == 0 ? 0.0 : nearBinadeEnd(rng, position(rng));
        p.X2 = nearBinadeEnd(rng, position(rng));
        p.Y2 = die(rng) == 0 ? -0.0 : nearBinadeEnd(rng, position(rng));
        if (die(rng) == 0) {
            // Head-on, where the bound on R is tight.
            p.Y1 = m.Yn2, m.VY1 = 0;
            m.VX1 = std::copysign(m.VX1, m.Xn2 - p.X1);
        }
        if (die(rng) == 0) {
            // So slow that a step moves a coordinate by a few units in the
            // last place, so that the leap ends right at a power of two.
            const double slow = std::ldexp(1.0, -std::uniform_int_distribution<int>(38, 44)(rng));
            m.VX1 *= slow, m.VY1 *= slow, m.VX2 *= slow, m.VY2 *= slow;
        }
        const double dx = p.X1 - m.Xn2, dy = p.Y1 - m.Yn2;
        const double R = std::sqrt(dx * dx + dy * dy);
        p.Rw = m.autoSchedule ? 0 : R * std::uniform_real_distribution<double>(0, 1)(rng);
        const std::int64_t most = std::uniform_int_distribution<std::int64_t>(0, 30000)(rng);

        std::int64_t n = 0;
        ASSERT_EQ(leapMatchesSteps(m, p, most, &n), "") << "case " << c;
        leaps += n > 0;
        // The single step after the leap ends the stretch: the leap went as
        // far as the arrival allowed, or nearly.
        QuietPoint after = p;
        leapQuietSteps(m, after, most);
        int quietAfter = 0;
        while (quietAfter < 2000 && quietStep(m, after))
            ++quietAfter;
        arrivalsNear += n > 0 && quietAfter < 2000;
    }
    EXPECT_GT(leaps, cases / 5);
    EXPECT_GT(arrivalsNear, cases / 50);
}

// The cases where a coordinate does not move by a constant number of units:
// a step of exactly half a unit more than a whole number (the rounding then
// goes by the parity of the coordinate), -0 plus +0, a coordinate below the
// smallest normal number, and an arrival within the stretch.
TEST(QuietLeap, LeavesToSingleStepsWhatItCannotBeSureOf)
{
    const QuietMotion base = {1e-3, 20, 6, 0, 10, 0, 0, 0, 0, true};
    const QuietPoint start = {0.75, 60, 50, 5, 0, 0, 0, 0, 0};
    struct Case
    {
        const char* what;
        QuietMotion m;
        QuietPoint p;
    };
    Case cases[] = {
        {"ordinary", base, start},
        // t in [0.5, 1) has units of 2^-53: dt is 1.5 of them.
        {"halfway t", base, start},
        {"halfway X2", base, start},
        {"-0 + +0", base, start},
        {"subnormal", base, start},
        {"arrival", base, start},
        {"manual schedule", base, start},
        {"head-on", base, start},
        {"squares that may overflow", base, start},
    };
    cases[1].m.dt = 0x1.8p-53;
    cases[2].m.dt = 0x1p-20, cases[2].m.VX2 = 0x1.8p-30; // X2 in [4, 8): units of 2^-50
    cases[3].p.Y2 = -0.0, cases[3].m.VY2 = 0;
    cases[4].p.Y1 = 1e-310, cases[4].m.VY1 = 1e-300;
    cases[5].m.Tn2 = -4; // the wavefront is already 95 m wide
    cases[6].m.autoSchedule = false, cases[6].p.Rw = 70;
    // Straight at where the wavefront left: R shrinks by the whole step.
    cases[7].p.Y1 = 0, cases[7].m.VX1 = -6, cases[7].p.t = 2.5, cases[7].m.Tn2 = 1.5;
    // The receiver turns from far along X to far along Y: R is finite at both
    // ends and in between, but the larger offsets of the two ends, squared,
    // add up to more than a double holds, so the leap cannot be sure.
    cases[8].m = {1, 1e-300, -1e150, 1e150, 0, 0, 0, 0, 1e6, true};
    cases[8].p = {1e6, 1.1e154, 6.8e153, 5, 0, 0, 0, 0, 0};
    for (const Case& c : cases) {
        std::int64_t n = 0;
        EXPECT_EQ(leapMatchesSteps(c.m, c.p, 100000, &n), "") << c.what;
        // Some leap anyway where the odd value is not the limit.
        if (std::string(c.what) == "ordinary") EXPECT_EQ(n, 249);
    }
}

} // namespace
