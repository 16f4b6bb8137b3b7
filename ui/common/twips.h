#pragma once

#include <QRect>

namespace ondix {

// The windows' layouts are given in twips, 15 to a pixel at 96 dots per inch;
// a figure that does not divide evenly goes to the nearest pixel.
constexpr int px(int twips)
{
    return (twips + 7) / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

} // namespace ondix
