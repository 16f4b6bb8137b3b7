/*
 * Turns characters into pixel runs by painting each on a scratch image and scanning it for dark
 * pixels. A lookup uses a table indexed by code for low codes and a hash keyed by text for the
 * rest, rendering on a miss. Font metrics are taken at the first call that needs them.
 */
#include "drawing/glyphcache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace ondix {

QFont GlyphCache::effectiveFont(QFont font)
{
    font.setKerning(false);
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoAntialias));
    return font;
}

GlyphCache::GlyphCache(const QFont& font) : font_(effectiveFont(font)), direct_(directCodes) {}

// Masks already rendered are copied into new allocations, so the copy need not render them again.
GlyphCache::GlyphCache(const GlyphCache& other)
    : font_(other.font_), lineHeight_(other.lineHeight_), ascent_(other.ascent_),
      maxAdvance_(other.maxAdvance_), direct_(directCodes), others_(other.others_)
{
    for (std::size_t c = 0; c < direct_.size(); ++c)
        if (other.direct_[c]) direct_[c] = std::make_unique<GlyphMask>(*other.direct_[c]);
}

void GlyphCache::measure()
{
    // A negative line height means the font is not measured yet.
    if (lineHeight_ >= 0) return;
    const QFontMetrics metrics(font_);
    lineHeight_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    maxAdvance_ = std::max(metrics.maxWidth(), 1);
}

int GlyphCache::lineHeight()
{
    measure();
    return lineHeight_;
}

int GlyphCache::reach()
{
    return 2 * lineHeight();
}

int GlyphCache::maxAdvance()
{
    measure();
    return maxAdvance_;
}

qsizetype GlyphCache::characterLength(QStringView text, qsizetype i)
{
    // An unpaired surrogate, even at the end of the text, counts as one unit.
    return text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
}

// The index must lie within the text. Don't keep the reference across another call: inserting into
// the hash may move its entries.
const GlyphMask& GlyphCache::glyph(QStringView text, qsizetype i)
{
    const char16_t code = text[i].unicode();
    if (code < directCodes) {
        auto& slot = direct_[code];
        if (!slot) slot = std::make_unique<GlyphMask>(render(text.mid(i, 1)));
        return *slot;
    }
    const QString character = text.mid(i, characterLength(text, i)).toString();
    auto it = others_.constFind(character);
    if (it == others_.constEnd()) it = others_.insert(character, render(character));
    return *it;
}

GlyphMask GlyphCache::render(QStringView character)
{
    measure();
    const QFontMetrics metrics(font_);
    const QString text = character.toString();
    GlyphMask mask;
    mask.advance = metrics.horizontalAdvance(text);

    // Glyphs may reach a little beyond their box; the margin keeps them.
    const int margin = reach();
    // An advance of 7 and a line height of 15 give a margin of 30 and a canvas of 67 by 75.
    QImage canvas(std::max(mask.advance, 0) + 2 * margin, lineHeight_ + 2 * margin,
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&canvas);
        painter.setFont(font_);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        // The point given is on the baseline, hence the added ascent.
        painter.drawText(QPoint(margin, margin + ascent_), text);
    }

    // Antialiasing is off, so every pixel is either paper or ink; anything
    // darker than mid grey counts as ink all the same.
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        int x = 0;
        while (x < canvas.width()) {
            if (qGray(pixels[x]) >= 128) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < canvas.width() && qGray(pixels[x]) < 128)
                ++x;
            // With a margin of 30, ink in columns 31 to 33 of row 40 becomes {10, 1, 3}.
            mask.runs.push_back({y - margin, start - margin, x - start});
            mask.bounds |= QRect(start - margin, y - margin, x - start, 1);
        }
    }
    return mask;
}

} // namespace ondix
