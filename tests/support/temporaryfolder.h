#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace ondixtest {

// A fresh temporary folder made the current directory for as long as the
// object lives; the previous current directory comes back at its end, and the
// folder goes with everything in it.
class TemporaryCurrentFolder
{
public:
    TemporaryCurrentFolder();
    ~TemporaryCurrentFolder();
    TemporaryCurrentFolder(const TemporaryCurrentFolder&) = delete;
    TemporaryCurrentFolder& operator=(const TemporaryCurrentFolder&) = delete;

    // False when the folder could not be made or entered.
    bool isValid() const { return entered_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    QString previous_;
    bool entered_ = false;
};

// Writes bytes into the file name (which may lie in a subfolder that exists)
// of folder, made or emptied first, and gives its path; the test fails when
// the file cannot be written whole.
QString writeFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes);

} // namespace ondixtest
