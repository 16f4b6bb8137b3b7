#pragma once

#include "drawing/reportpanel.h"
#include "drawing/scene.h"
#include "engine/records.h"
#include "tests/support/guiapp.h"
#include "tests/support/scriptedhost.h"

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
    void printOnReport(const ReportPart& part, const QString& text) override
    {
        ScriptedHost::printOnReport(part, text);
        printReportPart(panel_, part, text);
    }

private:
    DrawingSurface& canvas_;
    DrawingSurface& panel_;
};

// Every double of the state, constants and tables included, is finite.
inline bool allFinite(const ExperimentState& s)
{
    for (auto fields : {stateFields(), stateConstants()})
        for (const StateField& f : fields)
            if (f.isReal() && !std::isfinite(f.real(s).value())) return false;
    for (const TableColumn& c : tableColumns())
        for (int i = 0; i < PeriodTable::size; ++i)
            if (!std::isfinite((s.*c.table)(i).value())) return false;
    return true;
}

} // namespace ondixtest
