#include "engine/safefile.h"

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

FileType typeOf(mode_t mode)
{
    if (S_ISREG(mode)) return FileType::Regular;
    if (S_ISDIR(mode)) return FileType::Directory;
    if (S_ISCHR(mode)) return FileType::CharacterDevice;
    if (S_ISBLK(mode)) return FileType::BlockDevice;
    if (S_ISFIFO(mode)) return FileType::Fifo;
    if (S_ISSOCK(mode)) return FileType::Socket;
    return FileType::Other;
}

QString typeText(FileType type)
{
    switch (type) {
    case FileType::Directory:
        return QStringLiteral("a directory");
    case FileType::CharacterDevice:
        return QStringLiteral("a character device");
    case FileType::BlockDevice:
        return QStringLiteral("a block device");
    case FileType::Fifo:
        return QStringLiteral("a FIFO");
    case FileType::Socket:
        return QStringLiteral("a socket");
    default:
        return QStringLiteral("of an unknown kind");
    }
}

// The file a path leads to once the links of its last part are followed (the
// system follows those of the directories on the way), and its type.
struct Target
{
    QString path;
    FileCheck check;
};

Target followLinks(const QString& path)
{
    QString current = path;
    for (int links = 0;; ++links) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st;
        if (::lstat(native.constData(), &st) != 0) {
            const int error = errno;
            // A missing directory on the way shows when the file is opened.
            if (error == ENOENT) return {current, {FileType::Missing}};
            if (error == ELOOP) return {{}, {FileType::LinkLoop}};
            return {{}, {FileType::Unknown, error}};
        }
        if (!S_ISLNK(st.st_mode)) return {current, {typeOf(st.st_mode)}};
        if (links == maxLinks) return {{}, {FileType::LinkLoop}};

        QByteArray target(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        const ssize_t length = ::readlink(native.constData(), target.data(), size_t(target.size()));
        // A link that changed under us (longer now than lstat said) is
        // read again on the next round.
        if (length < 0) return {{}, {FileType::Unknown, errno}};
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

// Writes all the bytes at the file descriptor; the system's reason when it
// could not.
QString writeAll(int fd, std::string_view data)
{
    const char* next = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0 && errno == EINTR) continue;
        // A write that makes no progress would never end.
        if (written <= 0) return systemErrorText(written < 0 ? errno : EIO);
        next += written;
        left -= std::size_t(written);
    }
    return {};
}

// The file a path leads to when it may be written (a regular file or
// nothing), else why not.
QString writableTarget(const QString& path, QString& target)
{
    if (path.isEmpty()) return QStringLiteral("no file name");
    const Target followed = followLinks(path);
    switch (followed.check.type) {
    case FileType::Regular:
    case FileType::Missing:
        target = followed.path;
        return {};
    case FileType::LinkLoop:
        return QStringLiteral("a loop of symbolic links");
    case FileType::Unknown:
        return systemErrorText(followed.check.errorNumber);
    default:
        return QStringLiteral("not a regular file but ") + typeText(followed.check.type);
    }
}

} // namespace

// A write beyond the file size limit must fail as an error of the write, not
// end the program by its signal with the temporary file left behind.
class ReplacingFile::SizeSignalIgnored
{
public:
    SizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        restore_ = ::sigaction(SIGXFSZ, &ignore, &previous_) == 0;
    }
    ~SizeSignalIgnored()
    {
        if (restore_) ::sigaction(SIGXFSZ, &previous_, nullptr);
    }
    SizeSignalIgnored(const SizeSignalIgnored&) = delete;
    SizeSignalIgnored& operator=(const SizeSignalIgnored&) = delete;

private:
    struct sigaction previous_ = {};
    bool restore_ = false;
};

ReplacingFile::ReplacingFile(const QString& path)
{
    QString target;
    reason_ = writableTarget(path, target);
    if (!reason_.isEmpty()) return;
    sizeSignal_ = std::make_unique<SizeSignalIgnored>();
    file_ = std::make_unique<QSaveFile>(target);
    // Never fall back to writing the target in place: that is not atomic.
    file_->setDirectWriteFallback(false);
    if (!file_->open(QIODevice::WriteOnly)) {
        reason_ = file_->errorString();
        if (reason_.isEmpty()) reason_ = QStringLiteral("unknown error");
    }
}

// An uncommitted QSaveFile removes its temporary file; the size signal's
// handling comes back after that.
ReplacingFile::~ReplacingFile()
{
    file_.reset();
    sizeSignal_.reset();
}

bool ReplacingFile::write(std::string_view bytes)
{
    if (!reason_.isEmpty()) return false;
    // The bytes go straight to the temporary file, so that a short write and
    // a failed sync are seen with the system's reason; QSaveFile::commit
    // would miss both and put a cut-off file in place of the old one.
    reason_ = writeAll(file_->handle(), bytes);
    return reason_.isEmpty();
}

SaveResult ReplacingFile::commit()
{
    if (!reason_.isEmpty()) return SaveResult::failed(reason_);
    if (::fsync(file_->handle()) != 0)
        reason_ = systemErrorText(errno);
    else if (!file_->commit())
        reason_ = file_->errorString();
    if (!reason_.isEmpty()) return SaveResult::failed(reason_);
    return SaveResult::written();
}

FileCheck checkFileType(const QString& path)
{
    if (path.isEmpty()) return {FileType::Missing};
    return followLinks(path).check;
}

namespace {

SaveResult writeTarget(const QString& path, std::string_view data)
{
    ReplacingFile file(path);
    file.write(data);
    return file.commit();
}

} // namespace

SaveResult saveFile(const QString& path, const QByteArray& data)
{
    return writeTarget(path, std::string_view(data.constData(), std::size_t(data.size())));
}

SaveResult saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer)
{
    QString target;
    if (const QString refusal = writableTarget(path, target); !refusal.isEmpty())
        return SaveResult::failed(refusal);
    // The contents are made in memory first: a writer that fails leaves no
    // trace on the disk.
    QByteArray data;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::WriteOnly) || !writer(buffer))
        return SaveResult::failed(QStringLiteral("the contents could not be produced"));
    buffer.close();
    return writeTarget(target, std::string_view(data.constData(), std::size_t(data.size())));
}

} // namespace ondix
