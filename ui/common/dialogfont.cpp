/*
 * Builds a font sized in pixels, setting a stretch only when one is given.
 */
#include "ui/common/dialogfont.h"

namespace ondix {

QFont dialogFont(int pixelSize, int stretch)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    if (stretch != QFont::AnyStretch) font.setStretch(stretch);
    return font;
}

} // namespace ondix
