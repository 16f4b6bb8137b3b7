/*
 * Drives saveFile, ReplacingFile, checkFileType and systemErrorText against real files, links,
 * FIFOs, sockets and devices in a temporary directory. The tests built on the fixture share one
 * pattern: lay out entries, attempt a save, then compare both the contents and the full directory
 * listing, so that a stray temporary file counts as a failure just as wrong bytes do. Some tests
 * change state that belongs to the whole process (current directory, file size limit, locale) or
 * the folder's mode, and must put it back before the test goes on to other work or cleanup.
 */
#include "engine/safefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ondix {
namespace {

// Googletest builds a new fixture object for each test, so each one starts with an empty directory
// of its own. The helpers take names relative to that directory.
class SafeFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const
    {
        // The System and Hidden filters matter: without them FIFOs, sockets, broken links and dot
        // files would be left out, and a leftover temporary file could go unseen. Sorting makes
        // the result comparable with literal lists.
        QStringList names =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    QByteArray contents(const QString& name) const
    {
        QFile file(path(name));
        // The marker text keeps a file that cannot be opened apart from an empty one, which a bare
        // readAll would not.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    void put(const QString& name, const QByteArray& data) const
    {
        QFile file(path(name));
        // A fatal assertion in a helper returns from the helper alone; the calling test is marked
        // as failed but runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(data), data.size());
    }
    void link(const QString& target, const QString& name) const
    {
        // The target goes into the link exactly as given, so a relative one counts from the link's
        // own folder, and it need not exist. Only the link's name is placed in the temporary
        // directory.
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(),
                            QFile::encodeName(path(name)).constData()),
                  0);
    }
    // The kind and, for a link, the target of a directory entry.
    QString describe(const QString& name) const
    {
        struct stat st;
        // lstat looks at the entry itself and does not follow it, so a dangling or looping link is
        // still described as a link and not as missing.
        if (::lstat(QFile::encodeName(path(name)).constData(), &st) != 0) return "missing";
        if (S_ISLNK(st.st_mode)) return "link to " + QFileInfo(path(name)).symLinkTarget();
        // Only the type bits are kept, in octal: a directory gives "40000" and a FIFO "10000". A
        // changed mode, size or time therefore does not count as a difference.
        return QString::number(st.st_mode & S_IFMT, 8);
    }

    QTemporaryDir dir;
};

TEST_F(SafeFile, WritesANewFileAndReplacesAnOldOne)
{
    // The sizes go 6, 15, 1 and 0 bytes. Shrinking is the telling case: writing over the old bytes
    // without cutting the file would leave a tail of the longer text.
    ASSERT_TRUE(saveFile(path("a.csv"), QByteArray("first\n")));
    EXPECT_EQ(contents("a.csv"), "first\n");
    ASSERT_TRUE(saveFile(path("a.csv"), QByteArray("second, longer\n")));
    EXPECT_EQ(contents("a.csv"), "second, longer\n");
    ASSERT_TRUE(saveFile(path("a.csv"), QByteArray("1")));
    EXPECT_EQ(contents("a.csv"), "1");
    ASSERT_TRUE(saveFile(path("a.csv"), QByteArray()));
    EXPECT_EQ(contents("a.csv"), "");
    EXPECT_EQ(entries(), QStringList{"a.csv"});
}

TEST_F(SafeFile, KeepsThePermissionsOfTheFileItReplaces)
{
    put("private.csv", "old");
    ASSERT_TRUE(QFile::setPermissions(path("private.csv"),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ASSERT_TRUE(saveFile(path("private.csv"), QByteArray("new")));
    // Qt reports the current user's rights next to the owner's, so mode 0600 reads back as four
    // flags. The exact comparison also fails if group or others gained a right.
    EXPECT_EQ(QFile::permissions(path("private.csv")),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                  QFileDevice::WriteUser);
}

TEST_F(SafeFile, WritesTheFileThatLinksLeadTo)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    put("sub/real.bmp", "old");
    struct Case
    {
        const char* link;
        const char* target; // as written in the link
    };
    // Absolute, relative to the link's directory, and a chain of two.
    const QString absolute = path("sub/real.bmp");
    link(absolute, "absolute");
    link("sub/real.bmp", "relative");
    // Seen from sub, this leads to sub/../sub/real.bmp. Resolved from the top folder instead, it
    // would point outside the temporary directory.
    link("../sub/real.bmp", "sub/up");
    link("relative", "chain");
    for (const char* name : {"absolute", "relative", "sub/up", "chain"}) {
        SCOPED_TRACE(name);
        // The data differs for each link, so a save that went astray cannot pass on what the
        // previous round left in the file.
        const QByteArray data = QByteArray("through ") + name;
        ASSERT_TRUE(saveFile(path(name), data));
        EXPECT_EQ(contents("sub/real.bmp"), data);
        // Renaming a new file onto the given name, and not onto the end of the chain, would turn
        // the link into a plain file.
        EXPECT_TRUE(QFileInfo(path(name)).isSymLink());
    }
    // A link to nothing yet: the file it names is made, the link stays.
    link("sub/new.bmp", "dangling");
    ASSERT_TRUE(saveFile(path("dangling"), QByteArray("made")));
    EXPECT_EQ(contents("sub/new.bmp"), "made");
    EXPECT_TRUE(QFileInfo(path("dangling")).isSymLink());
    EXPECT_EQ(QDir(path("sub")).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"new.bmp", "real.bmp", "up"}));
}

TEST_F(SafeFile, RelativeNamesAreInTheCurrentDirectory)
{
    // The current directory belongs to the whole process. Both results are stored and checked only
    // after it is restored, so no failing check can leave later tests in a deleted folder.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    put("target.bmp", "old");
    link("target.bmp", "Ondix1.bmp");
    const SaveResult viaLink = saveFile("Ondix1.bmp", QByteArray("new"));
    const SaveResult plain = saveFile("Ondix2.bmp", QByteArray("two"));
    QDir::setCurrent(previous);
    EXPECT_TRUE(viaLink) << viaLink.reason().toStdString();
    EXPECT_TRUE(plain) << plain.reason().toStdString();
    EXPECT_EQ(contents("target.bmp"), "new");
    EXPECT_EQ(contents("Ondix2.bmp"), "two");
}

TEST_F(SafeFile, RefusesWhatIsNoRegularFileAndChangesNothing)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("folder/inside"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(s, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path("socket"));
        // sun_path is a short fixed array. The strict comparison leaves room for the ending zero,
        // which the zeroed structure supplies. The socket's directory entry outlives the closed
        // descriptor.
        ASSERT_LT(size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(s);
    }
    // A device like /dev/null, made here so that nothing outside is at stake.
    const bool haveDevice =
        ::mknod(QFile::encodeName(path("null")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    link("fifo", "to-fifo");
    link("folder", "to-folder");
    link("null", "to-null");
    link("to-null", "to-to-null");
    link("loop-b", "loop-a");
    link("loop-a", "loop-b");
    link("self", "self");
    link("loop-dir", "loop-dir");
    // More links in a row than the system follows.
    put("end", "end");
    link("end", "chain0");
    for (int i = 1; i <= 45; ++i)
        link(QString("chain%1").arg(i - 1), QString("chain%1").arg(i));

    QStringList refused = {"folder", "fifo",   "socket", "to-fifo",        "to-folder",
                           "loop-a", "loop-b", "self",   "loop-dir/x.bmp", "chain40"};
    // Without the node, to-null would be a dangling link, and a save through it would create a
    // file, so these names count as refused only when the node could be made.
    if (haveDevice)
        refused << "null"
                << "to-null"
                << "to-to-null";
    QHash<QString, QString> before;
    const QStringList all = entries();
    // Taken after the whole layout is in place, this snapshot shows later whether a refused save
    // replaced a special file or a link by something else.
    for (const QString& name : all)
        before.insert(name, describe(name));

    for (const QString& name : refused) {
        SCOPED_TRACE(name.toStdString());
        const SaveResult result = saveFile(path(name), QByteArray(1000, 'x'));
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason().isEmpty());
        EXPECT_FALSE(result.reason().contains(u'\n'));
        bool ranOff = false;
        // The second form of saveFile takes a callback that produces the contents. The target has
        // to be judged before the callback is called, so a refusal costs no work and has no side
        // effects.
        const SaveResult written = saveFile(path(name), [&ranOff](QIODevice&) {
            ranOff = true;
            return true;
        });
        EXPECT_FALSE(written);
        EXPECT_FALSE(ranOff) << "the writer ran for a refused target";
    }
    EXPECT_EQ(entries(), all);
    for (const QString& name : all)
        EXPECT_EQ(describe(name), before.value(name)) << name.toStdString();
    EXPECT_TRUE(QDir(path("folder/inside")).exists());
    EXPECT_EQ(contents("end"), "end");
    // chainN is N + 1 links away from the file: 40 are followed, as the system
    // follows them, and the 41st is a loop.
    EXPECT_TRUE(saveFile(path("chain39"), QByteArray("forty links are followed")));
    EXPECT_EQ(contents("end"), "forty links are followed");
    EXPECT_EQ(saveFile(path("chain40"), QByteArray("x")).reason(), "a loop of symbolic links");
    EXPECT_EQ(contents("end"), "forty links are followed");
    // Skipping comes last so that the checks above run either way; it only reports that the device
    // cases were left out.
    if (!haveDevice) GTEST_SKIP() << "no device node can be made here";
}

TEST_F(SafeFile, ReasonsNameWhatStandsInTheWay)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    link("loop", "loop");
    put("plain", "x");
    struct Case
    {
        const char* name;
        const char* reason;
    };
    // The last two names fail in their folder part: loop/x passes through a link to itself, and
    // plain/x treats a regular file as a folder, which yields the system's own ENOTDIR text.
    const Case cases[] = {{"folder", "not a regular file but a directory"},
                          {"fifo", "not a regular file but a FIFO"},
                          {"loop", "a loop of symbolic links"},
                          {"loop/x", "a loop of symbolic links"},
                          {"plain/x", "Not a directory"}};
    for (const Case& c : cases)
        EXPECT_EQ(saveFile(path(c.name), QByteArray("y")).reason(), c.reason) << c.name;
    EXPECT_EQ(saveFile(QString(), QByteArray("y")).reason(), "no file name");
    EXPECT_FALSE(saveFile(path("missing/x.csv"), QByteArray("y")));
    // The listing also proves that the save to missing/x.csv did not create the folder.
    EXPECT_EQ(entries(), (QStringList{"fifo", "folder", "loop", "plain"}));
}

TEST_F(SafeFile, AFailedWriteKeepsTheOldFileAndLeavesNoTemporaryFile)
{
    put("tables.csv", "the good old tables\n");
    // A writer that gives up half way, after writing some bytes.
    const SaveResult gaveUp = saveFile(path("tables.csv"), [](QIODevice& file) {
        file.write("half a ro");
        // The false return decides the outcome, although the bytes before it were written without
        // complaint.
        return false;
    });
    EXPECT_EQ(gaveUp.reason(), "the contents could not be produced");
    EXPECT_EQ(contents("tables.csv"), "the good old tables\n");
    EXPECT_EQ(entries(), QStringList{"tables.csv"});

    // A file size limit lower than the data: the write fails with an error,
    // it does not end the process by its signal.
    struct rlimit previous;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit low = previous;
    // Only the soft limit is lowered. The hard one stays, so an ordinary user can raise the soft
    // limit again afterwards.
    low.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    // Data that fits the file's buffer reaches the disk only when the file is
    // flushed at the end; larger data is written at once.
    const SaveResult small = saveFile(path("tables.csv"), QByteArray(6000, 'x'));
    const SaveResult big = saveFile(path("tables.csv"), QByteArray(200000, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // The reason is the system's (EFBIG).
    for (const SaveResult& result : {small, big})
        EXPECT_EQ(result.reason(), "File too large");
    EXPECT_EQ(contents("tables.csv"), "the good old tables\n");
    EXPECT_EQ(entries(), QStringList{"tables.csv"});

    // The signal's own handling is as it was before.
    struct sigaction now;
    // With a null new action, sigaction only reads the current handling.
    ASSERT_EQ(::sigaction(SIGXFSZ, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST_F(SafeFile, APieceByPieceFileReplacesTheOldOneOnlyWhenCommitted)
{
    put("sweep.csv", "the old sweep\n");
    {
        // The inner scope is the point here: the object is destroyed at its end without a commit,
        // which must discard the two rows.
        ReplacingFile file(path("sweep.csv"));
        ASSERT_TRUE(file) << file.reason().toStdString();
        EXPECT_TRUE(file.write("header\n"));
        EXPECT_TRUE(file.write("row 1\n"));
        // Not yet: the old file stands, and nothing else shows beside it.
        EXPECT_EQ(contents("sweep.csv"), "the old sweep\n");
        EXPECT_EQ(entries(), QStringList{"sweep.csv"});
        // Given up (a failure, a stop that keeps nothing).
    }
    EXPECT_EQ(contents("sweep.csv"), "the old sweep\n");
    EXPECT_EQ(entries(), QStringList{"sweep.csv"});
    {
        ReplacingFile file(path("sweep.csv"));
        EXPECT_TRUE(file.write("header\n"));
        EXPECT_TRUE(file.write("row 1\n"));
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(contents("sweep.csv"), "header\nrow 1\n");
    EXPECT_EQ(entries(), QStringList{"sweep.csv"});

    // A write beyond the size limit fails, and so does every later one and
    // the commit, with the system's reason.
    struct rlimit previous;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    struct rlimit low = previous;
    low.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    {
        ReplacingFile file(path("sweep.csv"));
        EXPECT_TRUE(file.write(std::string(4000, 'x')));
        // 4000 + 200 = 4200 bytes cross the limit of 4096. The failure has to show at this very
        // write, not first at the commit.
        EXPECT_FALSE(file.write(std::string(200, 'y')));
        EXPECT_EQ(file.reason(), "File too large");
        // One more byte is refused too: after a failure the object stays failed, and the commit
        // below returns the first reason instead of installing a truncated file.
        EXPECT_FALSE(file.write("z"));
        EXPECT_EQ(file.commit().reason(), "File too large");
    }
    ::setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(contents("sweep.csv"), "header\nrow 1\n");
    EXPECT_EQ(entries(), QStringList{"sweep.csv"});

    // A bad target is known from construction on, before any write, and can be read from a const
    // object.
    const ReplacingFile refused(dir.path());
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.reason(), "not a regular file but a directory");
}

// Whether saveFile succeeds for a user who may write the file but not its
// folder: as this process when it is not the superuser (to whom folder
// permissions do not apply), else in a child that becomes nobody.
int savedAsUnprivileged(const QString& path, const QByteArray& data)
{
    // The result is 1 for saved and 0 for refused; 77 means the child could not change its user,
    // and -1 that it did not exit normally.
    if (::geteuid() != 0) return saveFile(path, data) ? 1 : 0;
    const pid_t child = ::fork();
    if (child == 0) {
        // The group must go first, since a process that has given up the superuser's id may no
        // longer change it. _exit skips exit handlers and destructors, so the child neither
        // reports test results nor removes the parent's temporary directory.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(77);
        ::_exit(saveFile(path, data) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The file is replaced by a new one beside it, never written in place: where
// the folder takes no new file, the save fails and the old file stays whole.
TEST_F(SafeFile, AFileInAFolderThatTakesNoNewFileIsRefusedNotOverwritten)
{
    put("kept.csv", "old\n");
    const QByteArray file = QFile::encodeName(path("kept.csv"));
    const QByteArray folder = QFile::encodeName(dir.path());
    // Anyone may write the file itself, so the folder's mode 0555, which allows entering and
    // listing but no new entries, is the one thing that stands in the way.
    ASSERT_EQ(::chmod(file.constData(), 0666), 0);
    ASSERT_EQ(::chmod(folder.constData(), 0555), 0);
    const int saved = savedAsUnprivileged(path("kept.csv"), "new\n");
    // Write permission returns before any check or skip can leave the test; otherwise an ordinary
    // user could not remove the temporary directory.
    ASSERT_EQ(::chmod(folder.constData(), 0755), 0);
    if (saved == 77) GTEST_SKIP() << "cannot become an unprivileged user here";
    // Comparing with 0, and not just with "not saved", also catches a child that crashed and gave
    // -1.
    EXPECT_EQ(saved, 0);
    EXPECT_EQ(contents("kept.csv"), "old\n");
    EXPECT_EQ(entries(), QStringList{"kept.csv"});
}

TEST_F(SafeFile, TheTypeOfAFileIsThatOfWhatItsLinksLeadTo)
{
    put("plain", "x");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    link("fifo", "to-fifo");
    link("to-fifo", "to-to-fifo");
    link("plain", "to-plain");
    link("self", "self");
    link("nothing", "dangling");
    put("end", "end");
    link("end", "chain0");
    for (int i = 1; i <= 40; ++i)
        link(QString("chain%1").arg(i - 1), QString("chain%1").arg(i));
    // A link to nothing counts as Missing, like an absent name. The link count outweighs the end
    // of the chain: chain39 is 40 links from "end" and Regular, while chain40 is 41 links away and
    // a LinkLoop, though the same regular file stands at its end.
    const struct
    {
        const char* name;
        FileType type;
    } cases[] = {
        {"plain", FileType::Regular},    {"to-plain", FileType::Regular},
        {"fifo", FileType::Fifo},        {"to-to-fifo", FileType::Fifo},
        {"folder", FileType::Directory}, {"self", FileType::LinkLoop},
        {"self/x", FileType::LinkLoop},  {"missing", FileType::Missing},
        {"dangling", FileType::Missing}, {"chain39", FileType::Regular},
        {"chain40", FileType::LinkLoop},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checkFileType(path(c.name)).type, c.type) << c.name;
}

TEST(SystemErrorText, IsEnglishWhateverTheLocale)
{
    // The name is copied because a later setlocale call may overwrite the buffer it returns.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed, the call returns null and changes nothing; the texts are
    // then compared under the current locale, and the test ends as skipped.
    const bool russian = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    const QString full = systemErrorText(ENOSPC);
    const QString large = systemErrorText(EFBIG);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(full, "No space left on device");
    EXPECT_EQ(large, "File too large");
    if (!russian) GTEST_SKIP() << "no Russian locale here to try";
}

} // namespace
} // namespace ondix
