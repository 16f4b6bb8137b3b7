/*
 * Makes file system entries that are not regular files, mostly through POSIX calls. The parent
 * folder is made first, then one system call per kind (or makeSocket) makes the entry, and a
 * failure comes back as false. An entry already at the path is a failure too, not a reuse.
 */
#include "tests/support/oddfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace ondixtest {

const char* oddKindName(OddKind kind)
{
    switch (kind) {
    case OddKind::Fifo:
        return "a FIFO";
    case OddKind::Socket:
        return "a socket";
    case OddKind::Device:
        return "a device";
    case OddKind::Directory:
        return "a directory";
    case OddKind::LinkLoop:
        return "a link loop";
    }
    return "?";
}

namespace {

bool makeSocket(const QByteArray& name)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // Equality is refused as well: one byte of sun_path stays for the closing zero, which the
    // zeroed address supplies.
    if (size_t(name.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    // It is bind() that makes the entry; the entry outlives the descriptor closed next.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

} // namespace

bool makeOddFile(const QString& path, OddKind kind)
{
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case OddKind::Fifo:
        return ::mkfifo(name.constData(), 0666) == 0;
    case OddKind::Socket:
        return makeSocket(name);
    case OddKind::Device:
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 5)) == 0; // like /dev/zero
    case OddKind::Directory:
        return QDir().mkdir(path);
    case OddKind::LinkLoop:
        return ::symlink(name.constData(), name.constData()) == 0;
    }
    return false;
}

QString fullDevice(const QString& folder)
{
    QString full = folder + QStringLiteral("/full");
    if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0)
        full = QStringLiteral("/dev/full");
    struct stat st;
    // Checked for either path: /dev/full may be missing when mknod was refused or found the name
    // taken.
    if (::stat(QFile::encodeName(full).constData(), &st) != 0 || !S_ISCHR(st.st_mode)) return {};
    return full;
}

} // namespace ondixtest
