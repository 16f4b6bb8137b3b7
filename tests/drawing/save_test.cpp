/*
 * Saves a drawing canvas as a BMP picture and checks what then lies on disk: the file's name, its
 * pixels, and what remains after a refused or failed save. The fixture draws the grid on the
 * canvas before each test; the tests add shapes where a new picture must differ from an old one.
 * They save through SavePicture, or through SaveBitmap for an exact path, then compare the
 * reloaded image and the folder's listing with what they expect. Relative names work because the
 * temporary folder is the current one.
 */
#include "drawing/scene.h"
#include "tests/drawing/probe.h"
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace ondixtest;

// Runs each test in a fresh temporary directory as the current directory.
class Saving : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        // A fatal failure in SetUp makes googletest skip the test body, so no test saves without
        // its folder.
        ASSERT_TRUE(dir.isValid());
        DrawGrid(canvas);
    }

    static QByteArray contents(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList entries() const
    {
        // Hidden files are listed so that a leftover dot-file would show. Without QDir::System,
        // FIFOs are left out.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    static bool sameImage(const QImage& a, const QImage& b)
    {
        // QImage's comparison also depends on the pixel format, and a reloaded BMP may come back
        // in another one than the canvas has.
        return a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    }

    TemporaryCurrentFolder dir;
    DrawingSurface canvas{canvasWidth, canvasHeight};
};

TEST_F(Saving, FileNameIsOndixThenThePictureNumberThenBmp)
{
    struct Case
    {
        QString text21, name;
    };
    // The text goes into the name unchanged: blanks are kept, and an empty text leaves just the
    // prefix and extension.
    const Case cases[] = {{"1", "Ondix1.bmp"},
                          {"7", "Ondix7.bmp"},
                          {"", "Ondix.bmp"},
                          {" 12 ", "Ondix 12 .bmp"},
                          {"№3", "Ondix№3.bmp"}};
    for (const Case& c : cases)
        EXPECT_EQ(pictureFileName(c.text21), c.name);
}

TEST_F(Saving, WritesTheCanvasAsABitmapInTheCurrentDirectory)
{
    canvas.DrawCircle(20, 5, 3, qRgb(255, 0, 0));
    ASSERT_TRUE(SavePicture(canvas, "7"));
    EXPECT_EQ(entries(), QStringList{"Ondix7.bmp"});
    EXPECT_TRUE(contents("Ondix7.bmp").startsWith("BM"));
    const QImage saved("Ondix7.bmp", "BMP");
    EXPECT_EQ(saved.size(), QSize(canvasWidth, canvasHeight));
    EXPECT_TRUE(sameImage(saved, canvas.image()));

    ASSERT_TRUE(SavePicture(canvas, ""));
    EXPECT_TRUE(QFile::exists("Ondix.bmp"));
}

TEST_F(Saving, ReplacesAnExistingFileOfThatName)
{
    ASSERT_TRUE(SavePicture(canvas, "1"));
    const QImage gridOnly = canvas.image();
    canvas.DrawLine(0, 0, 40, 14, qRgb(255, 0, 255));
    ASSERT_TRUE(SavePicture(canvas, "1"));
    const QImage saved("Ondix1.bmp", "BMP");
    EXPECT_TRUE(sameImage(saved, canvas.image()));
    EXPECT_FALSE(sameImage(saved, gridOnly));
    EXPECT_EQ(entries(), QStringList{"Ondix1.bmp"});
}

TEST_F(Saving, FailureLeavesWhatWasThereAndNoRemnant)
{
    // A directory of that name in the way.
    ASSERT_TRUE(QDir(dir.path()).mkpath("Ondix7.bmp/inside"));
    EXPECT_FALSE(SavePicture(canvas, "7"));
    EXPECT_TRUE(QDir("Ondix7.bmp/inside").exists());

    // A file where the path needs a directory; a name too long for the disk.
    {
        QFile file("Ondixbox");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    EXPECT_FALSE(canvas.SaveBitmap("Ondixbox/1.bmp"));
    // With its prefix and extension the name has 309 characters, above the usual limit of 255
    // bytes.
    EXPECT_FALSE(SavePicture(canvas, QString(300, u'9')));

    // A number that would lead out of the current directory (or into a
    // directory below it).
    ASSERT_TRUE(QDir(dir.path()).mkpath("Ondix"));
    // With the folder Ondix present, "/x" would give the usable path Ondix/x.bmp, so the refusal
    // can't come from a missing folder.
    const QStringList outward{"/x", "/../x", "\\x", "1/", "1\\..\\2"};
    for (const QString& text21 : outward)
        EXPECT_FALSE(SavePicture(canvas, text21)) << text21.toStdString();
    EXPECT_TRUE(QDir("Ondix").isEmpty());
    ASSERT_TRUE(QDir(dir.path()).rmdir("Ondix"));

    // An existing picture stays as it was when writing the new one fails.
    ASSERT_TRUE(SavePicture(canvas, "2"));
    const QByteArray good = contents("Ondix2.bmp");
    const DrawingSurface unwritable(0, 0);
    EXPECT_FALSE(SavePicture(unwritable, "2"));
    EXPECT_EQ(contents("Ondix2.bmp"), good);

    // In name order, as entryList sorts by default; a partly written file would appear as an extra
    // entry.
    QStringList expected{"Ondix2.bmp", "Ondix7.bmp", "Ondixbox"};
    EXPECT_EQ(entries(), expected);
}

TEST_F(Saving, APictureNameThatIsNoRegularFileIsLeftAlone)
{
    // A FIFO, a loop of links and a link to the FIFO where pictures would go.
    ASSERT_EQ(::mkfifo("Ondix1.bmp", 0644), 0);
    ASSERT_EQ(::symlink("Ondix2.bmp", "Ondix2.bmp"), 0);
    ASSERT_EQ(::symlink("Ondix1.bmp", "Ondix3.bmp"), 0);
    for (const char* text21 : {"1", "2", "3"})
        EXPECT_FALSE(SavePicture(canvas, text21)) << text21;
    EXPECT_EQ(canvas.SaveBitmap("Ondix1.bmp").reason(), "not a regular file but a FIFO");
    EXPECT_EQ(canvas.SaveBitmap("Ondix2.bmp").reason(), "a loop of symbolic links");
    struct stat st;
    // lstat looks at the entry itself and, unlike opening a FIFO, can't block.
    ASSERT_EQ(::lstat("Ondix1.bmp", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(QFileInfo("Ondix2.bmp").symLinkTarget(), QFileInfo("Ondix2.bmp").absoluteFilePath());
    EXPECT_EQ(QFileInfo("Ondix3.bmp").symLinkTarget(), QFileInfo("Ondix1.bmp").absoluteFilePath());
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"Ondix1.bmp", "Ondix2.bmp", "Ondix3.bmp"}));

    // A link to a picture is followed: the picture is written, the link stays.
    ASSERT_TRUE(SavePicture(canvas, "4"));
    ASSERT_EQ(::symlink("Ondix4.bmp", "Ondix5.bmp"), 0);
    // Changes the canvas after Ondix4.bmp was saved, so the final comparison holds only if saving
    // through the link rewrote that file.
    canvas.DrawLine(0, 0, 40, 14, qRgb(255, 0, 255));
    ASSERT_TRUE(SavePicture(canvas, "5"));
    EXPECT_TRUE(QFileInfo("Ondix5.bmp").isSymLink());
    EXPECT_TRUE(sameImage(QImage("Ondix4.bmp", "BMP"), canvas.image()));
}

} // namespace
