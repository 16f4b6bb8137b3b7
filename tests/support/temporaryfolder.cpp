/*
 * Moves the whole process into a temporary folder and back, and writes test files, reporting a
 * failure to the running test.
 */
#include "tests/support/temporaryfolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace ondixtest {

// Objects that overlap must end in the reverse order of their making, as each one goes back to the
// directory it found.
TemporaryCurrentFolder::TemporaryCurrentFolder() : previous_(QDir::currentPath())
{
    entered_ = folder_.isValid() && QDir::setCurrent(folder_.path());
}

TemporaryCurrentFolder::~TemporaryCurrentFolder()
{
    // Left before the folder is removed, which it could not be while current.
    if (entered_) QDir::setCurrent(previous_);
}

QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        ADD_FAILURE() << "cannot open " << path.toStdString() << ": "
                      << file.errorString().toStdString();
    else if (file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString() << ": "
                      << file.errorString().toStdString();
    // Given after a failure too: ADD_FAILURE marks the test as failed but does not end it.
    return path;
}

} // namespace ondixtest
