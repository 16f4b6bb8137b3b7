#include "engine/quietsteps.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

namespace ondix {

namespace {

constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();

// Fewer steps than this are left to quietStep.
constexpr std::int64_t shortestLeap = 16;

// A relative margin far wider than the rounding of the few operations each
// bound stands for (some 1e-15), so that the bounds hold for the computed
// values too.
constexpr double margin = 0x1p-38;

// A coordinate moved by the same constant at every step, x <- fl(x + c).
class Drift
{
public:
    // How it moves from x: steps() of them are known (unlimited when it stays
    // put, 0 when none can be known).
    Drift(double x, double c) : x_(x)
    {
        if (c == 0) {
            // x + 0 is x again, but for -0 + +0, which is +0.
            const bool minusZero = x == 0 && std::signbit(x);
            if (!minusZero || std::signbit(c)) steps_ = unlimited;
            return;
        }
        if (x == 0) return;
        // Below the smallest normal number, and at a c that leaves the
        // interval at once, the steps go one by one.
        const double a = std::fabs(x);
        if (!(a >= DBL_MIN) || !(std::fabs(c) < a) || !std::isfinite(a)) return;
        int e = 0;
        std::frexp(a, &e); // a = f * 2^e, 0.5 <= f < 1
        unit_ = std::ldexp(1.0, e - 53);
        sign_ = std::copysign(1.0, x);
        // In units: x is the integer A in [2^52, 2^53), and c, toward x's
        // direction, is q. Every step adds round(q) while the sum stays in
        // the interval, unless q lies halfway between integers, when the
        // rounding goes by the parity of A.
        start_ = std::int64_t(a / unit_);
        const double q = c * sign_ / unit_;
        const double whole = std::nearbyint(q);
        if (std::fabs(q - whole) == 0.5) return;
        units_ = std::int64_t(whole);
        if (units_ == 0) {
            steps_ = unlimited;
        } else if (units_ > 0) {
            steps_ = (top - start_) / units_;
        } else {
            steps_ = start_ > bottom ? (start_ - bottom) / -units_ : 0;
        }
    }

    std::int64_t steps() const { return steps_; }
    // x after j of the known steps, and what one step adds to it.
    double after(std::int64_t j) const
    {
        if (units_ == 0) return x_;
        return sign_ * (double(start_ + j * units_) * unit_);
    }
    double step() const { return sign_ * (double(units_) * unit_); }

private:
    // The sum x + c before its rounding lies in the interval when the rounded
    // result does, with half a unit to spare at either end.
    static constexpr std::int64_t bottom = (std::int64_t(1) << 52) + 1;
    static constexpr std::int64_t top = (std::int64_t(1) << 53) - 1;

    double x_, unit_ = 0, sign_ = 1;
    std::int64_t start_ = 0, units_ = 0, steps_ = 0;
};

// The largest j >= 0 for which a + j * b < 0, at most `cap`; -1 when a >= 0.
std::int64_t belowZeroUntil(double a, double b, std::int64_t cap)
{
    if (!(a < 0)) return -1;
    if (!(b > 0)) return cap;
    const double j = std::floor(-a / b * (1 - margin)) - 1;
    if (!(j < double(cap))) return cap;
    return std::max<std::int64_t>(std::int64_t(j), 0);
}

} // namespace

std::int64_t leapQuietSteps(const QuietMotion& m, QuietPoint& p, std::int64_t most)
{
    if (most < shortestLeap) return 0;
    const Drift t(p.t, m.dt);
    const Drift X1(p.X1, m.VX1 * m.dt), Y1(p.Y1, m.VY1 * m.dt);
    const Drift X2(p.X2, m.VX2 * m.dt), Y2(p.Y2, m.VY2 * m.dt);
    std::int64_t n = std::min({most, t.steps(), X1.steps(), Y1.steps(), X2.steps(), Y2.steps()});
    const Drift Rw(m.autoSchedule ? 0 : p.Rw, m.Vs * m.dt);
    if (!m.autoSchedule) n = std::min(n, Rw.steps());
    if (n < shortestLeap) return 0;

    // Where the receiver stands now, and how far it goes a step: the distance
    // R0 at most shrinks by L a step. Both are lowered and raised by the margin.
    const double dx0 = p.X1 - m.Xn2, dy0 = p.Y1 - m.Yn2;
    const double R0 = std::sqrt(dx0 * dx0 + dy0 * dy0) * (1 - 4 * margin);
    const double L = std::hypot(X1.step(), Y1.step()) * (1 + 4 * margin);
    // Far enough from the wavefront's origin for the rounding of R to stay
    // relative: the bound on R stays above this all the way.
    constexpr double nearest = 1e-100;
    if (!std::isfinite(R0) || !std::isfinite(L)) return 0;
    n = std::min(n, belowZeroUntil(nearest - R0, L, n));

    // No arrival while the bound on Rw stays below the bound on R, R0 - j L:
    // Rw is at most (1 + margin) Vs (t - Tn2) past Tn2 and 0 before (Auto),
    // or linear in j (otherwise). Both ways the difference is convex in j,
    // below zero from j = 0 to the largest j found.
    double rw0, rwStep;
    if (m.autoSchedule) {
        const double vs = std::max(m.Vs, 0.0) * (1 + 4 * margin);
        rw0 = vs * std::max(p.t - m.Tn2, 0.0);
        // From Tn2 on, Rw grows by vs dT a step; before it, it is 0, which
        // only lowers the bound.
        rwStep = vs * std::fabs(t.step());
        const double t0 = p.t - m.Tn2;
        // The line through vs (t0 + j dT) bounds the bound from above.
        if (t0 < 0 && t.step() > 0) rw0 = 0;
        if (t0 < 0 && t.step() <= 0) rwStep = 0;
    } else {
        rw0 = p.Rw + 4 * margin * std::fabs(p.Rw);
        rwStep = Rw.step() + 4 * margin * std::fabs(Rw.step());
    }
    n = std::min(n, belowZeroUntil(rw0 - R0 + nearest, rwStep + L, n));
    if (n < shortestLeap) return 0;

    QuietPoint q;
    q.t = t.after(n);
    q.X1 = X1.after(n), q.Y1 = Y1.after(n);
    q.X2 = X2.after(n), q.Y2 = Y2.after(n);
    q.dx = q.X1 - m.Xn2, q.dy = q.Y1 - m.Yn2;
    q.R = std::sqrt(q.dx * q.dx + q.dy * q.dy);
    if (m.autoSchedule)
        q.Rw = q.t > m.Tn2 ? m.Vs * (q.t - m.Tn2) : 0;
    else
        q.Rw = Rw.after(n);
    // Every value in between lies between those at the two ends: finite when
    // the larger of each end's squares adds up finitely.
    const double mx = std::max(std::fabs(dx0), std::fabs(q.dx));
    const double my = std::max(std::fabs(dy0), std::fabs(q.dy));
    const double rwNow = m.autoSchedule ? m.Vs * (p.t - m.Tn2) : 0;
    if (!allFinite(q.t, q.X2, q.Y2, std::sqrt(mx * mx + my * my), q.Rw + rwNow) || q.Rw > q.R)
        return 0;
    p = q;
    return n;
}

} // namespace ondix
