/*
 * Maps drawings given in scale units to pixels and keeps them in one of two ways. With
 * Retention::Pixels they go straight into image_. With Retention::Drawings each call is stored
 * with the scale, size and font in force, and drawBand replays the list into a second surface,
 * band_, for the rows that image() or draw() asks for. The same drawing methods serve both: they
 * convert through column and row, take off bandTop_ and hand pixels to raster or printLine.
 * Changes are tracked by changes_ and dirty_, with a listener to tell a view.
 */
#include "drawing/drawingsurface.h"

#include "drawing/glyphcache.h"
#include "drawing/raster.h"
#include "engine/linebreak.h"
#include "engine/numbertext.h"
#include "engine/safefile.h"

#include <QPainter>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace ondix {

namespace {

// A pixel position from its exact value: the nearest pixel, halves rounded up;
// one that is not finite or does not fit a 32-bit integer is a failure.
std::int32_t toPixel(Real position)
{
    const double p = std::floor(position.value() + 0.5);
    // The test is negated so that a NaN, which fails every comparison, also ends in fail(). The
    // cast below is undefined for a value outside the 32-bit range, so the check has to come
    // first.
    if (!(p >= double(std::numeric_limits<std::int32_t>::min()) &&
          p <= double(std::numeric_limits<std::int32_t>::max())))
        fail();
    return static_cast<std::int32_t>(p);
}

} // namespace

DrawingSurface::DrawingSurface(int width, int height, Retention retention)
    : ScaleLeft(0), ScaleTop(0), ScaleWidth(width), ScaleHeight(height), CurrentX(0), CurrentY(0),
      retention_(retention), glyphs_(std::make_unique<GlyphCache>(surfaceFont(defaultFontPixels)))
{
    setSize(width, height);
    // A new QImage holds uninitialised pixels, so it must be filled before anything reads it.
    if (retention_ == Retention::Pixels) image_.fill(backgroundColour);
}

void DrawingSurface::setSize(int width, int height)
{
    if (retention_ == Retention::Drawings) {
        // Sized as an image would be: one without rows or columns has neither.
        const bool empty = width <= 0 || height <= 0;
        width_ = empty ? 0 : width, height_ = empty ? 0 : height;
        return;
    }
    // The size is read back from the image because a QImage with a zero or negative side is null
    // and reports 0 for both: 300 by 0 becomes 0 by 0.
    image_ = QImage(width, height, QImage::Format_RGB32);
    width_ = image_.width(), height_ = image_.height();
}

// The copy gets its own glyph cache, while the image is shared until one side writes to it. The
// listener and the band are not copied.
DrawingSurface::DrawingSurface(const DrawingSurface& other)
    : ScaleLeft(other.ScaleLeft), ScaleTop(other.ScaleTop), ScaleWidth(other.ScaleWidth),
      ScaleHeight(other.ScaleHeight), CurrentX(other.CurrentX), CurrentY(other.CurrentY),
      retention_(other.retention_), width_(other.width_), height_(other.height_),
      bandTop_(other.bandTop_), image_(other.image_), drawings_(other.drawings_),
      glyphs_(std::make_unique<GlyphCache>(*other.glyphs_))
{
}

// The target keeps its own listener, which replaced() calls once all the new state is in place.
// The old band is dropped and made again at the next drawBand.
DrawingSurface& DrawingSurface::operator=(const DrawingSurface& other)
{
    if (this != &other) {
        ScaleLeft = other.ScaleLeft, ScaleTop = other.ScaleTop;
        ScaleWidth = other.ScaleWidth, ScaleHeight = other.ScaleHeight;
        CurrentX = other.CurrentX, CurrentY = other.CurrentY;
        retention_ = other.retention_;
        width_ = other.width_, height_ = other.height_, bandTop_ = other.bandTop_;
        image_ = other.image_;
        drawings_ = other.drawings_;
        band_.reset();
        glyphs_ = std::make_unique<GlyphCache>(*other.glyphs_);
        replaced();
    }
    return *this;
}

// Stores a drawing with the scale, size and font of the moment, so that a later SetScale, setFont
// or resize leaves its replay unchanged.
void DrawingSurface::record(Drawing::Kind kind, Real a, Real b, Real c, Real d, QRgb colour,
                            const QString& text)
{
    drawings_.push_back({kind, a, b, c, d, colour, text, ScaleLeft, ScaleTop, ScaleWidth,
                         ScaleHeight, width_, height_, glyphs_->font()});
    changed();
}

// Fills the band with the given rows of the surface by replaying every stored drawing, oldest
// first, so later ones cover earlier ones. The cost grows with the length of the list, whatever
// the number of rows. With top 200, a point on row 250 lands on row 50 of the band.
void DrawingSurface::drawBand(int top, int rows) const
{
    if (!band_) band_ = std::make_unique<DrawingSurface>(width_, 0);
    DrawingSurface& band = *band_;
    // The image is made anew only when its size differs; otherwise the fill below wipes the
    // previous band.
    if (band.image_.width() != width_ || band.image_.height() != rows)
        band.image_ = QImage(width_, rows, QImage::Format_RGB32);
    band.image_.fill(backgroundColour);
    band.bandTop_ = top;
    for (const Drawing& d : drawings_) {
        band.ScaleLeft = d.scaleLeft, band.ScaleTop = d.scaleTop;
        band.ScaleWidth = d.scaleWidth, band.ScaleHeight = d.scaleHeight;
        // The pixels the drawing had, in the size of then, cut to the size of now.
        band.width_ = d.width, band.height_ = d.height;
        // Returns at once while the font stays the same, so a run of drawings in one font shares a
        // glyph cache.
        band.setFont(d.font);
        try {
            switch (d.kind) {
            case Drawing::Kind::Line:
                band.DrawLine(d.a, d.b, d.c, d.d, d.colour);
                break;
            case Drawing::Kind::Circle:
                band.DrawCircle(d.a, d.b, d.c, d.colour);
                break;
            case Drawing::Kind::Point:
                band.DrawPoint(d.a, d.b, d.colour);
                break;
            case Drawing::Kind::Text:
                band.CurrentX = d.a, band.CurrentY = d.b;
                band.PrintText(d.text);
                break;
            }
        } catch (const Failure&) {
            // It failed as it was drawn, after what it had drawn by then.
        }
    }
}

DrawingSurface::~DrawingSurface() = default;

// Ids start at 1, and the atomic increment keeps two threads from getting the same one.
std::uint64_t DrawingSurface::newId()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

int DrawingSurface::width() const
{
    return width_;
}

int DrawingSurface::height() const
{
    return height_;
}

// Keeps the old pixels at the top left, unscaled, cutting what no longer fits and filling new
// space with the background. Stored drawings need no such copy, since each carries its own size.
void DrawingSurface::resize(int width, int height)
{
    const QImage before = image_;
    setSize(width, height);
    if (retention_ == Retention::Pixels) {
        image_.fill(backgroundColour);
        if (!image_.isNull() && !before.isNull()) {
            QPainter painter(&image_);
            painter.drawImage(0, 0, before);
        }
    }
    replaced();
}

void DrawingSurface::replaced()
{
    // The size may have changed too, which a view must follow even while it
    // still has a repaint pending.
    ++changes_;
    // Set before the listener runs, so that a listener asking hasUnshownChanges() gets true.
    dirty_ = true;
    if (listener_) listener_();
}

// Affects later drawings only. The corners may run backwards: SetScale(0, 10, 20, 0) gives a
// ScaleHeight of -10, so y grows upwards, and on a height of 200 y = 2.5 falls on row 150.
void DrawingSurface::SetScale(Real x1, Real y1, Real x2, Real y2)
{
    ScaleLeft = x1;
    ScaleTop = y1;
    ScaleWidth = x2 - x1;
    ScaleHeight = y2 - y1;
    ++changes_;
}

// With ScaleLeft -10, ScaleWidth 20 and 400 pixels, x = 2.5 gives 12.5 / 20 * 400 = column 250.
std::int32_t DrawingSurface::column(Real x) const
{
    return toPixel((x - ScaleLeft) / ScaleWidth * Real(width_));
}

// Counts from the top of the whole surface, even in a band; the drawing methods subtract bandTop_
// themselves.
std::int32_t DrawingSurface::row(Real y) const
{
    return toPixel((y - ScaleTop) / ScaleHeight * Real(height_));
}

QPoint DrawingSurface::pixelOf(Real x, Real y) const
{
    const std::int32_t c = column(x);
    return QPoint(c, row(y));
}

// Uses the horizontal scale alone, so a circle stays round when the two axes differ. The absolute
// value allows for a negative radius or ScaleWidth.
double DrawingSurface::radiusPixels(Real radius) const
{
    const double r = std::fabs((radius / ScaleWidth * Real(width_)).value());
    if (!(r <= double(std::numeric_limits<std::int32_t>::max()))) fail();
    return r;
}

void DrawingSurface::DrawLine(Real x1, Real y1, Real x2, Real y2, QRgb colour)
{
    // Recorded before the conversion, so a line that fails here is stored too and fails in the
    // same way when replayed.
    if (retention_ == Retention::Drawings) record(Drawing::Kind::Line, x1, y1, x2, y2, colour);
    const std::int32_t c1 = column(x1), r1 = row(y1);
    const std::int32_t c2 = column(x2), r2 = row(y2);
    // The rows are widened to 64 bits first, because a row near the 32-bit limit less bandTop_
    // could overflow.
    raster::line(image_, c1, std::int64_t(r1) - bandTop_, c2, std::int64_t(r2) - bandTop_, colour);
    changed();
}

void DrawingSurface::DrawCircle(Real x, Real y, Real radius, QRgb colour)
{
    if (retention_ == Retention::Drawings) record(Drawing::Kind::Circle, x, y, radius, 0, colour);
    const std::int32_t c = column(x), r = row(y);
    const double pixels = radiusPixels(radius);
    // Tested after the conversions, so a centre that fits no pixel still fails for a zero radius.
    if (radius == 0) return;
    raster::circle(image_, c, std::int64_t(r) - bandTop_, pixels, colour);
    changed();
}

void DrawingSurface::DrawPoint(Real x, Real y, QRgb colour)
{
    if (retention_ == Retention::Drawings) record(Drawing::Kind::Point, x, y, 0, 0, colour);
    const std::int32_t c = column(x), r = row(y);
    raster::point(image_, c, std::int64_t(r) - bandTop_, colour);
    changed();
}

// Draws one line from the current point without moving it; lineBreak does that. The position is
// converted before the test for an empty line, so one out of range fails even with nothing to
// print.
void DrawingSurface::printLine(QStringView line)
{
    const std::int32_t left = column(CurrentX);
    const std::int64_t top = std::int64_t(row(CurrentY)) - bandTop_;
    if (line.isEmpty() || image_.isNull()) return;
    const std::int64_t width = image_.width(), height = image_.height();
    // A line wholly outside the image, by more than any glyph can reach beyond
    // its box, is skipped before its characters are looked up.
    const std::int64_t reach = glyphs_->reach();
    if (left - reach >= width || top - reach >= height || top + glyphs_->lineHeight() + reach < 0 ||
        left + std::int64_t(line.size()) * glyphs_->maxAdvance() + reach < 0)
        return;

    bool drawn = false;
    std::int64_t pen = left;
    // Stops once no further glyph can reach back into the image. The step is the character's
    // length, as one character may take more than one QChar.
    for (qsizetype i = 0; i < line.size() && pen - reach < width;
         i += GlyphCache::characterLength(line, i)) {
        const GlyphMask& glyph = glyphs_->glyph(line, i);
        if (pen + glyph.bounds.right() >= 0 && !glyph.runs.empty()) {
            for (const GlyphMask::Run& run : glyph.runs) {
                const std::int64_t y = std::int64_t(top) + run.dy;
                if (y < 0 || y >= height) continue;
                // The run is cut to the image: with pen -3, dx 1 and length 6 it would cover
                // columns -2 to 3, and columns 0 to 3 are set.
                const std::int64_t from = std::max<std::int64_t>(pen + run.dx, 0);
                const std::int64_t to = std::min<std::int64_t>(pen + run.dx + run.length, width);
                auto* pixels = reinterpret_cast<QRgb*>(image_.scanLine(int(y)));
                for (std::int64_t x = from; x < to; ++x)
                    pixels[x] = textColour;
                drawn = drawn || from < to;
            }
        }
        pen += glyph.advance;
    }
    if (drawn) changed();
}

void DrawingSurface::lineBreak()
{
    CurrentX = ScaleLeft;
    // Turns the line height from pixels into scale units. Under a negative ScaleHeight y
    // decreases, which is still downwards on the surface.
    CurrentY = CurrentY + Real(glyphs_->lineHeight()) * ScaleHeight / Real(height_);
}

// Every piece ends with a line break, the last one too, so a text that ends in crlf moves down two
// lines. With stored drawings there is no image to write to here, but the loop still moves the
// current point for the next print.
void DrawingSurface::PrintText(const QString& text)
{
    if (retention_ == Retention::Drawings)
        record(Drawing::Kind::Text, CurrentX, CurrentY, 0, 0, 0, text);
    QStringView rest(text);
    for (;;) {
        const qsizetype end = rest.indexOf(crlf);
        printLine(end < 0 ? rest : rest.left(end));
        lineBreak();
        if (end < 0) break;
        rest = rest.mid(end + crlf.size());
    }
}

void DrawingSurface::PrintNumber(std::int32_t n)
{
    // A blank stands where a negative number has its minus sign.
    const QString digits = integerText(n);
    PrintText((n < 0 ? digits : QStringLiteral(" ") + digits) + QStringLiteral(" "));
}

// The scale, font and current point stay as they are. Emptying the list is what keeps replays
// short.
void DrawingSurface::Clear()
{
    drawings_.clear();
    image_.fill(backgroundColour);
    changed();
}

SaveResult DrawingSurface::SaveBitmap(const QString& path) const
{
    const QImage whole = image();
    return saveFile(path, [&whole](QIODevice& device) { return whole.save(&device, "BMP"); });
}

// With stored drawings this replays the list at full height, and the band keeps that size until a
// drawBand asks for another.
QImage DrawingSurface::image() const
{
    if (retention_ == Retention::Pixels) return image_;
    drawBand(0, height_);
    return band_->image_;
}

void DrawingSurface::draw(QPainter& painter, const QRect& area) const
{
    if (retention_ == Retention::Pixels) {
        painter.drawImage(area.topLeft(), image_, area);
        return;
    }
    const QRect rows = area.intersected(QRect(0, 0, width_, height_));
    if (rows.isEmpty()) return;
    // The band spans the full width but just the rows asked for, so its row 0 is rows.top() and
    // the source rectangle starts at 0.
    drawBand(rows.top(), rows.height());
    painter.drawImage(rows.topLeft(), band_->image_,
                      QRect(rows.left(), 0, rows.width(), rows.height()));
}

void DrawingSurface::setChangeListener(std::function<void()> listener)
{
    listener_ = std::move(listener);
}

void DrawingSurface::markShown()
{
    dirty_ = false;
}

bool DrawingSurface::hasUnshownChanges() const
{
    return dirty_;
}

// Without antialiasing a glyph is a set of whole pixels, which suits printLine's runs of one
// colour. Kerning is off because printLine advances by each glyph's own width, whatever its
// neighbours.
QFont DrawingSurface::surfaceFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

void DrawingSurface::setFont(const QFont& font)
{
    // Compared in the effective form, the one the cache is expected to hold. A new cache starts
    // without the glyphs of the old one, so an unchanged font should not replace it.
    if (GlyphCache::effectiveFont(font) == glyphs_->font()) return;
    glyphs_ = std::make_unique<GlyphCache>(font);
    ++changes_;
}

QFont DrawingSurface::font() const
{
    return glyphs_->font();
}

int DrawingSurface::lineHeight() const
{
    return glyphs_->lineHeight();
}

} // namespace ondix
