#pragma once

#include "engine/inputboxes.h"

#include <QString>
#include <utility>

namespace ondixtest {

using namespace ondix;

// The texts of the eight position and velocity boxes of a run.
struct Inputs
{
    // Text1, Text5, Text3, Text7: receiver X1n, Y1n, VX1, VY1;
    // Text2, Text6, Text4, Text8: source X2n, Y2n, VX2, VY2.
    const char* X1;
    const char* Y1;
    const char* VX1;
    const char* VY1;
    const char* X2;
    const char* Y2;
    const char* VX2;
    const char* VY2;
};

inline void setPositionTexts(InputTexts& boxes, const Inputs& in)
{
    const std::pair<InputBox, const char*> texts[] = {
        {InputBox::Text1, in.X1},  {InputBox::Text5, in.Y1}, {InputBox::Text3, in.VX1},
        {InputBox::Text7, in.VY1}, {InputBox::Text2, in.X2}, {InputBox::Text6, in.Y2},
        {InputBox::Text4, in.VX2}, {InputBox::Text8, in.VY2}};
    for (auto [box, text] : texts)
        boxes[box] = QString::fromUtf8(text);
}

} // namespace ondixtest
