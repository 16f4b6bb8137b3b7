#include "app/batch/sweep.h"
#include "app/batch/sweepoptions.h"
#include "tests/batch/batchscript.h"
#include "tests/support/oddfiles.h"
#include "tests/support/programrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace ondix::batch {
namespace {

// ---- in the process

struct InMemory
{
    SweepOutcome outcome;
    std::string csv;
};

InMemory sweepInMemory(const QStringList& args, const StartThread& start = startThread)
{
    InMemory r;
    std::atomic<bool> stop{false};
    r.outcome = runSweep(
        test::sweepOptions(args),
        [&r](std::string_view text) {
            r.csv += text;
            return true;
        },
        stop, nullptr, start);
    return r;
}

// A system that gives only `most` threads, then fails as std::thread does.
StartThread threadsUpTo(int most, int& asked)
{
    return [most, &asked](std::function<void()> work) {
        if (++asked > most)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(work));
    };
}

TEST(SweepThreads, FewerThreadsThanAskedGiveTheSameRowsAndNoneIsAFailure)
{
    const QStringList grid = {"--vary", "Text1=40:120:24", "--periods", "4", "--jobs", "6"};
    const InMemory whole = sweepInMemory(grid);
    ASSERT_EQ(whole.outcome.workers, 6);
    ASSERT_TRUE(whole.outcome.failure.isEmpty());
    // As many as asked, and no more than there are points.
    EXPECT_EQ(sweepInMemory(grid + QStringList{"--jobs", "1"}).outcome.workers, 1);
    EXPECT_EQ(sweepInMemory(grid + QStringList{"--jobs", "40"}).outcome.workers, 24);

    int asked = 0;
    const InMemory two = sweepInMemory(grid, threadsUpTo(2, asked));
    EXPECT_EQ(asked, 3); // the first refusal ends the attempts
    EXPECT_EQ(two.outcome.workers, 2);
    EXPECT_TRUE(two.outcome.failure.isEmpty());
    EXPECT_EQ(two.outcome.written, 24);
    EXPECT_EQ(two.csv, whole.csv);

    asked = 0;
    const InMemory none = sweepInMemory(grid, threadsUpTo(0, asked));
    EXPECT_EQ(none.outcome.workers, 0);
    EXPECT_EQ(none.outcome.written, 0);
    EXPECT_EQ(none.outcome.failure,
              "no worker thread could be started: Resource temporarily unavailable");
}

TEST(SweepPeriods, APointWritesPeriodsOneToPMinusOneEvenWhenOneClosesAtEveryStep)
{
    // A time step (Text9) as long as the transmitter's period, or a signal
    // that crosses any distance in one step (Text12): a close at every step;
    // and, for comparison, the default run.
    for (const char* vary : {"Text9=5:5:1", "Text12=1e300:1e300:1", "Text1=86:86:1"}) {
        const InMemory r = sweepInMemory({"--vary", vary, "--periods", "5"});
        QStringList periods;
        for (const QString& line :
             QString::fromStdString(r.csv).split(u'\n', Qt::SkipEmptyParts).mid(1))
            periods.append(line.section(u',', 3, 3));
        EXPECT_EQ(periods, QStringList({"1", "2", "3", "4"})) << vary;
    }
}

TEST(SweepPeriods, ABudgetEndsAPointThatNeverClosesAtItsVeryStep)
{
    // A signal slower than the receiver: no period ever closes, and the run
    // goes in stretches of quiet steps, the last of which ends at the budget.
    for (const char* budget : {"1000", "100000", "1000003"}) {
        const InMemory r = sweepInMemory(
            {"--stop-after", budget, "--vary", "Text12=0.001:0.001:1", "--periods", "3"});
        // Stop is pressed in the pump after step N, and the loop makes one
        // more step before it ends the run, as in a single run.
        EXPECT_EQ(r.outcome.steps, QByteArray(budget).toLongLong() + 1) << budget;
        EXPECT_TRUE(QString::fromStdString(r.csv).endsWith(
            QString(",stopped after step %1 before the close of period 3\n").arg(budget)))
            << r.csv;
    }
}

// ---- the program

using Result = ondixtest::ProgramResult;

using Prepare = std::function<void(QProcess&)>;

void startSweep(QProcess& process, const QStringList& args, const Prepare& prepare = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(env);
    if (prepare) prepare(process);
    process.start(ONDIX_BATCH_PROGRAM, QStringList{"sweep"} + args);
}

Result finished(QProcess& process, int seconds = 60)
{
    return ondixtest::finishedProgram(process, seconds * 1000);
}

Result runSweepProgram(const QStringList& args, const Prepare& prepare = {})
{
    QProcess process;
    startSweep(process, args, prepare);
    return finished(process);
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Some seconds of work on two threads, its CSV a megabyte and more.
const QStringList longSweep = {"--vary", "Text1=40:120:3000", "--periods", "20", "--jobs",
                               "2",      "--stop-after",      "0"};
// Well under a second, some 60 kB.
const QStringList shortSweep = {"--vary", "Text1=40:120:80", "--periods", "8"};

// An old file to replace, and where the sweep's temporary file would stand.
class SweepOutputFailure : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0777);
    }
    void putOld(const QString& path) const
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oldText);
        file.close();
        ::chmod(QFile::encodeName(path).constData(), 0666);
    }

    QTemporaryDir dir;
    const QByteArray oldText = QByteArray("point,Text1,formula,i\n").repeated(300);
};

// A tmpfs of 64 KiB mounted over a folder for as long as it lives, where
// this process may mount one.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder) : folder_(QFile::encodeName(folder))
    {
        mounted_ = QDir().mkpath(folder) &&
                   ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k,mode=0777") == 0;
    }
    ~SmallDisk()
    {
        if (mounted_) ::umount2(folder_.constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    QByteArray folder_;
    bool mounted_ = false;
};

// The child becomes an unprivileged user allowed one process, the one it is:
// it can start no thread, as under `ulimit -u` when all are in use.
void becomeUnprivilegedWithNoThreads(QProcess& p)
{
    p.setChildProcessModifier([] {
        const struct rlimit limit = {1, 1};
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        ::setrlimit(RLIMIT_NPROC, &limit);
    });
}

TEST_F(SweepOutputFailure, EveryFailureKeepsTheOldFileWithOneLineAndStatusOne)
{
    // The program must be where an unprivileged user may run it.
    const Result probe = runSweepProgram({"--help"}, becomeUnprivilegedWithNoThreads);
    const bool unprivileged = probe.status == 0;
    const struct Case
    {
        const char* name;
        QStringList sweep;
        Prepare prepare;
        const char* reason;
        bool asUnprivileged = false;
    } cases[] = {
        {"a file size limit", shortSweep,
         [](QProcess& p) {
             p.setChildProcessModifier([] {
                 const struct rlimit limit = {8192, 8192};
                 ::setrlimit(RLIMIT_FSIZE, &limit);
             });
         },
         ": File too large\n"},
        {"no thread to be had", shortSweep + QStringList{"--jobs", "100"},
         becomeUnprivilegedWithNoThreads,
         ": no worker thread could be started: Resource temporarily unavailable\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asUnprivileged && !unprivileged) continue;
        const QString out = dir.filePath("old.csv");
        putOld(out);
        const Result r = runSweepProgram(c.sweep + QStringList{"--out", out}, c.prepare);
        EXPECT_EQ(r.status, 1);
        const QByteArray line = "ondix-batch: cannot write the sweep to '" + out.toUtf8() + "'";
        EXPECT_TRUE(r.err.endsWith(line + c.reason)) << r.err.toStdString();
        EXPECT_EQ(r.err.count(line), 1) << r.err.toStdString();
        EXPECT_EQ(contentsOf(out), oldText);
        EXPECT_EQ(entriesOf(dir.path()), QStringList{"old.csv"});
    }
    if (!unprivileged) GTEST_SKIP() << "no unprivileged user can run the program here";
}

TEST_F(SweepOutputFailure, AFullDiskKeepsTheOldFile)
{
    const QString disk = dir.filePath("disk");
    const SmallDisk small(disk);
    if (!small.mounted()) GTEST_SKIP() << "no file system can be mounted here";
    const QString out = disk + "/old.csv";
    putOld(out);
    const Result r = runSweepProgram(shortSweep + QStringList{"--out", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.endsWith("ondix-batch: cannot write the sweep to '" + out.toUtf8() +
                               "': No space left on device\n"))
        << r.err.toStdString();
    EXPECT_EQ(contentsOf(out), oldText);
    EXPECT_EQ(entriesOf(disk), QStringList{"old.csv"});
}

TEST_F(SweepOutputFailure, AKilledSweepLeavesTheOldFileWhole)
{
    const QString out = dir.filePath("old.csv");
    putOld(out);
    QProcess process;
    startSweep(process, longSweep + QStringList{"--out", out});
    ASSERT_TRUE(process.waitForStarted());
    // Killed once the rows are well on their way.
    test::standardErrorUntil(process, " 10 % (");
    ASSERT_EQ(process.state(), QProcess::Running) << "the sweep ended before the kill";
    ::kill(pid_t(process.processId()), SIGKILL);
    ASSERT_TRUE(process.waitForFinished(10000));
    EXPECT_EQ(process.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(contentsOf(out), oldText);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"old.csv"});
}

TEST_F(SweepOutputFailure, TwoSweepsToOneFileLeaveTheWholeFileOfOne)
{
    const QString out = dir.filePath("old.csv");
    putOld(out);
    const QStringList first = {"--vary", "Text1=40:120:300", "--periods", "8", "--jobs", "2"};
    const QStringList second = {"--vary", "Text5=10:90:200", "--periods", "8", "--jobs", "2"};
    QProcess a, b;
    startSweep(a, first + QStringList{"--out", out});
    startSweep(b, second + QStringList{"--out", out});
    const Result ra = finished(a), rb = finished(b);
    EXPECT_EQ(ra.status, 0) << ra.err.toStdString();
    EXPECT_EQ(rb.status, 0) << rb.err.toStdString();
    const QByteArray left = contentsOf(out);
    const QString alone = dir.filePath("alone.csv");
    ASSERT_EQ(runSweepProgram(first + QStringList{"--out", alone}).status, 0);
    const QByteArray wholeFirst = contentsOf(alone);
    ASSERT_EQ(runSweepProgram(second + QStringList{"--out", alone}).status, 0);
    const QByteArray wholeSecond = contentsOf(alone);
    EXPECT_TRUE(left == wholeFirst || left == wholeSecond)
        << left.count('\n') << " lines, neither sweep's whole file";
    EXPECT_EQ(entriesOf(dir.path()), QStringList({"alone.csv", "old.csv"}));
}

TEST(SweepProgramOutput, DashIsStandardOutputCheckedLikeEveryOther)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("file.csv");
    ASSERT_EQ(runSweepProgram(shortSweep + QStringList{"--out", file}).status, 0);
    const Result piped = runSweepProgram(shortSweep + QStringList{"--out", "-"});
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.out, contentsOf(file));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{"file.csv"});

    // Standard output on a full device.
    const QString full = ondixtest::fullDevice(dir.path());
    if (full.isEmpty()) GTEST_SKIP() << "no full device here";
    const auto toFull = [&full](QProcess& p) { p.setStandardOutputFile(full); };
    for (const QStringList& args :
         {shortSweep + QStringList{"--out", "-"}, QStringList{"--help"}}) {
        const Result r = runSweepProgram(args, toFull);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(
            r.err.endsWith("ondix-batch: cannot write standard output: No space left on device\n"))
            << r.err.toStdString();
    }
}

TEST(SweepProgramOutput, CtrlCIsPromptAndSaysWhatWasKept)
{
    // A sweep on one thread that lasts far longer than the wait before the
    // signal (its points stop between arrivals, where a stop is seen).
    QTemporaryDir dir;
    const QString out = dir.filePath("long.csv");
    QProcess process;
    startSweep(process, {"--vary", "Text1=50:150:400", "--vary", "Text3=1:9:400", "--jobs", "1",
                         "--out", out});
    ASSERT_TRUE(process.waitForStarted());
    ::usleep(300000);
    ASSERT_EQ(process.state(), QProcess::Running);
    ::kill(pid_t(process.processId()), SIGINT);
    const Result r = finished(process, 1);
    EXPECT_EQ(r.status, 130);
    const QString said = QString::fromUtf8(r.err);
    const QString prefix = "ondix-batch: interrupted; '" + out + "' holds the rows of the first ";
    const QString suffix = " of 160000 points\n";
    ASSERT_TRUE(said.startsWith(prefix) && said.endsWith(suffix)) << r.err.toStdString();
    bool ok = false;
    const int kept =
        said.mid(prefix.size(), said.size() - prefix.size() - suffix.size()).toInt(&ok);
    ASSERT_TRUE(ok) << r.err.toStdString();
    EXPECT_LT(kept, 160000);
    // The file holds the header and whole rows of exactly the points it says,
    // in order: the last row is of the last point kept.
    const QList<QByteArray> lines = contentsOf(out).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines.last(), "");
    EXPECT_TRUE(lines.first().startsWith("point,Text1,Text3,"));
    if (kept > 0) {
        ASSERT_GE(lines.size(), 3);
        const QByteArray& last = lines[lines.size() - 2];
        EXPECT_EQ(last.left(last.indexOf(',')).toInt(), kept - 1);
        EXPECT_EQ(last.count(','), lines.first().count(','));
    } else {
        EXPECT_EQ(lines.size(), 2);
    }
}

TEST(SweepProgramOutput, FilesOfTheWrongKindAreRefusedPromptly)
{
    QTemporaryDir dir;
    for (const ondixtest::OddKind kind : ondixtest::oddKinds) {
        SCOPED_TRACE(ondixtest::oddKindName(kind));
        const QString odd = dir.filePath(QString("odd%1").arg(int(kind)));
        if (!ondixtest::makeOddFile(odd, kind)) {
            ASSERT_EQ(kind, ondixtest::OddKind::Device);
            continue;
        }
        // As the setup of the sweep, and as its output.
        QProcess setup;
        startSweep(setup, shortSweep + QStringList{"--setup", odd, "--out", dir.filePath("x")});
        const Result refused = finished(setup, 10);
        EXPECT_EQ(refused.status, 2);
        EXPECT_EQ(refused.err.count('\n'), 1) << refused.err.toStdString();
        QProcess output;
        startSweep(output, shortSweep + QStringList{"--out", odd});
        const Result unwritten = finished(output, 10);
        EXPECT_EQ(unwritten.status, 1);
        EXPECT_EQ(unwritten.err.count('\n'), 1) << unwritten.err.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x")));
    }
}

} // namespace
} // namespace ondix::batch
