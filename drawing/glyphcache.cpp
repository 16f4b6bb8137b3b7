#include "glyphcache.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <algorithm>

namespace ondix {

namespace {

// Lines are cached until this many distinct ones have been seen, then the
// cache starts afresh: a frame uses about a thousand, a report some more.
constexpr qsizetype maxCachedLines = 4096;
// The widest mask rendered; the characters of a longer line beyond it are
// dropped (no text of the program comes near it).
constexpr int maxMaskWidth = 32000;

} // namespace

GlyphCache::GlyphCache(const QFont& font) : font_(font) {}

void GlyphCache::measure()
{
    if (lineHeight_ >= 0) return;
    const QFontMetrics metrics(font_);
    lineHeight_ = metrics.lineSpacing();
    ascent_ = metrics.ascent();
    maxCharWidth_ = std::max(metrics.maxWidth(), 1);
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

int GlyphCache::maxCharWidth()
{
    measure();
    return maxCharWidth_;
}

const TextMask& GlyphCache::mask(const QString& line)
{
    auto it = masks_.constFind(line);
    if (it != masks_.constEnd()) return *it;
    if (masks_.size() >= maxCachedLines) masks_.clear();
    return *masks_.insert(line, render(line));
}

TextMask GlyphCache::render(const QString& line)
{
    measure();
    const QFontMetrics metrics(font_);
    QString text = line;
    if (metrics.horizontalAdvance(text) > maxMaskWidth) {
        qsizetype fits = 0, over = text.size();
        while (over - fits > 1) {
            const qsizetype mid = (fits + over) / 2;
            (metrics.horizontalAdvance(text.left(mid)) <= maxMaskWidth ? fits : over) = mid;
        }
        text.truncate(fits);
    }

    // Glyphs may reach a little beyond the line's box; the margin keeps them.
    const int margin = reach();
    QImage canvas(metrics.horizontalAdvance(text) + 2 * margin, lineHeight_ + 2 * margin,
                  QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        QFont font = font_;
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setPen(Qt::black);
        painter.drawText(QPoint(margin, margin + ascent_), text);
    }

    // Antialiasing is off, so every pixel is either paper or ink; anything
    // darker than mid grey counts as ink all the same.
    TextMask mask;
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
            mask.runs.push_back({y - margin, start - margin, x - start});
            mask.bounds |= QRect(start - margin, y - margin, x - start, 1);
        }
    }
    return mask;
}

} // namespace ondix
