#pragma once

#include <QHash>
#include <QString>
#include <utility>

namespace ondixtest {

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

inline void setPositionTexts(QHash<QString, QString>& boxes, const Inputs& in)
{
    const std::pair<const char*, const char*> texts[] = {
        {"Text1", in.X1}, {"Text5", in.Y1}, {"Text3", in.VX1}, {"Text7", in.VY1},
        {"Text2", in.X2}, {"Text6", in.Y2}, {"Text4", in.VX2}, {"Text8", in.VY2}};
    for (auto [box, text] : texts)
        boxes[box] = QString::fromUtf8(text);
}

} // namespace ondixtest
