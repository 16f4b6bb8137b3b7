/*
 * Turns user coordinates into pixels of a retained 32-bit image and draws lines, circles, points
 * and text there for a view to repaint from. Each primitive first maps its coordinates through the
 * current scale, which is where an unusable position fails, then rasterises and calls changed().
 * That call advances the revision and wakes the listener only when the previous changes have been
 * shown, so the view has to call markShown() after painting to hear of the next one. Text goes
 * through a glyph cache owned by each surface and moves the print position down line by line.
 */
#include "drawingsurface.h"

#include "glyphcache.h"
#include "linebreak.h"
#include "numbertext.h"
#include "raster.h"
#include "safefile.h"

#include <QPainter>
#include <atomic>
#include <cmath>
#include <limits>

namespace ondix {

namespace {

// A pixel position from its exact value: the nearest pixel, halves rounded up;
// one that is not finite or does not fit a 32-bit integer is a failure.
std::int32_t toPixel(Real position)
{
    // Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
    const double p = std::floor(position.value() + 0.5);
    // Both comparisons are false for a NaN, so the negated test rejects it together with values
    // out of range, before the cast, which would be undefined for them.
    if (!(p >= double(std::numeric_limits<std::int32_t>::min()) &&
          p <= double(std::numeric_limits<std::int32_t>::max())))
        fail();
    return static_cast<std::int32_t>(p);
}

} // namespace

// The initial scale makes one user unit one pixel, with the origin at the top left.
DrawingSurface::DrawingSurface(int width, int height)
    : ScaleLeft(0), ScaleTop(0), ScaleWidth(width), ScaleHeight(height), CurrentX(0), CurrentY(0),
      image_(width, height, QImage::Format_RGB32),
      glyphs_(std::make_unique<GlyphCache>(surfaceFont(defaultFontPixels)))
{
    // A new QImage has uninitialised pixels.
    image_.fill(backgroundColour);
}

// The listener, the dirty flag and the id are left to their default initialisers: the copy reports
// to nobody and has an id of its own.
DrawingSurface::DrawingSurface(const DrawingSurface& other)
    : ScaleLeft(other.ScaleLeft), ScaleTop(other.ScaleTop), ScaleWidth(other.ScaleWidth),
      ScaleHeight(other.ScaleHeight), CurrentX(other.CurrentX), CurrentY(other.CurrentY),
      image_(other.image_), glyphs_(std::make_unique<GlyphCache>(*other.glyphs_))
{
}

DrawingSurface& DrawingSurface::operator=(const DrawingSurface& other)
{
    if (this != &other) {
        ScaleLeft = other.ScaleLeft, ScaleTop = other.ScaleTop;
        ScaleWidth = other.ScaleWidth, ScaleHeight = other.ScaleHeight;
        CurrentX = other.CurrentX, CurrentY = other.CurrentY;
        image_ = other.image_;
        glyphs_ = std::make_unique<GlyphCache>(*other.glyphs_);
        // The target keeps its own id and listener, so the assignment counts as one more change of
        // this surface and its view is told.
        replaced();
    }
    return *this;
}

DrawingSurface::~DrawingSurface() = default;

std::uint64_t DrawingSurface::newId()
{
    // The first id is 1, so a default Revision, with surface 0, equals that of no surface.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

int DrawingSurface::width() const
{
    return image_.width();
}

int DrawingSurface::height() const
{
    return image_.height();
}

void DrawingSurface::resize(int width, int height)
{
    QImage resized(width, height, QImage::Format_RGB32);
    resized.fill(backgroundColour);
    // A size that QImage cannot allocate gives a null image, on which no painter can be opened.
    if (!resized.isNull() && !image_.isNull()) {
        QPainter painter(&resized);
        painter.drawImage(0, 0, image_);
    }
    image_ = resized;
    replaced();
}

void DrawingSurface::replaced()
{
    // The size may have changed too, which a view must follow even while it
    // still has a repaint pending.
    ++changes_;
    dirty_ = true;
    if (listener_) listener_();
}

// The extents keep their sign: SetScale(-10, 10, 10, -10) gives a width of 20 and a height of -20,
// so y grows upwards. No pixel changes, hence a new revision without a call to the listener.
void DrawingSurface::SetScale(Real x1, Real y1, Real x2, Real y2)
{
    ScaleLeft = x1;
    ScaleTop = y1;
    ScaleWidth = x2 - x1;
    ScaleHeight = y2 - y1;
    ++changes_;
}

std::int32_t DrawingSurface::column(Real x) const
{
    // With ScaleLeft -10, ScaleWidth 20 and an image 200 pixels wide, x = 0 lands in column 100.
    return toPixel((x - ScaleLeft) / ScaleWidth * Real(image_.width()));
}

std::int32_t DrawingSurface::row(Real y) const
{
    return toPixel((y - ScaleTop) / ScaleHeight * Real(image_.height()));
}

QPoint DrawingSurface::pixelOf(Real x, Real y) const
{
    // Computed in its own statement so that the column is checked before the row; the order of
    // evaluation of two arguments is unspecified.
    const std::int32_t c = column(x);
    return QPoint(c, row(y));
}

double DrawingSurface::radiusPixels(Real radius) const
{
    const double r = std::fabs((radius / ScaleWidth * Real(image_.width())).value());
    if (!(r <= double(std::numeric_limits<std::int32_t>::max()))) fail();
    return r;
}

void DrawingSurface::DrawLine(Real x1, Real y1, Real x2, Real y2, QRgb colour)
{
    // All coordinates are converted before the first pixel is set, so a failure leaves the image
    // as it was.
    const std::int32_t c1 = column(x1), r1 = row(y1);
    const std::int32_t c2 = column(x2), r2 = row(y2);
    raster::line(image_, c1, r1, c2, r2, colour);
    changed();
}

void DrawingSurface::DrawCircle(Real x, Real y, Real radius, QRgb colour)
{
    const std::int32_t c = column(x), r = row(y);
    const double pixels = radiusPixels(radius);
    // Tested after the conversions, so a circle of radius 0 with an unusable centre still fails.
    if (radius == 0) return;
    raster::circle(image_, c, r, pixels, colour);
    changed();
}

void DrawingSurface::DrawPoint(Real x, Real y, QRgb colour)
{
    const std::int32_t c = column(x), r = row(y);
    raster::point(image_, c, r, colour);
    changed();
}

void DrawingSurface::printLine(QStringView line)
{
    // Converted before the early return: even an empty line fails at an unusable print position.
    const std::int32_t left = column(CurrentX), top = row(CurrentY);
    if (line.isEmpty() || image_.isNull()) return;
    const std::int64_t width = image_.width(), height = image_.height();
    // A line wholly outside the image, by more than any glyph can reach beyond
    // its box, is skipped before its characters are looked up.
    const std::int64_t reach = glyphs_->reach();
    // The size counts UTF-16 units, never fewer than the characters, so size times the widest
    // advance bounds the line's width from above. The sums are 64-bit and cannot overflow near the
    // limits of a pixel position.
    if (left - reach >= width || top - reach >= height || top + glyphs_->lineHeight() + reach < 0 ||
        left + std::int64_t(line.size()) * glyphs_->maxAdvance() + reach < 0)
        return;

    bool drawn = false;
    std::int64_t pen = left;
    for (qsizetype i = 0; i < line.size() && pen - reach < width;
         i += GlyphCache::characterLength(line, i)) {
        const GlyphMask& glyph = glyphs_->glyph(line, i);
        if (pen + glyph.bounds.right() >= 0 && !glyph.runs.empty()) {
            for (const GlyphMask::Run& run : glyph.runs) {
                const std::int64_t y = std::int64_t(top) + run.dy;
                if (y < 0 || y >= height) continue;
                // Runs are clipped to the row: with a width of 100, a run of 4 pixels starting at
                // 98 sets only 98 and 99.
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
    // Text that set no pixel leaves the revision alone and wakes no view.
    if (drawn) changed();
}

void DrawingSurface::lineBreak()
{
    CurrentX = ScaleLeft;
    // The line height is turned from pixels into user units: 15 pixels of a 200-pixel image with
    // ScaleHeight -20 move CurrentY by -1.5, which is still downwards on the image.
    CurrentY = CurrentY + Real(glyphs_->lineHeight()) * ScaleHeight / Real(image_.height());
}

// Every piece is followed by a line break, the last one included, so an empty text moves down one
// line and a text ending in crlf moves down one more than its visible lines.
void DrawingSurface::PrintText(const QString& text)
{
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
    // 7 is printed with a blank on each side, -7 with a blank only after it.
    PrintText((n < 0 ? digits : QStringLiteral(" ") + digits) + QStringLiteral(" "));
}

void DrawingSurface::Clear()
{
    // The scale and the print position stay as they are.
    image_.fill(backgroundColour);
    changed();
}

SaveResult DrawingSurface::SaveBitmap(const QString& path) const
{
    return saveFile(path, [this](QIODevice& device) { return image_.save(&device, "BMP"); });
}

const QImage& DrawingSurface::image() const
{
    return image_;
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

QFont DrawingSurface::surfaceFont(int pixelSize)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    // printLine sets whole pixels in a single colour, so glyphs must have no partly covered edges.
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setKerning(false);
    return font;
}

void DrawingSurface::setFont(const QFont& font)
{
    // Compared in effective form; an equal font keeps the glyphs already cached and the revision.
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
