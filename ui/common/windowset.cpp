#include "ui/common/windowset.h"

namespace ondix {

WindowSet::~WindowSet()
{
    for (Entry& entry : entries_)
        delete entry.window.data();
}

WindowSet::Kind WindowSet::add(MakeWindow make)
{
    entries_.push_back({std::move(make), nullptr});
    return Kind(entries_.size() - 1);
}

bool WindowSet::isOpen(const Entry& entry)
{
    // A closed window is hidden at once and deleted later.
    return entry.window && entry.window->isVisible();
}

QWidget* WindowSet::show(Kind kind)
{
    Entry& entry = entries_.at(std::size_t(kind));
    if (!isOpen(entry)) {
        // Closing has hidden the old window, whose deletion is on its way
        // (asking again is harmless); showing again makes a new one from its
        // initial definition.
        if (entry.window) entry.window->deleteLater();
        entry.window = entry.make();
        entry.window->setAttribute(Qt::WA_DeleteOnClose);
    }
    QWidget* w = entry.window;
    w->show();
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->raise();
    w->activateWindow();
    return w;
}

QWidget* WindowSet::window(Kind kind) const
{
    const Entry& entry = entries_.at(std::size_t(kind));
    return isOpen(entry) ? entry.window.data() : nullptr;
}

void WindowSet::close(Kind kind)
{
    if (QWidget* w = window(kind)) w->close();
}

int WindowSet::openCount() const
{
    int n = 0;
    for (const Entry& entry : entries_)
        n += isOpen(entry) ? 1 : 0;
    return n;
}

void WindowSet::closeAll()
{
    for (Kind kind = 0; kind < Kind(entries_.size()); ++kind)
        close(kind);
}

} // namespace ondix
