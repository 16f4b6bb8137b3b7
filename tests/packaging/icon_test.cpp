#include "ui/common/appicon.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

QImage paintedIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ondix::paintAppIcon(painter, size);
    return image;
}

// How far apart two colours are, in the largest of their channels, each
// weighted by its opacity: nearly transparent pixels are nearly alike.
int colourDistance(QRgb a, QRgb b)
{
    const QRgb pa = qPremultiply(a), pb = qPremultiply(b);
    return std::max({std::abs(qRed(pa) - qRed(pb)), std::abs(qGreen(pa) - qGreen(pb)),
                     std::abs(qBlue(pa) - qBlue(pb)), std::abs(qAlpha(pa) - qAlpha(pb))});
}

// The picture seen from afar: the mean colour, opacity-weighted, of each
// block × block square. Renderers that smooth edges differently agree on
// these; a shape moved, resized or recoloured by a grid unit does not.
QList<QList<double>> blockMeans(const QImage& image, int block)
{
    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QList<QList<double>> means;
    for (int top = 0; top + block <= image.height(); top += block)
        for (int left = 0; left + block <= image.width(); left += block) {
            QList<double> sum(4, 0.0);
            for (int y = top; y < top + block; ++y)
                for (int x = left; x < left + block; ++x) {
                    const QRgb p = premultiplied.pixel(x, y);
                    sum[0] += qRed(p), sum[1] += qGreen(p), sum[2] += qBlue(p), sum[3] += qAlpha(p);
                }
            for (double& channel : sum)
                channel /= block * block;
            means.append(sum);
        }
    return means;
}

} // namespace

// The icon is drawn on a 32 × 32 grid: a white card framed in blue from 1 to 31
// (line 1.5 wide), wavefronts of radius 12, 8.5 and 5 about (13, 16), (16, 16)
// and (19, 16) in red (line 1.6 wide), the source a green disc of radius 2 at
// (21, 16). Every size shows the same picture at its own scale.
TEST(AppIcon, ShowsFrameWavefrontsAndSourceAtEverySize)
{
    const QRgb transparent = qRgba(0, 0, 0, 0), white = qRgb(255, 255, 255), blue = qRgb(0, 0, 250),
               red = qRgb(255, 0, 0), green = qRgb(0, 160, 0);
    struct Point
    {
        const char* what;
        double x, y; // on the 32 × 32 grid
        QRgb colour;
    };
    const Point points[] = {
        {"outside the rounded corner", 0.5, 0.5, transparent},
        {"frame, left", 1, 25, blue},
        {"frame, right: inside the square at every size", 31, 16, blue},
        {"frame, top", 8, 1, blue},
        {"frame, bottom", 24, 31, blue},
        {"card between frame and fronts", 16, 2.9, white},
        {"largest front, top", 13, 4, red},
        {"largest front, bottom", 13, 28, red},
        {"middle front, top", 16, 7.5, red},
        {"middle front, left", 7.5, 16, red},
        {"smallest front, top", 19, 11, red},
        {"smallest front, left", 14, 16, red},
        {"smallest front, bottom", 19, 21, red},
        {"between the largest and the middle front", 16, 6, white},
        {"inside the smallest front, behind the source", 17, 16, white},
        {"the source", 21, 16, green},
        {"the source, 1.2 from its centre", 21, 14.8, green},
        {"the source, 1.5 left of its centre", 19.5, 16, green},
        {"outside the source, 2.7 from its centre", 21, 13.3, white},
    };
    for (int size : {48, 64, 128, 256}) {
        const QImage icon = paintedIcon(size);
        const double scale = size / 32.0;
        for (const Point& p : points) {
            const QRgb pixel = icon.pixel(int(p.x * scale), int(p.y * scale));
            // Antialiasing blends only the edges of lines; at these points the
            // nearest edge is at least half a pixel away, and at 256 px (8 px
            // to a unit) at least 4 px, where every pixel keeps its exact colour.
            const int tolerance = size == 256 ? 0 : 40;
            EXPECT_LE(colourDistance(pixel, p.colour), tolerance)
                << size << " px, " << p.what << ": " << std::hex << pixel;
        }
    }
    // The corners are rounded with radius 4 about (5, 5): on the diagonal the
    // card reaches to 3.25 from that centre, past pixel 22 of 256 (2.75 to
    // 2.875 units, 3.04 to 3.18 from the centre). A radius of 5 would put the
    // frame's line there.
    EXPECT_EQ(paintedIcon(256).pixel(22, 22), white);
}

TEST(AppIcon, SvgIsOneCardWithFourCirclesOnTheSameGrid)
{
    QXmlStreamReader xml(ondix::appIconSvg());
    ASSERT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QStringLiteral("svg"));
    EXPECT_EQ(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
    EXPECT_EQ(xml.attributes().value("viewBox"), QStringLiteral("0 0 32 32"));
    QStringList shapes;
    while (xml.readNextStartElement()) {
        shapes << xml.name().toString();
        xml.skipCurrentElement();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString();
    EXPECT_EQ(shapes, QStringList({"rect", "circle", "circle", "circle", "circle"}));
}

// The theme's scalable icon must show what the windows show: rendered by an
// independent SVG renderer at 256 px, each 8 × 8 block (one grid unit) has
// the colour of the same block of the painted icon. The renderers' strokes
// differ by under a pixel, which moves a block's mean by up to about 25 of
// 255; a circle moved or resized by half a unit moves it by over 100.
TEST(AppIcon, SvgRendersLikeThePaintedIcon)
{
    const QString renderer = QStandardPaths::findExecutable("rsvg-convert");
    if (renderer.isEmpty()) GTEST_SKIP() << "rsvg-convert (package librsvg2-bin) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int size = 256;
    QProcess rsvg;
    rsvg.start(renderer, {"-w", QString::number(size), "-h", QString::number(size), "-o",
                          dir.filePath("icon.png")});
    ASSERT_TRUE(rsvg.waitForStarted());
    rsvg.write(ondix::appIconSvg().toUtf8());
    rsvg.closeWriteChannel();
    ASSERT_TRUE(rsvg.waitForFinished());
    ASSERT_EQ(rsvg.exitCode(), 0) << rsvg.readAllStandardError().toStdString();

    const QImage rendered = QImage(dir.filePath("icon.png")).convertToFormat(QImage::Format_ARGB32);
    const QImage painted = paintedIcon(size);
    ASSERT_EQ(rendered.size(), painted.size());
    const QList<QList<double>> renderedBlocks = blockMeans(rendered, 8);
    const QList<QList<double>> paintedBlocks = blockMeans(painted, 8);
    ASSERT_EQ(renderedBlocks.size(), 32 * 32);
    double worst = 0;
    int worstBlock = 0;
    for (int b = 0; b < renderedBlocks.size(); ++b)
        for (int channel = 0; channel < 4; ++channel) {
            const double d = std::abs(renderedBlocks[b][channel] - paintedBlocks[b][channel]);
            if (d > worst) {
                worst = d;
                worstBlock = b;
            }
        }
    EXPECT_LE(worst, 40) << "at block " << worstBlock % 32 << ", " << worstBlock / 32;
}
