#include "app/batch/orderedrows.h"

#include <algorithm>
#include <vector>

namespace ondix::batch {

bool OrderedRows::waitForRoom(std::int64_t index)
{
    // Most points are within the window: seen without taking the lock.
    if (index < nextShown_.load(std::memory_order_acquire) + window_)
        return !closedShown_.load(std::memory_order_acquire);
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
    bool ready = false;
    {
        std::lock_guard lock(mutex_);
        done_.emplace(index, std::move(rows));
        ready = batchReady();
    }
    // Woken outside the lock, so that the writer does not wake into a wait for it.
    if (ready) ready_.notify_one();
}

std::int64_t OrderedRows::take(std::string& out, std::chrono::milliseconds wait)
{
    // The rows are moved out under the lock and joined after it, so that the
    // workers handing over theirs meanwhile wait for no copy.
    std::vector<std::string> taken;
    {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, wait, [&] { return closed_ || batchReady(); });
        for (auto it = done_.find(next_); it != done_.end(); it = done_.find(next_)) {
            taken.push_back(std::move(it->second));
            done_.erase(it);
            ++next_;
        }
        nextShown_.store(next_, std::memory_order_release);
    }
    if (taken.empty()) return 0;
    room_.notify_all();
    for (const std::string& rows : taken)
        out += rows;
    return std::int64_t(taken.size());
}

void OrderedRows::close()
{
    std::lock_guard lock(mutex_);
    closed_ = true;
    closedShown_.store(true, std::memory_order_release);
    room_.notify_all();
    ready_.notify_all();
}

} // namespace ondix::batch
