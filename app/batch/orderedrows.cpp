/*
 * Puts rows that threads finish in any order back into index order: put() parks them in a map, and
 * take() drains the unbroken run starting at next_, which makes room for threads blocked in
 * waitForRoom().
 */
#include "orderedrows.h"

namespace ondix::batch {

bool OrderedRows::waitForRoom(std::int64_t index)
{
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || index < next_ + window_; });
    return !closed_;
}

void OrderedRows::put(std::int64_t index, std::string rows)
{
    std::lock_guard lock(mutex_);
    done_.emplace(index, std::move(rows));
    // Rows of a later index cannot end the wait in take(), so they wake nobody.
    if (index == next_) ready_.notify_one();
}

std::int64_t OrderedRows::take(std::string& out, std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, wait, [&] { return closed_ || done_.contains(next_); });
    std::int64_t taken = 0;
    for (auto it = done_.find(next_); it != done_.end(); it = done_.find(next_)) {
        out += it->second;
        done_.erase(it);
        ++next_;
        ++taken;
    }
    if (taken > 0) room_.notify_all();
    return taken;
}

void OrderedRows::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    room_.notify_all();
    ready_.notify_all();
}

} // namespace ondix::batch
