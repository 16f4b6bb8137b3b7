#pragma once

#include "engine/failure.h"

#include <cmath>
#include <compare>
#include <cstdint>

namespace ondix {

// A double whose every arithmetic operation checks its own result, so that a
// formula can be written as it reads (X1 = VX1 * dt + X1) and still
// fail at the very operation that divides by zero, overflows to infinity or is
// invalid. Operands are always finite (nothing non-finite is ever stored), so a
// non-finite result means overflow or an invalid operation. Underflow to a
// subnormal or to zero is no failure.
class Real
{
public:
    constexpr Real() = default;
    constexpr Real(double v) : v_(v) {}

    constexpr double value() const { return v_; }

    friend Real operator+(Real a, Real b) { return checked(a.v_ + b.v_); }
    friend Real operator-(Real a, Real b) { return checked(a.v_ - b.v_); }
    friend Real operator*(Real a, Real b) { return checked(a.v_ * b.v_); }
    friend Real operator/(Real a, Real b)
    {
        if (b.v_ == 0.0) fail(); // x / 0 and 0 / 0 alike
        return checked(a.v_ / b.v_);
    }
    friend constexpr Real operator-(Real a) { return Real(-a.v_); }

    friend constexpr bool operator==(Real a, Real b) { return a.v_ == b.v_; }
    friend constexpr std::partial_ordering operator<=>(Real a, Real b) { return a.v_ <=> b.v_; }

    static Real checked(double r)
    {
        if (!std::isfinite(r)) [[unlikely]]
            fail();
        return Real(r);
    }

private:
    double v_ = 0.0;
};

inline Real sqrt(Real x)
{
    if (x.value() < 0.0) fail();
    return Real(std::sqrt(x.value()));
}
inline Real sin(Real x)
{
    return Real::checked(std::sin(x.value()));
}
inline Real cos(Real x)
{
    return Real::checked(std::cos(x.value()));
}
inline Real atan(Real x)
{
    return Real::checked(std::atan(x.value()));
}
// Drops the fraction, toward zero.
inline Real trunc(Real x)
{
    return Real(std::trunc(x.value()));
}

// 32-bit signed integer arithmetic that fails on overflow.
inline std::int32_t checkedAdd(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_add_overflow(a, b, &r)) [[unlikely]]
        fail();
    return r;
}
inline std::int32_t checkedSub(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_sub_overflow(a, b, &r)) [[unlikely]]
        fail();
    return r;
}
inline std::int32_t checkedMul(std::int32_t a, std::int32_t b)
{
    std::int32_t r;
    if (__builtin_mul_overflow(a, b, &r)) [[unlikely]]
        fail();
    return r;
}

} // namespace ondix
