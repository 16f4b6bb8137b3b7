/*
 * Sets the experiment's constants and turns a vector into its angle in degrees.
 */
#include "engine/experimentstate.h"

namespace ondix {

void ExperimentState::setConstants()
{
    Pi = programPi;
    roundFactor = 1000000;
    degPerRad = 180 / Pi;
}

Real DirectionAngle(Real x, Real y, Real degPerRad)
{
    Real a = y >= 0 ? 90 : 270;
    if (x == 0) return a;
    a = atan(y / x) * degPerRad;
    // atan gives only -90..90: (-1, 1) yields -45, and adding 180 makes 135.
    if (x < 0)
        a = a + 180;
    else if (y < 0)
        a = a + 360;
    return a;
}

} // namespace ondix
