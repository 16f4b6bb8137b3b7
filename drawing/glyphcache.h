#pragma once

#include <QFont>
#include <QHash>
#include <QRect>
#include <QStringView>
#include <memory>
#include <vector>

namespace ondix {

// The pixels of one character, as horizontal runs relative to the pen position
// at the top of the line's box, with the advance to the next character.
struct GlyphMask
{
    struct Run
    {
        int dy, dx, length;
    };
    std::vector<Run> runs;
    QRect bounds; // covers every run; empty when the character sets no pixel
    int advance = 0;
};

// Character masks of one font, each rendered once without antialiasing; a line
// of text is drawn as its characters side by side, one advance apart (the font
// is used without kerning, so the line is laid out just so by the font engine
// too). So printing a label at every frame costs no rendering at all.
class GlyphCache
{
public:
    explicit GlyphCache(const QFont& font);
    GlyphCache(const GlyphCache& other);

    // The font as the cache uses it: without kerning and antialiasing.
    static QFont effectiveFont(QFont font);

    const QFont& font() const { return font_; }
    int lineHeight();
    // No glyph reaches further than this beyond its character's box.
    int reach();
    int maxAdvance();
    // The character that starts at text[i] (a surrogate pair counts as one).
    const GlyphMask& glyph(QStringView text, qsizetype i);
    static qsizetype characterLength(QStringView text, qsizetype i);

private:
    void measure();
    GlyphMask render(QStringView character);

    QFont font_;
    int lineHeight_ = -1;
    int ascent_ = 0;
    int maxAdvance_ = 0;
    // Latin, Greek and Cyrillic by code, the rest by their text.
    static constexpr char16_t directCodes = 0x0530;
    std::vector<std::unique_ptr<GlyphMask>> direct_;
    QHash<QString, GlyphMask> others_;
};

} // namespace ondix
