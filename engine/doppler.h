#pragma once

#include "engine/real.h"

namespace ondix {

// The frequency received from a source of frequency v0 by the Doppler
// formula, for a receiver of speed V1 and a source of speed V2 whose velocities
// make the angles Qn1 and Qn2 (degrees) with the line from the source to the
// receiver; Vs is the speed of the signal. Each bracket is the cosine times
// the speed, divided by Vs, subtracted from 1.
inline Real dopplerFrequency(Real Qn1, Real V1, Real Qn2, Real V2, Real Vs, Real v0, Real degPerRad)
{
    const Real c1 = cos(Qn1 / degPerRad);
    const Real c2 = cos(Qn2 / degPerRad);
    return ((1 - c1 * V1 / Vs) * v0) / (1 - c2 * V2 / Vs);
}

} // namespace ondix
