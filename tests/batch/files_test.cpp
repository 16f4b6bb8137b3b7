/*
 * Checks what the batch program leaves behind besides its transcript: numbers in C format, state
 * lines, the CSV of the period tables, the canvas bitmap, and the exit status and error line when
 * a file cannot be written. Some tests use ExperimentScript and inspect the finished run; the
 * others parse a command line and call runExperimentScript, which also covers the order of outputs
 * and the returned status. The file tests work inside a QTemporaryDir and compare the directory
 * before and after, so that a refused target can be shown to be unchanged. guiApp() comes first in
 * the tests that call runExperimentScript directly.
 */
#include "drawing/scene.h"
#include "tests/batch/batchscript.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace ondix::batch::test {
namespace {

TEST(BatchNumbers, CNumberIsPercent17g)
{
    // Seventeen significant digits are enough to restore any double exactly, which is why 0.1
    // shows its rounding tail while 5 and -2.5 stay short. The sign of a negative zero is kept as
    // well.
    const struct
    {
        double x;
        const char* text;
    } cases[] = {{0.0, "0"},
                 {-0.0, "-0"},
                 {5.0, "5"},
                 {0.1, "0.10000000000000001"},
                 {1.0 / 3, "0.33333333333333331"},
                 {1e-5, "1.0000000000000001e-05"},
                 {1e17, "1e+17"},
                 {-2.5, "-2.5"},
                 {123456789012345678.0, "1.2345678901234568e+17"}};
    for (const auto& c : cases)
        EXPECT_EQ(cNumber(c.x), c.text);
}

// Name and value of each "state" line.
QList<std::pair<QString, QString>> stateLines(const QStringList& lines)
{
    QList<std::pair<QString, QString>> state;
    for (const QString& l : linesStartingWith(lines, "state ")) {
        const QStringList parts = l.split(u' ');
        EXPECT_EQ(parts.size(), 3) << l.toStdString();
        // value() gives an empty string for a missing part, so a malformed line fails the size
        // check above without an index out of range.
        state.append({parts.value(1), parts.value(2)});
    }
    return state;
}

QString valueOf(const QList<std::pair<QString, QString>>& state, const QString& name)
{
    for (const auto& [n, v] : state)
        if (n == name) return v;
    return {};
}

TEST(BatchState, ExperimentStateLinesFollowTheLastAction)
{
    // The script has no --state; the state is appended by hand below, after the run has finished.
    // The -0 in Text7 is there to see whether the sign survives from the box to the output.
    ExperimentScript run({"--answers", "y", "--set", "Text7=-0"});
    writeExperimentState(run.state(), run.transcript());
    const QStringList l = run.lines();
    const auto state = stateLines(l);
    const QStringList names =
        QStringLiteral("k t tPrev tGap X1 Y1 X2 Y2 VX1 VY1 VX2 VY2 V1 V2 dt scale Vs v0 NC0 R0 Tc "
                       "Nv0 QV1 QV2 sgnVX1 sgnVX2 sgnVY2 dx dy R Rw RwPrev stepCount arrived "
                       "stopRequested answer markerStep lastClosed")
            .split(u' ');
    // ASSERT, because the loops below index both lists by the same i.
    ASSERT_EQ(state.size(), names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        EXPECT_EQ(state[i].first, names[i]);
    // All of them after the transcript of the run.
    for (qsizetype i = 0; i < l.size(); ++i)
        EXPECT_EQ(l[i].startsWith("state "), i >= l.size() - names.size()) << i;

    EXPECT_EQ(valueOf(state, "k"), "2");
    EXPECT_EQ(valueOf(state, "lastClosed"), "2");
    EXPECT_EQ(valueOf(state, "NC0"), "20");
    // The single "y" answers the first question; the second finds no answer left and counts as No,
    // which is 7.
    EXPECT_EQ(valueOf(state, "answer"), "7");
    EXPECT_EQ(valueOf(state, "sgnVX1"), "1");
    EXPECT_EQ(valueOf(state, "VX1"), "6");
    EXPECT_EQ(valueOf(state, "VY1"), "-0"); // a negative zero as %.17g writes it
    EXPECT_EQ(valueOf(state, "dt"), "0.001");
    EXPECT_EQ(valueOf(state, "Vs"), "20");
    EXPECT_EQ(valueOf(state, "v0"), "0.20000000000000001");
    EXPECT_EQ(valueOf(state, "Nv0"), "1");
    EXPECT_EQ(valueOf(state, "RwPrev"), "0");
    // R0 / Vs = 100.000000672258 / 20 = 5.0000000336129.
    EXPECT_NEAR(valueOf(state, "Tc").toDouble(), 5.0000000336129, 1e-13);
    EXPECT_NEAR(valueOf(state, "R0").toDouble(), 100.000000672258, 1e-12);
}

TEST(BatchState, EveryRunOfAScriptShowsTheStateOnce)
{
    // runExperimentScript writes the state after the last action only.
    guiApp();
    const CommandLine line = parseCommandLine({"--run", "nc0,nc0", "--state"});
    Transcript transcript;
    // Both presses end in an error message, yet the status is 0 and the second still runs: a
    // failed action does not end the script or count as a failed output.
    EXPECT_EQ(runExperimentScript(line.experiment, transcript, nullptr), 0);
    const QStringList l = linesOf(transcript.text());
    EXPECT_EQ(linesStartingWith(l, "state ").size(), 38);
    EXPECT_TRUE(l.contains("state k 0"));
    // Each press makes NC0 = 20 steps on the all-zero state; the display of the
    // 20th resets the count and fails in the frame at scale 0.
    EXPECT_EQ(linesStartingWith(l, "message ").size(), 2);
    EXPECT_TRUE(l.contains("state stepCount 0"));
    EXPECT_TRUE(l.contains("state t 0"));
    EXPECT_TRUE(l.contains("state markerStep 0"));
}

TEST(BatchTables, CsvHasAHeaderAndOneRowPerPeriodIndex)
{
    // Without answers the run stops at its first question, so period 1 is closed but no later one.
    ExperimentScript run({"--set", "Text6=-0"});
    const QByteArray csv = tablesCsv(run.state());
    ASSERT_TRUE(csv.endsWith('\n'));
    EXPECT_FALSE(csv.contains('\r'));
    // The final newline is cut off first; otherwise split() would add an empty last row.
    const QList<QByteArray> rows = csv.chopped(1).split('\n');
    // One header and the indices 0 to 100.
    ASSERT_EQ(rows.size(), 102);
    EXPECT_EQ(rows[0], "i,Tn2,Xn2,Yn2,Tn1,Xn1,Yn1,Tk1,Xk1,Yk1,Xk2,Yk2,Q,Qn1,Qn2,dT,v1n,v1k,v1");
    for (qsizetype r = 1; r < rows.size(); ++r) {
        const QList<QByteArray> cells = rows[r].split(',');
        ASSERT_EQ(cells.size(), 19) << r;
        EXPECT_EQ(cells[0].toInt(), r - 1);
    }
    // Skips the header, so i is the period index. Columns count from 0 with the index itself as
    // column 0: 3 is Yn2, 7 is Tk1, 12 is Q, 13 is Qn1.
    const auto cell = [&rows](int i, int column) { return rows[i + 1].split(',')[column]; };
    // Yn2(0) keeps the negative zero of the input; the schedule gives Yn2(1) =
    // 0 * Tc * VY2 + Yn2(1) = 0 + -0 = +0.
    EXPECT_EQ(cell(0, 3), "-0");
    EXPECT_EQ(cell(1, 3), "0");
    // Tn2(2) = Tc, Xn2(2) = 10 Tc, Tn1(1) = Tc; Tk1(0) the first close.
    EXPECT_EQ(cell(2, 1), cell(1, 4));
    EXPECT_NEAR(cell(2, 1).toDouble(), 5.0000000336129, 1e-13);
    EXPECT_NEAR(cell(2, 2).toDouble(), 50.000000336129, 1e-12);
    EXPECT_NEAR(cell(0, 7).toDouble(), 5.000000000000004, 1e-15);
    // Every Qn1 entry holds QV1 = 0 until a close writes it; Q(1) about 30.
    EXPECT_EQ(cell(100, 13), "0");
    EXPECT_NEAR(cell(1, 12).toDouble(), 30.0000002, 1e-7);
}

TEST(BatchTables, TablesAndCanvasAreWrittenAfterTheLastAction)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tables = dir.filePath("t.csv");
    const QString canvas = dir.filePath("c.bmp");
    const CommandLine line =
        parseCommandLine({"--answers", "y", "--tables", tables, "--canvas", canvas});
    Transcript transcript;
    EXPECT_EQ(runExperimentScript(line.experiment, transcript, nullptr), 0);

    QFile csv(tables);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.startsWith("i,Tn2,Xn2,"));
    // Counts newlines in the raw bytes: the header and 101 rows, each ended by one.
    EXPECT_EQ(text.count('\n'), 102);
    // The report of the stop filled dT(1) = Tk1(1) - Tk1(0), about 3.907.
    EXPECT_NEAR(text.split('\n')[2].split(',')[15].toDouble(), 3.907, 1e-3);

    QFile bmp(canvas);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The signature is checked by itself because QImage can recognise a format by content and
    // might load another image type under this name.
    EXPECT_EQ(bmp.read(2), "BM");
    const QImage image(canvas);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(canvasWidth, canvasHeight));
}

bool hasColour(const QImage& image, QRgb colour)
{
    // Stops at the first exact match. The mask drops the alpha byte, so only red, green and blue
    // are compared; a blended edge pixel of nearly the same colour does not count.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (colour & 0xffffff)) return true;
    return false;
}

TEST(BatchCanvas, FramesAreDrawnOverTheGrid)
{
    // Without an action the canvas holds the grid of the window's Load only.
    ExperimentScript idle({"--run", ""});
    EXPECT_TRUE(idle.lines().isEmpty());
    EXPECT_TRUE(hasColour(idle.batch().canvas().image(), qRgb(200, 200, 200)));
    // Red is absent before a run, so finding it after one proves that the run drew it.
    EXPECT_FALSE(hasColour(idle.batch().canvas().image(), qRgb(255, 0, 0)));

    // A run draws the wavefront and the source's path in red.
    ExperimentScript run({});
    EXPECT_TRUE(hasColour(run.batch().canvas().image(), qRgb(255, 0, 0)));
    EXPECT_TRUE(hasColour(run.batch().canvas().image(), qRgb(0, 0, 250)));
}

TEST(BatchCanvas, AnUnwritableFileGivesStatusOne)
{
    guiApp();
    QTemporaryDir dir;
    const CommandLine line =
        parseCommandLine({"--run", "", "--canvas", dir.filePath("no/such/dir/c.bmp"), "--tables",
                          dir.filePath("no/such/dir/t.csv")});
    Transcript transcript;
    // A null error stream is accepted: the failure then shows in the status alone, and the
    // transcript stays empty.
    EXPECT_EQ(runExperimentScript(line.experiment, transcript, nullptr), 1);
    EXPECT_TRUE(transcript.text().empty());
}

// What a script writes on its error stream, collected in memory.
class ErrorStream
{
public:
    // open_memstream keeps the addresses of data_ and size_ and updates them as the stream is
    // flushed or closed. Both are declared before file_, so their initialisers have run before
    // this call and cannot overwrite what it stores.
    ErrorStream() : file_(open_memstream(&data_, &size_)) {}
    ~ErrorStream()
    {
        // Closing comes first, because it still flushes into the buffer. The buffer then belongs
        // to the caller and is released with free(), which accepts null if the stream could not be
        // opened.
        if (file_) std::fclose(file_);
        std::free(data_);
    }
    // A copy would close the same stream and free the same buffer a second time.
    ErrorStream(const ErrorStream&) = delete;
    ErrorStream& operator=(const ErrorStream&) = delete;

    std::FILE* file() { return file_; }
    QString text()
    {
        // Buffer and size are current only after a flush, and a later write may move the buffer,
        // so the text is returned as a copy. Nothing is reset: a second call gives the same text
        // plus whatever was written since.
        std::fflush(file_);
        return QString::fromUtf8(data_, qsizetype(size_));
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* file_;
};

// The kind of a directory entry, and the target of a link.
QString entryKind(const QString& path)
{
    struct stat st;
    // lstat looks at the link itself. stat would follow it, fail on a link that points to itself,
    // and hide that a link had been replaced by a file.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return "missing";
    if (S_ISLNK(st.st_mode)) return "link to " + QFileInfo(path).symLinkTarget();
    // The type bits in octal and the size, without permissions: an empty FIFO gives "10000 of 0",
    // a regular file written in its place "100000 of" its length.
    return QString::number(st.st_mode & S_IFMT, 8) + " of " + QString::number(st.st_size);
}

TEST(BatchFiles, OnlyTheCanvasUnwritableGivesStatusOne)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString tables = dir.filePath("t.csv");
    const QString canvas = dir.filePath("no/such/dir/c.bmp");
    const CommandLine line =
        parseCommandLine({"--run", "", "--tables", tables, "--canvas", canvas});
    Transcript transcript;
    ErrorStream errors;
    // One failed output makes the status 1 but does not keep the other from being written.
    EXPECT_EQ(runExperimentScript(line.experiment, transcript, errors.file()), 1);
    // The tables are there all the same; one line says what was not written.
    QFile csv(tables);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count('\n'), 102);
    const QString message = errors.text();
    EXPECT_EQ(message.count(u'\n'), 1) << message.toStdString();
    EXPECT_TRUE(message.startsWith("ondix-batch: cannot write the canvas to '" + canvas + "': "))
        << message.toStdString();
}

TEST(BatchFiles, WhatIsNoRegularFileIsRefusedAndLeftAsItWas)
{
    guiApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto at = [&dir](const char* name) { return dir.filePath(name); };
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    // A plain open for writing blocks on a FIFO until a reader comes, so a program that simply
    // opened its target would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(at("fifo")).constData(), 0644), 0);
    // A link to itself: following it fails with too many levels of links, while the link exists as
    // an entry.
    ASSERT_EQ(::symlink("loop", QFile::encodeName(at("loop")).constData()), 0);
    ASSERT_EQ(::symlink("fifo", QFile::encodeName(at("to-fifo")).constData()), 0);
    // A null device of our own, as --canvas /dev/null would meet it.
    const bool device =
        ::mknod(QFile::encodeName(at("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    ASSERT_EQ(::symlink("null", QFile::encodeName(at("to-null")).constData()), 0);
    QStringList targets = {"folder", "fifo", "loop", "to-fifo"};
    // Without the device, to-null points at nothing, which is a different case from a target that
    // is no regular file, so both names are left out.
    if (device)
        targets << "null"
                << "to-null";

    // System is needed to list FIFOs, devices and broken links, and Hidden to catch a leftover
    // temporary file whose name starts with a dot.
    const QStringList before =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList kinds;
    for (const QString& name : before)
        kinds << entryKind(dir.filePath(name));

    for (const QString& name : targets) {
        for (const char* option : {"--canvas", "--tables"}) {
            const std::string what = std::string(option) + ' ' + name.toStdString();
            const CommandLine line = parseCommandLine({"--run", "", option, dir.filePath(name)});
            ASSERT_EQ(line.kind, CommandLine::Kind::Experiment) << what;
            Transcript transcript;
            // A fresh stream for each run, so the count of one line below belongs to this target
            // and option alone.
            ErrorStream errors;
            EXPECT_EQ(runExperimentScript(line.experiment, transcript, errors.file()), 1) << what;
            EXPECT_EQ(errors.text().count(u'\n'), 1) << what;
            EXPECT_TRUE(errors.text().contains(dir.filePath(name))) << what;
        }
    }
    // Equal listings show that nothing was removed or left behind; the loop after it checks that
    // no entry changed its kind, size or link target.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              before);
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(entryKind(dir.filePath(before[i])), kinds[i]) << before[i].toStdString();
    // The skip comes last, so the checks on the other targets have already run and their failures
    // still count.
    if (!device) GTEST_SKIP() << "no device node can be made here";
}

} // namespace
} // namespace ondix::batch::test
