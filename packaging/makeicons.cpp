// Writes the program's icon for the desktop's icon theme, from the same
// drawing code the windows use: NAME.svg and NAME-SIZE.png for each size.
//   ondix-make-icons DIR NAME SIZE...

#include "engine/safefile.h"
#include "ui/common/appicon.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QStringList>
#include <cstdio>

namespace {

bool writeSvg(const QString& path)
{
    return bool(ondix::saveFile(path, ondix::appIconSvg().toUtf8()));
}

bool writePng(const QString& path, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    ondix::paintAppIcon(painter, size);
    // Painting ends before the image is encoded, so the saved file holds the finished drawing.
    painter.end();
    return bool(
        ondix::saveFile(path, [&image](QIODevice& device) { return image.save(&device, "PNG"); }));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    // Sizes are optional: with DIR and NAME alone, just the SVG is written.
    if (args.size() < 2) {
        std::fputs("usage: ondix-make-icons DIR NAME SIZE...\n", stderr);
        return 2;
    }
    const QString base = args[0] + QLatin1Char('/') + args[1];
    bool ok = writeSvg(base + QStringLiteral(".svg"));
    for (const QString& text : args.mid(2)) {
        bool isNumber = false;
        const int size = text.toInt(&isNumber);
        // A bad size stops the run at once, but the SVG and the PNGs of earlier sizes stay on
        // disk.
        if (!isNumber || size <= 0) {
            std::fprintf(stderr, "ondix-make-icons: bad size '%s'\n", qPrintable(text));
            return 2;
        }
        // writePng stands left of &&, so one failed file does not keep the later sizes from being
        // tried, while ok stays false. The name takes the argument as typed: "048" gives a
        // 48-pixel image in NAME-048.png.
        ok = writePng(base + QLatin1Char('-') + text + QStringLiteral(".png"), size) && ok;
    }
    if (!ok) std::fputs("ondix-make-icons: an icon file could not be written\n", stderr);
    return ok ? 0 : 1;
}
