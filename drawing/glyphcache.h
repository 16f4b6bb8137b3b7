#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QString>
#include <vector>

namespace ondix {

// The pixels of one line of text, as horizontal runs relative to the top-left
// corner of the line's box; rendered once without antialiasing.
struct TextMask
{
    struct Run
    {
        int dy, dx, length;
    };
    std::vector<Run> runs;
    QRect bounds; // covers every run; empty when the line sets no pixel
};

// Text masks of one font, cached per line of text, so that a label drawn at
// every frame is rendered by the font engine only once.
class GlyphCache
{
public:
    explicit GlyphCache(const QFont& font);

    const QFont& font() const { return font_; }
    int lineHeight();
    // No glyph of a line reaches further than this beyond its box: lines whose
    // box lies that far outside the image can be skipped unrendered.
    int reach();
    int maxCharWidth();
    const TextMask& mask(const QString& line);

private:
    void measure();
    TextMask render(const QString& line);

    QFont font_;
    int lineHeight_ = -1;
    int ascent_ = 0;
    int maxCharWidth_ = 0;
    QHash<QString, TextMask> masks_;
};

} // namespace ondix
