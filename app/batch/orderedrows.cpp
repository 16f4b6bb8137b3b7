#include "orderedrows.h"

#include <algorithm>

namespace ondix::batch {

bool OrderedRows::waitForRoom(std::int64_t index)
{
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] { return closed_ || index < next_ + window_; });
    return !closed_;
}

bool OrderedRows::batchReady() const
{
    // A batch (or the whole window, when that is smaller), or the last point.
    const std::int64_t enough = std::min(batch, window_);
    std::int64_t ready = 0; // points done in order from next_
    while (ready < enough && done_.contains(next_ + ready))
        ++ready;
    return ready == enough || (ready > 0 && next_ + ready == count_);
}

void OrderedRows::put(std::int64_t index, std::string rows)
{
    std::lock_guard lock(mutex_);
    done_.emplace(index, std::move(rows));
    if (batchReady()) ready_.notify_one();
}

std::int64_t OrderedRows::take(std::string& out, std::chrono::milliseconds wait)
{
    std::unique_lock lock(mutex_);
    ready_.wait_for(lock, wait, [&] { return closed_ || batchReady(); });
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
