#pragma once

#include "drawing/drawingsurface.h"
#include "drawing/framelayers.h"
#include "drawing/sinecurve.h"
#include "engine/experimentstate.h"

namespace ondix {

// Pixel sizes of the two surfaces of the main window; the report panel is 1.1
// times as wide as its 365-pixel frame, reaching under the scroll bar.
inline constexpr int canvasWidth = 779, canvasHeight = 342;
inline constexpr int reportWidth = 402, reportHeight = 16383;

// The grid with its numbers and the X axis; sets the canvas scale.
void DrawGrid(DrawingSurface& Picture1);

// One animation frame drawn from the state; writes only RwPrev and markerStep.
// Throws Failure on any failing operation (scale 0 above all), the canvas then
// holding what the frame drew before it. A frame is drawn over the previous
// one and never clears it, so the last circle of every wavefront stays.
//
// As the window draws frame after frame: the layers remember what does not
// move, and the frame draws only what does (framelayers.h). The canvas is the
// same, pixel for pixel, as with the frame drawn whole.
void DrawFrame(ExperimentState& s, DrawingSurface& Picture1, FrameLayers& layers);
// The frame drawn whole, every part in its order, the sine curve from the cache.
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
