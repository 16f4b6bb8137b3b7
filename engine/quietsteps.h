#pragma once

#include <cmath>
#include <cstdint>

namespace ondix {

// The steps of the stepping loop in which only time passes (no display due,
// no arrival, no failure), in plain doubles: the same operations in the same
// order as the checked step, so that they give the same bits.

// What stays the same over such steps: the step, the signal's speed, the
// bodies' velocities, and where and when the current wavefront left.
struct QuietMotion
{
    double dt, Vs, VX1, VY1, VX2, VY2, Xn2, Yn2, Tn2;
    bool autoSchedule; // Rw from the time since Tn2, else grown by Vs * dt a step
};

// What a step changes: the time, the bodies, the wavefront's radius, and the
// receiver's offset from where the wavefront left, with its length.
struct QuietPoint
{
    double t, X1, Y1, X2, Y2, Rw, dx, dy, R;
};

// Whether a checked step would have failed nowhere: t1, the source's position,
// R and Rw are the values every intermediate of a step flows into (the
// receiver's position through dx and dy into R, and in Auto mode t1 through
// Rw as well). An infinity or a NaN among them makes the sum infinite or NaN;
// a sum of finite values that overflows only sends the step the checked way.
inline bool allFinite(double t1, double X2, double Y2, double R, double Rw)
{
    const double sum = ((t1 + X2) + (Y2 + R)) + Rw;
    return sum - sum == 0;
}

// One step: true, with the point moved on, when it is quiet; false, with the
// point as it was, when the checked step must make it (a value would not be
// finite, or the wavefront arrives).
inline bool quietStep(const QuietMotion& m, QuietPoint& p)
{
    const double t1 = p.t + m.dt;
    const double X1 = m.VX1 * m.dt + p.X1, Y1 = m.VY1 * m.dt + p.Y1;
    const double X2 = m.VX2 * m.dt + p.X2, Y2 = m.VY2 * m.dt + p.Y2;
    const double dx = X1 - m.Xn2, dy = Y1 - m.Yn2;
    const double R = std::sqrt(dx * dx + dy * dy);
    double Rw;
    if (m.autoSchedule)
        Rw = t1 > m.Tn2 ? m.Vs * (t1 - m.Tn2) : 0;
    else
        Rw = m.Vs * m.dt + p.Rw;
    if (!allFinite(t1, X2, Y2, R, Rw) || Rw > R) return false;
    p = {t1, X1, Y1, X2, Y2, Rw, dx, dy, R};
    return true;
}

// Many quiet steps at once: the point as `count` quietStep calls would leave
// it, bit for bit, for a count of at most `most` for which it can be sure
// that every one of those steps is quiet; 0, with the point unchanged, when
// it cannot be sure of enough of them to be worth it. Returns the count.
//
// Each coordinate x that a step moves by a constant c (x <- fl(x + c)) moves
// by the same multiple of its unit in the last place at every step while x
// stays between two powers of two, so x after j steps is computed directly;
// R and Rw are computed from the coordinates as a step computes them. That no
// wavefront arrives in between follows from bounds: R shrinks by at most the
// receiver's step length a step, and Rw grows linearly with time.
std::int64_t leapQuietSteps(const QuietMotion& m, QuietPoint& p, std::int64_t most);

} // namespace ondix
