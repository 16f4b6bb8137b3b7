#include "safefile.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ondix {

QString systemErrorText(int error)
{
    // The C locale's texts, so that a line of the program reads in one
    // language whatever the user's locale says.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
    return QString::fromUtf8(c ? ::strerror_l(error, c) : std::strerror(error));
}

SaveResult SaveResult::failed(const QString& reason)
{
    SaveResult result;
    result.reason_ = reason.isEmpty() ? QStringLiteral("unknown error") : reason;
    return result;
}

namespace {

// As many links in a row as the system follows before it reports a loop.
constexpr int maxLinks = 40;

QString kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) return QStringLiteral("a directory");
    if (S_ISCHR(mode)) return QStringLiteral("a character device");
    if (S_ISBLK(mode)) return QStringLiteral("a block device");
    if (S_ISFIFO(mode)) return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode)) return QStringLiteral("a socket");
    return QStringLiteral("of an unknown kind");
}

// The file a path leads to once the links of its last part are followed (the
// system follows those of the directories on the way), or why it may not be
// written.
struct Target
{
    QString path;
    QString refusal;
};

Target followLinks(const QString& path)
{
    QString current = path;
    for (int links = 0;; ++links) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0) {
            const int error = errno;
            // Nothing there: the write creates the file. A missing directory
            // on the way shows when the file is opened.
            if (error == ENOENT) return {current, {}};
            if (error == ELOOP) return {{}, QStringLiteral("a loop of symbolic links")};
            return {{}, systemErrorText(error)};
        }
        if (S_ISREG(st.st_mode)) return {current, {}};
        if (!S_ISLNK(st.st_mode))
            return {{}, QStringLiteral("not a regular file but ") + kindOf(st.st_mode)};
        if (links == maxLinks) return {{}, QStringLiteral("a loop of symbolic links")};

        QByteArray target(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
        // A link that changed under us (longer now than lstat said) is
        // read again on the next round.
        if (length < 0) return {{}, systemErrorText(errno)};
        if (length >= target.size()) {
            --links;
            continue;
        }
        target.truncate(length);
        const QString next = QFile::decodeName(target);
        // A relative target is relative to the directory holding the link
        // (for a link in the current directory, the prefix is empty).
        current = next.startsWith(u'/') ? next : current.left(current.lastIndexOf(u'/') + 1) + next;
    }
}

// A write beyond the file size limit must fail as an error of the write, not
// end the program by its signal with the temporary file left behind.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (restore_) ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ = {};
    bool restore_ = false;
};

// Writes all the bytes at the file descriptor; the system's reason when it
// could not.
QString writeAll(int fd, const QByteArray& data)
{
    const char* next = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, size_t(left));
        if (written < 0 && errno == EINTR) continue;
        // A write that makes no progress would never end.
        if (written <= 0) return systemErrorText(written < 0 ? errno : EIO);
        next += written;
        left -= written;
    }
    return {};
}

// The file a path leads to, or why it may not be written.
Target targetOf(const QString& path)
{
    if (path.isEmpty()) return {{}, QStringLiteral("no file name")};
    return followLinks(path);
}

SaveResult writeTarget(const QString& target, const QByteArray& data)
{
    QSaveFile file(target);
    // Never fall back to writing the target in place: that is not atomic.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) return SaveResult::failed(file.errorString());
    // The bytes go straight to the temporary file, so that a short write and
    // a failed sync are seen with the system's reason; QSaveFile::commit
    // would miss both and put a cut-off file in place of the old one. An
    // uncommitted QSaveFile removes its temporary file.
    const FileSizeSignalIgnored sizeLimitIsAnError;
    const QString writeError = writeAll(file.handle(), data);
    if (!writeError.isEmpty()) return SaveResult::failed(writeError);
    if (::fsync(file.handle()) != 0) return SaveResult::failed(systemErrorText(errno));
    if (!file.commit()) return SaveResult::failed(file.errorString());
    return SaveResult::written();
}

} // namespace

SaveResult saveFile(const QString& path, const QByteArray& data)
{
    const Target target = targetOf(path);
    if (!target.refusal.isEmpty()) return SaveResult::failed(target.refusal);
    return writeTarget(target.path, data);
}

SaveResult saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    const Target target = targetOf(path);
    if (!target.refusal.isEmpty()) return SaveResult::failed(target.refusal);
    // The contents are made in memory first: a writer that fails leaves no
    // trace on the disk.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !writer(buffer))
        return SaveResult::failed(QStringLiteral("the contents could not be produced"));
    buffer.close();
    return writeTarget(target.path, data);
}

} // namespace ondix
