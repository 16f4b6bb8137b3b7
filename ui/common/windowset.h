#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace ondix {

// The program's secondary windows, at most one open window of each kind. Each
// is modeless and has no owner window. A kind joins the set with one call to
// add(); the set makes its window when it is first shown, brings an open one
// forward instead of making a second, counts the open ones and closes them in
// the order their kinds joined.
//
// The set owns its windows: a closed window is deleted (later, from the event
// loop, since a closing window may still be on the stack), and the set deletes
// the windows still there when it ends. Whatever a window refers to must
// therefore outlive the set.
class WindowSet
{
public:
    using Kind = int;
    using MakeWindow = std::function<QWidget*()>;

    WindowSet() = default;
    WindowSet(const WindowSet&) = delete;
    WindowSet& operator=(const WindowSet&) = delete;
    ~WindowSet();

    // A new kind of window, made by `make` whenever none of its kind is open.
    Kind add(MakeWindow make);

    // Shows the open window of the kind, brought forward, or makes and shows one.
    QWidget* show(Kind kind);
    // The open window of the kind, or nullptr.
    QWidget* window(Kind kind) const;
    template <class W> W* window(Kind kind) const { return dynamic_cast<W*>(window(kind)); }
    // Closes the window of the kind if it is open.
    void close(Kind kind);

    int openCount() const;
    void closeAll();

private:
    struct Entry
    {
        MakeWindow make;
        QPointer<QWidget> window; // set while made and not yet deleted
    };
    static bool isOpen(const Entry& entry);

    std::vector<Entry> entries_;
};

} // namespace ondix
