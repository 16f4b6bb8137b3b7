#pragma once

#include "engine/real.h"

#include <array>
#include <cstdint>

namespace ondix {

// One table of doubles indexed by conditional period, 0..100. Any other index
// is a run-time failure, never undefined behaviour.
class PeriodTable
{
public:
    static constexpr int size = 101;

    Real& operator()(std::int32_t i)
    {
        if (static_cast<std::uint32_t>(i) >= size) [[unlikely]]
            fail();
        return v_[static_cast<std::size_t>(i)];
    }
    Real operator()(std::int32_t i) const { return const_cast<PeriodTable&>(*this)(i); }

    void fill(Real x) { v_.fill(x); }

private:
    std::array<Real, size> v_{};
};

// The eighteen per-period tables, named as in the report.
struct PeriodTables
{
    PeriodTable Tn1, Tk1, Tn2;
    PeriodTable Xn1, Yn1, Xk1, Yk1;
    PeriodTable Xn2, Yn2, Xk2, Yk2;
    PeriodTable Q, Qn1, Qn2;
    PeriodTable dT, v1n, v1k, v1;
};

// The choice of formula, read from the option buttons whenever it is needed.
enum class FormulaMode { ShockWave, Retarded, Lorentz };

// The one record of an experiment. Index 1 is the receiver, index 2 the source.
// Every field is zero until the window loads and sets the three constants.
struct ExperimentState : PeriodTables
{
    // Positions, velocities and speeds.
    Real X1, Y1, X2, Y2;
    Real VX1, VY1, VX2, VY2;
    Real V1, V2;

    // Inputs and derived quantities.
    Real dt, scale, Vs, v0;
    std::int32_t NC0 = 0;
    Real R0, Tc, Nv0, QV1, QV2;
    std::int16_t sgnVX1 = 0, sgnVX2 = 0, sgnVY2 = 0;

    // Model variables.
    Real t, tPrev, tGap;
    Real dx, dy, R, Rw, RwPrev;
    std::int32_t k = 0;
    std::int32_t stepCount = 0;
    std::int32_t arrived = 0;
    std::int32_t stopRequested = 0;
    std::int32_t answer = 0;
    Real markerStep; // written and read only by the frame drawing
    // The last period whose close has been recorded; 0 after setup. Periods up
    // to lastClosed - 1 have their reception ended and can be reported.
    std::int32_t lastClosed = 0;

    // Runs of the stepping loop on the call stack now: a press during a run
    // nests a run inside the event pump. Not part of the experiment.
    std::int32_t runDepth = 0;
    // The run ends at the next close, without a question, as after a No
    // (RunToNextClose). Not part of the experiment.
    bool stopAtNextClose = false;

    // Constants, set when the main window loads.
    Real Pi, degPerRad, roundFactor;

    // The Load of the main window: the three constants.
    void setConstants();
};

// The program's pi, the 12-digit literal and not the full-precision value:
// every angle of the experiment and of the calculator is built from it.
inline constexpr double programPi = 3.14159265359;

// The angle in degrees, in [0, 360), of the vector (x, y) to the X axis.
Real DirectionAngle(Real x, Real y, Real degPerRad);

} // namespace ondix
