/*
 * Takes drawing, reporting and saving to values and names far outside ordinary use. The drawing
 * and report tests start from the state of hundredPeriods(), overwrite fields where needed and
 * hand it to DrawFrame or BuildReport. The save test works in a temporary current folder and
 * checks that a refused name leaves no trace there.
 */
#include "engine/report.h"
#include "tests/robustness/fuzzhost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ondixtest;

namespace {

// The state of a default experiment run in Auto mode to its end at the close
// of the last period, 99.
ExperimentState hundredPeriods()
{
    ExperimentState s = loadedState();
    ScriptedHost host(s);
    host.formula.check1 = 1;
    host.inputs[InputBox::Text10] = "0";
    StartExperiment(s, host);
    // gtest's ASSERT macros need a function returning void, so a wrong state is only reported here
    // and the caller goes on with it.
    EXPECT_EQ(s.k, 99);
    EXPECT_TRUE(host.messages.empty());
    return s;
}

// Only Failure counts as a failed frame; any other exception passes through and fails the test.
bool frameFails(ExperimentState& s, DrawingSurface& canvas)
{
    try {
        DrawFrame(s, canvas);
        return false;
    } catch (const Failure&) {
        return true;
    }
}

TEST(Extremes, FramesWithExtremeValuesEndWithAPictureOrAFailure)
{
    guiApp();
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawGrid(canvas);
    struct Case
    {
        const char* what;
        double scale, rw, position;
    };
    const Case cases[] = {
        {"tiny scale", 1e-300, 1, 1},
        {"tiny scale and radius", 1e-300, 1e-290, 0},
        {"huge coordinates", 5, 10, 1e300},
        {"wavefront far larger than the canvas", 5, 1e12, 0},
        {"wavefront of 1E+300", 1e-5, 1e300, 0},
        {"huge scale", 1e300, 1e300, 1e300},
        {"subnormal scale", 4.9e-324, 1, 0},
    };
    for (const Case& c : cases) {
        ExperimentState s = hundredPeriods();
        s.scale = c.scale;
        s.Rw = c.rw;
        s.RwPrev = c.rw / 2;
        s.X2 = s.X2 + c.position;
        s.Xn2(100) = c.position;
        s.Xk1(50) = c.position;
        frameFails(s, canvas); // either outcome; it must end, within the image
        EXPECT_EQ(canvas.image().size(), QSize(canvasWidth, canvasHeight)) << c.what;
    }
}

TEST(Extremes, ScaleZeroFailsAndHundredPeriodsDraw)
{
    guiApp();
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawGrid(canvas);
    ExperimentState s = hundredPeriods();
    EXPECT_FALSE(frameFails(s, canvas)); // labels of 98 periods, most far off the canvas
    // The same state has just been drawn, so the failure comes from the scale alone.
    s.scale = 0;
    EXPECT_TRUE(frameFails(s, canvas));
}

TEST(Extremes, AReportOfManyPeriodsRunsOffThePanelSafely)
{
    guiApp();
    DrawingSurface canvas(canvasWidth, canvasHeight);
    DrawingSurface panel(reportWidth, reportHeight);
    SetUpReportPanel(panel);
    ExperimentState s = hundredPeriods();
    ScriptedHost host(s);
    drawOn(host, canvas, panel);
    BuildReport(s, host); // blocks 61 to 98 and the table lie below the panel's bottom
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(host.prints.size(), 99u);
    EXPECT_EQ(host.prints.back().part, ReportPart::closingTable(98));
    // The panel's last row holds text of the blocks around y = 0.
    const QImage& image = panel.image();
    bool inked = false;
    // The scan covers the last 300 rows. Once a pixel that is not white is found, the inner loop
    // ends at once for the remaining rows.
    for (int y = image.height() - 300; y < image.height(); ++y)
        for (int x = 0; x < image.width() && !inked; ++x)
            inked = image.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}

class SaveNames : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guiApp();
        ASSERT_TRUE(dir.isValid());
        // Read before the switch so that TearDown can return there. TearDown runs before dir is
        // destroyed, so the folder is no longer current when it is removed.
        previous = QDir::currentPath();
        QDir::setCurrent(dir.path());
        DrawGrid(canvas);
    }
    void TearDown() override { QDir::setCurrent(previous); }

    QStringList entries() const
    {
        // QDir sorts by name by default, and the expected list in the test relies on that order.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
    QString previous;
    DrawingSurface canvas{canvasWidth, canvasHeight};
};

TEST_F(SaveNames, BadNamesFailAndLeaveNothingBehind)
{
    ASSERT_TRUE(SavePicture(canvas, "1"));
    const QByteArray good = [] {
        QFile f("Ondix1.bmp");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ASSERT_FALSE(good.isEmpty());
    QDir().mkdir("Ondix2.bmp"); // a directory of the picture's name
    QDir().mkdir("Ondix");      // so that a separator would reach into it

    // The text goes between "Ondix" and ".bmp": 300 letters make a name of 309 characters, over
    // the usual limit of 255, and "/../x" would give Ondix/../x.bmp, beside the pictures. On
    // Unix-like systems a backslash is an ordinary character in a name, so the file system alone
    // would not reject those texts.
    const QString bad[] = {QString(300, 'x'), "/x", "/../x", "\\x", "2", "1/", "1\\..\\2"};
    for (const QString& text21 : bad) {
        EXPECT_FALSE(SavePicture(canvas, text21)) << text21;
        EXPECT_EQ(entries(), QStringList({"Ondix", "Ondix1.bmp", "Ondix2.bmp"})) << text21;
        EXPECT_TRUE(QDir("Ondix").isEmpty()) << text21;
    }
    // Texts such as "1/" start like the good name, so the first picture must still hold its old
    // bytes.
    QFile f("Ondix1.bmp");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), good);
}

} // namespace
