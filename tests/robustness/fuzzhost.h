#pragma once

#include "guiapp.h"
#include "scene.h"
#include "scriptedhost.h"

#include <cmath>

namespace ondixtest {

// The scripted host with the real frame drawing on a canvas and the real
// printing on a report panel.
class DrawingHost : public ScriptedHost
{
public:
    DrawingHost(ExperimentState& state, DrawingSurface& canvas, DrawingSurface& panel)
        : ScriptedHost(state), canvas_(canvas), panel_(panel)
    {
    }

    void DrawFrame() override
    {
        ++frames;
        if (onFrame) onFrame();
        ondix::DrawFrame(s, canvas_);
    }
    void printOnReport(double x, double y, const QString& text) override
    {
        ScriptedHost::printOnReport(x, y, text);
        panel_.CurrentX = x;
        panel_.CurrentY = y;
        panel_.PrintText(text);
    }

private:
    DrawingSurface& canvas_;
    DrawingSurface& panel_;
};

// Every double of the state, tables included, is finite.
inline bool allFinite(const ExperimentState& s)
{
    const Real fields[] = {
        s.X1,  s.Y1,  s.X2,     s.Y2,         s.VX1,   s.VY1,       s.VX2,        s.VY2,
        s.V1,  s.V2,  s.dt,     s.scale,      s.Vs,    s.v0,        s.R0,         s.Tc,
        s.Nv0, s.QV1, s.QV2,    s.t,          s.tPrev, s.tGap,      s.dx,         s.dy,
        s.R,   s.Rw,  s.RwPrev, s.markerStep, s.Pi,    s.degPerRad, s.roundFactor};
    for (Real r : fields)
        if (!std::isfinite(r.value())) return false;
    const PeriodTable* tables[] = {&s.Tn1, &s.Tk1, &s.Tn2, &s.Xn1, &s.Yn1, &s.Xk1,
                                   &s.Yk1, &s.Xn2, &s.Yn2, &s.Xk2, &s.Yk2, &s.Q,
                                   &s.Qn1, &s.Qn2, &s.dT,  &s.v1n, &s.v1k, &s.v1};
    for (const PeriodTable* t : tables)
        for (int i = 0; i < PeriodTable::size; ++i)
            if (!std::isfinite((*t)(i).value())) return false;
    return true;
}

} // namespace ondixtest
