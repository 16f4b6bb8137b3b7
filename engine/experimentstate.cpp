#include "engine/experimentstate.h"

namespace ondix {

void ExperimentState::setConstants()
{
    // The 12-digit literal, not the full-precision pi: every angle of the
    // program is built from it.
    Pi = 3.14159265359;
    roundFactor = 1000000;
    degPerRad = 180 / Pi;
}

Real DirectionAngle(Real x, Real y, Real degPerRad)
{
    Real a = y >= 0 ? 90 : 270;
    if (x == 0) return a;
    a = atan(y / x) * degPerRad;
    if (x < 0)
        a = a + 180;
    else if (y < 0)
        a = a + 360;
    return a;
}

} // namespace ondix
