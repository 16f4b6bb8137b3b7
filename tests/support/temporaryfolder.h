#pragma once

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

} // namespace ondixtest
