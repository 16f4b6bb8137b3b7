#pragma once

#include "drawingsurface.h"
#include "experimentstate.h"

#include <cstdint>
#include <vector>

namespace ondix {

// Pixel sizes of the two surfaces of the main window; the report panel is 1.1
// times as wide as its 365-pixel frame, reaching under the scroll bar.
inline constexpr int canvasWidth = 779, canvasHeight = 342;
inline constexpr int reportWidth = 402, reportHeight = 16383;

// The grid with its numbers and the X axis; sets the canvas scale.
void DrawGrid(DrawingSurface& Picture1);

// The frame's green sine curve as drawn before. Its pixels depend only on a
// few inputs (the source's start, the marker step, the frequency, the canvas's
// scale and size), so a frame with the same inputs sets the remembered pixels
// again and computes only the points of periods not drawn before. Whoever
// draws frame after frame on a canvas keeps one beside it; a cache may serve
// several canvases, since it checks the inputs at every frame.
class SineCurveCache
{
public:
    // Draws the curve for the periods before st.k.
    void draw(const ExperimentState& st, DrawingSurface& Picture1);

private:
    void setRemembered(DrawingSurface& Picture1, std::size_t blocks) const;
    void computeBlock(const ExperimentState& st, DrawingSurface& Picture1, std::int32_t block);

    std::vector<double> key_;
    std::vector<std::uint32_t> pixels_;  // image offsets, no two consecutive alike
    std::vector<std::size_t> blockEnds_; // pixels_.size() after each period's points
};

// One animation frame drawn from the state; writes only RwPrev and markerStep.
// Throws Failure on any failing operation (scale 0 above all).
void DrawFrame(ExperimentState& s, DrawingSurface& Picture1, SineCurveCache& sineCurve);
// The same for a frame drawn on its own, its sine curve computed afresh.
void DrawFrame(ExperimentState& s, DrawingSurface& Picture1);

// The report panel as the window's Load leaves it: scale (0, 600)-(10, 0).
void SetUpReportPanel(DrawingSurface& picMain);

// The Click of Command5: clears both surfaces and draws the grid again.
void ClearDrawings(DrawingSurface& picMain, DrawingSurface& Picture1);

// The file name of the saved picture: "Ondix" + text21 + ".bmp".
QString pictureFileName(const QString& text21);

// The Click of Command6 without its message: saves the canvas under
// pictureFileName(text21) in the current directory; false on any failure (the
// caller then shows the saving message), a text21 with a directory separator
// ('/' or '\') among them.
bool SavePicture(const DrawingSurface& Picture1, const QString& text21);

} // namespace ondix
