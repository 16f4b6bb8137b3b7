#pragma once

#include <cmath>
#include <limits>

// The classical Doppler problem in the plane, solved exactly for constant
// velocities: a wavefront leaves the point E at the time te and spreads at the
// signal speed Vs; the receiver moves as r(t) = P + V t. The front meets the
// receiver when |r(t) - E| = Vs (t - te), a quadratic in u = t - te.
namespace ondixtest::exact {

struct Vec
{
    double x, y;
};

// The first time t >= te at which the front emitted at (te, E) reaches the
// receiver; NaN when it never does (a receiver outrunning the signal).
inline double arrival(Vec P, Vec V, double Vs, double te, Vec E)
{
    const Vec D{P.x + V.x * te - E.x, P.y + V.y * te - E.y};
    // (|V|^2 - Vs^2) u^2 + 2 (D.V) u + |D|^2 = 0
    const long double a = (long double)V.x * V.x + (long double)V.y * V.y - (long double)Vs * Vs;
    const long double b = 2 * ((long double)D.x * V.x + (long double)D.y * V.y);
    const long double c = (long double)D.x * D.x + (long double)D.y * D.y;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (c == 0) return te;
    if (a == 0) return b < 0 ? te + double(-c / b) : nan;
    const long double disc = b * b - 4 * a * c;
    if (disc < 0) return nan;
    const long double root = std::sqrt(disc);
    // The roots in a form that loses no digits: q = -(b + sign(b) root) / 2.
    const long double q = -(b + (b < 0 ? -root : root)) / 2;
    long double u1 = q / a, u2 = c / q;
    if (u1 > u2) std::swap(u1, u2);
    if (u1 >= 0) return te + double(u1);
    if (u2 >= 0) return te + double(u2);
    return nan;
}

} // namespace ondixtest::exact
