#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <string_view>

class QIODevice;
class QSaveFile;

namespace ondix {

// What became of writing a file: written, or why not, in one line of text.
class SaveResult
{
public:
    static SaveResult written() { return SaveResult(); }
    static SaveResult failed(const QString& reason);

    explicit operator bool() const { return reason_.isEmpty(); }
    const QString& reason() const { return reason_; }

private:
    SaveResult() = default;
    QString reason_;
};

// Every file the program writes goes through saveFile, whole or not at all.
//
// The path, after its symbolic links are followed, must name a regular file or
// nothing; a directory, a device, a FIFO, a socket or a loop of links is
// refused and left as it was. The bytes go to a temporary file beside the
// target that replaces it only once complete, so a write that fails (a full
// disk, a file size limit) keeps the old file and leaves no temporary file.
SaveResult saveFile(const QString& path, const QByteArray& data);

// The same, with the bytes that writer puts on the device it is given (in
// memory); writer returns false when it could not produce them, and then
// nothing is written.
SaveResult saveFile(const QString& path, const std::function<bool(QIODevice&)>& writer);

// A file written piece by piece by the rules of saveFile: the pieces go to a
// temporary file beside the target, which replaces the target only at
// commit(). Destroyed uncommitted (a failure, a stop), it leaves the target as
// it was and no temporary file. While it exists, the file size limit's signal
// is ignored, so that a write beyond the limit is an error of that write.
class ReplacingFile
{
public:
    explicit ReplacingFile(const QString& path);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Whether the temporary file is open and every write so far succeeded.
    explicit operator bool() const { return reason_.isEmpty(); }
    // Why not, in one line of text.
    const QString& reason() const { return reason_; }

    // False (with the reason) when the bytes could not all be written; the
    // file is then never committed.
    bool write(std::string_view bytes);
    // Syncs the temporary file and renames it into place.
    SaveResult commit();

private:
    class SizeSignalIgnored;
    std::unique_ptr<SizeSignalIgnored> sizeSignal_;
    std::unique_ptr<QSaveFile> file_;
    QString reason_;
};

// What a path leads to once its symbolic links are followed (with the same
// limit on a chain of links as saveFile).
enum class FileType {
    Regular,
    Missing,
    Directory,
    CharacterDevice,
    BlockDevice,
    Fifo,
    Socket,
    Other,
    LinkLoop,
    Unknown // the system could not tell (errorNumber says why)
};
struct FileCheck
{
    FileType type = FileType::Unknown;
    int errorNumber = 0; // for Unknown
};

// Every file the programs read is checked with this before it is opened: a
// FIFO or a device would block the open or the read, or never end.
FileCheck checkFileType(const QString& path);

// The system's text for an errno value ("No space left on device"), in
// English whatever the user's locale.
QString systemErrorText(int error);

} // namespace ondix
