/*
 * Drives the save commands of the main form and the results window and checks the bytes they leave
 * on disk. Most tests play a script of batch arguments in the window, queue file answers in the
 * answerer, call the save methods and read the files back. Report and tables are held against a
 * second run of the same arguments by the batch runner, pictures against the canvas. The queued
 * answers follow the order of the saves, so moving a save means changing that list too.
 */
#include "engine/records.h"
#include "tests/results/resultsfixture.h"
#include "ui/results/frequencyplot.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <csignal>
#include <sys/resource.h>

using namespace ondix;

namespace ondixtest {
namespace {

// The file is opened without text translation, so a stray '\r' would show. A file that does not
// open records a failure and yields an empty array, but the test goes on.
QByteArray contents(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

const QStringList failingReport = {"--set",     "Text10=0",     "--auto",   "--formula",
                                   "shockwave", "--set",        "Text3=25", "--set",
                                   "Text7=20",  "--stop-after", "200000"};

TEST_F(ResultsTest, ReportIsSavedAsTheTranscriptsReportLines)
{
    const QStringList args = {"--set",     "Text10=0", "--formula", "lorentz",
                              "--answers", "yyn",      "--run",     "start,continue"};
    play(args);
    batch::test::ExperimentScript batch(args);
    answerer.files = {{filePath("report.txt")}, {filePath("again.txt")}};
    ASSERT_TRUE(form->saveReport());
    const QByteArray saved = contents(filePath("report.txt"));
    // join() puts newlines only between the lines, so the added one ends the last: lines a and b
    // must be saved as "a\nb\n".
    EXPECT_EQ(saved, (reportLinesOf(batch.lines()).join('\n') + '\n').toUtf8());
    EXPECT_FALSE(saved.contains('\r'));

    ASSERT_EQ(answerer.dialogs.size(), 1);
    const Answerer::Dialog& d = answerer.dialogs[0];
    EXPECT_EQ(d.caption, "Сохранить отчет");
    EXPECT_EQ(d.proposedName, "Ondix-отчет-" + today() + ".txt");
    EXPECT_EQ(d.folder, QDir::currentPath()); // no save yet: the current folder
    // The next save, from the results window, starts in the folder of this one.
    ResultsWindow* w = openResults();
    ASSERT_TRUE(w->saveReport());
    ASSERT_EQ(answerer.dialogs.size(), 2);
    EXPECT_EQ(answerer.dialogs[1].folder, QDir(files.path()).absolutePath());
    EXPECT_EQ(contents(filePath("again.txt")), saved);
    EXPECT_TRUE(answerer.messages.isEmpty());
}

TEST_F(ResultsTest, TablesAreSavedAsTheBatchRunnersTablesByteForByte)
{
    const QStringList scripts[] = {
        {"--set", "Text10=0", "--answers", "yyyy"},
        {"--set", "Text10=0", "--formula", "shockwave", "--plus-l", "--answers", "yyy"},
        {"--set", "Text10=0", "--auto", "--stop-after", "12000", "--run", "start,continue,nc0"},
        failingReport,
    };
    int n = 0;
    for (const QStringList& args : scripts) {
        SCOPED_TRACE(args.join(' ').toStdString());
        // The same run as the runner's: a window as the program opens it (a
        // start keeps the earlier report's dT, v1n, v1k and v1 in the tables).
        newForm();
        ResultsWindow* w = openResults();
        answerer.questions = 0;
        play(args);
        batch::test::ExperimentScript batch(args);
        const QString fromMain = filePath(QString("main%1.csv").arg(n));
        // n grows here, after the main name is built: the first pass writes main0.csv and
        // results1.csv, the fourth main3.csv and results4.csv. The comparison after the loop reads
        // main3.csv, so failingReport must stay the fourth script.
        const QString fromResults = filePath(QString("results%1.csv").arg(++n));
        answerer.files = {{fromMain}, {fromResults}};
        ASSERT_TRUE(form->saveTablesCsv());
        ASSERT_TRUE(w->saveTables());
        EXPECT_EQ(contents(fromMain), tablesCsv(batch.state()));
        EXPECT_EQ(contents(fromResults), tablesCsv(batch.state()));
        EXPECT_EQ(answerer.dialogs.last().proposedName, "Ondix-таблицы-" + today() + ".csv");
    }
    // The program itself, after the failing report.
    QProcess batchProgram;
    batchProgram.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    batchProgram.start(ONDIX_BATCH_PROGRAM,
                       failingReport + QStringList{"--tables", filePath("b.csv")});
    ASSERT_TRUE(batchProgram.waitForFinished(60000));
    EXPECT_EQ(batchProgram.exitCode(), 0);
    // main3.csv already matched the runner's state in this process, so this ties the separate
    // program to the same bytes.
    EXPECT_EQ(contents(filePath("b.csv")), contents(filePath("main3.csv")));
}

TEST_F(ResultsTest, CanvasIsSavedInTheFormatOfTheChosenFilter)
{
    play({"--set", "Text10=500", "--answers", "y"});
    answerer.files = {{filePath("a.png")}, {filePath("b.bmp"), "BMP (*.bmp)"}};
    ASSERT_TRUE(form->saveCanvasAs());
    ASSERT_TRUE(form->saveCanvasAs());
    ASSERT_EQ(answerer.dialogs.size(), 2);
    EXPECT_EQ(answerer.dialogs[0].proposedName, "Ondix-рисунок-" + today() + ".png");
    EXPECT_EQ(answerer.dialogs[0].filters, (QStringList{"PNG (*.png)", "BMP (*.bmp)"}));
    EXPECT_EQ(answerer.dialogs[1].nameAfterFilter, "Ondix-рисунок-" + today() + ".bmp");

    // QImage equality compares the pixel format too, and a loaded file may have another one than
    // the canvas, so both sides are brought to RGB32.
    const QImage canvas = form->canvas().image().convertToFormat(QImage::Format_RGB32);
    // The loader can recognise a picture by its content, so the pixel comparison alone would
    // accept a PNG named b.bmp. The leading bytes settle the format.
    EXPECT_TRUE(contents(filePath("a.png")).startsWith("\x89PNG"));
    EXPECT_TRUE(contents(filePath("b.bmp")).startsWith("BM"));
    for (const char* name : {"a.png", "b.bmp"})
        EXPECT_EQ(QImage(filePath(name)).convertToFormat(QImage::Format_RGB32), canvas) << name;
}

TEST_F(ResultsTest, PlotIsSavedAsPngAndSvg)
{
    ResultsWindow* w = openResults();
    play({"--set", "Text10=0", "--answers", "yyy"});
    answerer.files = {{filePath("plot.png")}, {filePath("plot.svg"), "SVG (*.svg)"}};
    ASSERT_TRUE(w->savePlot());
    ASSERT_TRUE(w->savePlot());
    EXPECT_EQ(answerer.dialogs[0].proposedName, "Ondix-график-" + today() + ".png");
    EXPECT_EQ(answerer.dialogs[1].nameAfterFilter, "Ondix-график-" + today() + ".svg");

    const QImage png(filePath("plot.png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), w->plot()->pictureSize());
    // Something is drawn in the observed frequency's blue.
    int blue = 0;
    // Every second pixel each way samples a quarter of the picture. Only exact matches count, so
    // blended edge pixels do not, and at least 21 are needed.
    for (int y = 0; y < png.height(); y += 2)
        for (int x = 0; x < png.width(); x += 2)
            blue += png.pixelColor(x, y) == QColor(0, 84, 180) ? 1 : 0;
    EXPECT_GT(blue, 20);

    const QString svg = QString::fromUtf8(contents(filePath("plot.svg")));
    EXPECT_TRUE(svg.contains("<svg"));
    EXPECT_TRUE(svg.contains("по формуле Кварена"));
    EXPECT_TRUE(svg.contains("№ периода"));
}

// A file size limit makes every write of more than a few bytes fail, as a
// full disk would; the old file must stay as it was, with nothing beside it.
class FileSizeLimit
{
public:
    // The limit holds for the whole process and every file it writes, so an object of this class
    // should live only as long as the save under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Once it is ignored, a write beyond the limit
        // returns an error, which the save can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limited = old_;
        // Only the soft limit drops; the hard one stays, so the destructor can raise the soft
        // limit again without privileges.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &old_); }

private:
    rlimit old_{};
};

TEST_F(ResultsTest, AFailedSaveSaysWhyAndKeepsTheOldFile)
{
    ResultsWindow* w = openResults();
    play({"--set", "Text10=0", "--answers", "yy"});
    const QByteArray old = "the old file\n";
    struct Save
    {
        const char* name;
        std::function<bool()> save;
    };
    const Save saves[] = {
        {"report.txt", [&] { return form->saveReport(); }},
        {"tables.csv", [&] { return form->saveTablesCsv(); }},
        {"canvas.png", [&] { return form->saveCanvasAs(); }},
        {"plot.svg", [&] { return w->savePlot(); }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.name);
        const QString path = filePath(s.name);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        answerer.messages.clear();
        answerer.files = {{path, QString(s.name).endsWith(".svg") ? "SVG (*.svg)" : ""}};
        bool saved = true;
        {
            // The old text is 13 bytes long, so a file can grow to 13 bytes and no further. The
            // block ends before the expectations, whose output may itself go to a file.
            const FileSizeLimit limit(old.size());
            saved = s.save();
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(answerer.replaceQuestions > 0, true); // the dialog asked to replace it
        EXPECT_EQ(contents(path), old);
        ASSERT_EQ(answerer.messages.size(), 1);
        EXPECT_EQ(answerer.messages[0].title, "Ondix1");
        EXPECT_TRUE(answerer.messages[0].text.startsWith("Файл не сохранен: " + path))
            << answerer.messages[0].text.toStdString();
        // With the old file gone the folder must be empty, so a leftover temporary file shows up
        // even if hidden, and the next save starts clean.
        QFile::remove(path);
        EXPECT_TRUE(QDir(files.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}

// A cancel returns false just as a failed save does; the absence of a message tells the two apart.
TEST_F(ResultsTest, ACancelledDialogWritesNothing)
{
    answerer.files = {{}};
    EXPECT_FALSE(form->saveTablesCsv());
    EXPECT_EQ(answerer.dialogs.size(), 1);
    EXPECT_TRUE(answerer.messages.isEmpty());
    EXPECT_TRUE(QDir(files.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace ondixtest
