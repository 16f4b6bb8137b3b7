#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QIODevice;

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

// The system's text for an errno value ("No space left on device"), in
// English whatever the user's locale.
QString systemErrorText(int error);

} // namespace ondix
