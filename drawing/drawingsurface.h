#pragma once

#include "engine/real.h"
#include "engine/safefile.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QRect;

namespace ondix {

class GlyphCache;

// A drawing surface with a retained image, a user coordinate scale and a print
// position. Everything is drawn into the image; a view repaints from it. A
// coordinate that is not finite, or whose pixel position does not fit a 32-bit
// integer, is a run-time failure (ondix::Failure) of the caller.
//
// Style: 1-pixel aliased lines and outlines, circles never filled, text as
// glyphs only, and every colour replaces the pixels it covers, so drawing the
// same thing twice leaves the image as it was.
class DrawingSurface
{
public:
    // Whether the surface keeps its pixels, or only what was drawn on it, in
    // order, so that any part is drawn when it is asked for (by draw() or
    // image()): a surface far larger than what is seen of it at a time, whose
    // drawings are few, then holds no image. Either way it shows the same
    // pixels and fails at the same operations.
    enum class Retention { Pixels, Drawings };

    DrawingSurface(int width, int height, Retention retention = Retention::Pixels);
    DrawingSurface(const DrawingSurface& other);
    DrawingSurface& operator=(const DrawingSurface& other);
    ~DrawingSurface();

    int width() const;
    int height() const;
    // New pixel size; what was drawn stays at its pixels, new area is background.
    void resize(int width, int height);

    void SetScale(Real x1, Real y1, Real x2, Real y2);
    Real ScaleLeft, ScaleTop, ScaleWidth, ScaleHeight;

    void DrawLine(Real x1, Real y1, Real x2, Real y2, QRgb colour);
    // The radius is in horizontal user units (a negative one, as under a
    // negative scale, by its size); a radius of 0 draws nothing.
    void DrawCircle(Real x, Real y, Real radius, QRgb colour);
    void DrawPoint(Real x, Real y, QRgb colour);

    Real CurrentX, CurrentY;
    void PrintText(const QString& text);
    void PrintNumber(std::int32_t n);

    void Clear();
    // Writes the image as BMP at the path through saveFile, replacing a file
    // of that name; on any failure an existing file is left untouched.
    SaveResult SaveBitmap(const QString& path) const;

    // The whole image; a surface that keeps its drawings draws it anew.
    QImage image() const;
    // Paints the area of the image at the same place through the painter; a
    // surface that keeps its drawings draws only the rows of the area.
    void draw(QPainter& painter, const QRect& area) const;

    // Where the surface stands: any change of its pixels, scale, size or font
    // gives a new revision, and no two surfaces (copies included) share one. So
    // whoever remembers what it drew can tell whether anything has been drawn
    // since.
    struct Revision
    {
        std::uint64_t surface = 0, change = 0;
        friend bool operator==(const Revision&, const Revision&) = default;
    };
    Revision revision() const { return {id_, changes_}; }

    // Called when the image has changed; a view schedules one repaint from it.
    // It is called once when the image changes after markShown() (or after it
    // was set), not at every primitive, and always when the size changes.
    void setChangeListener(std::function<void()> listener);
    // The view has shown the image as it stands: the next change is reported.
    void markShown();
    bool hasUnshownChanges() const;

    static constexpr QRgb backgroundColour = qRgb(255, 255, 255);
    static constexpr QRgb textColour = qRgb(0, 0, 0);

    // The font of the printed text; DejaVu Sans at an explicit pixel size, with
    // antialiasing off. The default is surfaceFont(defaultFontPixels); text is laid out without
    // kerning.
    static constexpr int defaultFontPixels = 12;
    static QFont surfaceFont(int pixelSize);
    void setFont(const QFont& font);
    QFont font() const;
    // The height of a line of text in pixels (needs a GUI application).
    int lineHeight() const;

    // The pixel (column, row) of the point (x, y), with the checks and failures
    // of the drawing operations; it may lie outside the image.
    QPoint pixelOf(Real x, Real y) const;

private:
    // The frame's sine curve sets the pixels it remembers straight into the
    // image (scene.cpp), and so do the frame layers (framelayers.cpp): only on
    // a surface that keeps its pixels.
    friend class SineCurveCache;
    friend class FrameLayers;

    static std::uint64_t newId();

    std::int32_t column(Real x) const;
    std::int32_t row(Real y) const;
    double radiusPixels(Real radius) const;
    void printLine(QStringView line);
    void replaced();
    void lineBreak();
    void changed()
    {
        ++changes_;
        if (!dirty_) {
            dirty_ = true;
            if (listener_) listener_();
        }
    }

    // One drawing operation of a surface that keeps its drawings, with the
    // scale, size and font it was drawn under.
    struct Drawing
    {
        enum class Kind { Line, Circle, Point, Text } kind;
        Real a, b, c, d; // x1 y1 x2 y2; x y radius; x y; CurrentX CurrentY
        QRgb colour = 0;
        QString text;
        Real scaleLeft, scaleTop, scaleWidth, scaleHeight;
        int width = 0, height = 0;
        QFont font;
    };
    void record(Drawing::Kind kind, Real a, Real b, Real c, Real d, QRgb colour,
                const QString& text = {});
    // The size in pixels, and for a surface that keeps its pixels a blank
    // image of that size.
    void setSize(int width, int height);
    // Draws the rows [top, top + rows) of the kept drawings into band_.
    void drawBand(int top, int rows) const;

    Retention retention_;
    // The size in pixels; a surface that keeps its pixels has an image of
    // that size, one that keeps its drawings none (or, while it draws a part,
    // an image of the rows from bandTop_ on).
    int width_, height_;
    int bandTop_ = 0;
    QImage image_;
    std::vector<Drawing> drawings_;
    mutable std::unique_ptr<DrawingSurface> band_; // the last part drawn, and its glyphs
    std::function<void()> listener_;               // not copied with the surface
    bool dirty_ = false;
    std::uint64_t id_ = newId(), changes_ = 0;
    std::unique_ptr<GlyphCache> glyphs_;
};

} // namespace ondix
