#pragma once

#include <QString>

namespace ondixtest {

// Entries that are no regular files, where a program might read one: a FIFO
// (whose open waits for a writer), a socket, a character device like
// /dev/zero (endless), a directory and a link to itself.
enum class OddKind { Fifo, Socket, Device, Directory, LinkLoop };
inline constexpr OddKind oddKinds[] = {OddKind::Fifo, OddKind::Socket, OddKind::Device,
                                       OddKind::Directory, OddKind::LinkLoop};

const char* oddKindName(OddKind kind);

// Makes one at path, its folder too; false when the system does not let us
// (a device node needs the right to make one).
bool makeOddFile(const QString& path, OddKind kind);

// A device on which every write fails with "No space left on device": a node of
// our own in folder like /dev/full, else /dev/full itself; empty when neither
// can be had.
QString fullDevice(const QString& folder);

} // namespace ondixtest
