#include "tests/support/temporaryfolder.h"

#include <QDir>

namespace ondixtest {

TemporaryCurrentFolder::TemporaryCurrentFolder() : previous_(QDir::currentPath())
{
    entered_ = folder_.isValid() && QDir::setCurrent(folder_.path());
}

TemporaryCurrentFolder::~TemporaryCurrentFolder()
{
    // Left before the folder is removed, which it could not be while current.
    if (entered_) QDir::setCurrent(previous_);
}

} // namespace ondixtest
