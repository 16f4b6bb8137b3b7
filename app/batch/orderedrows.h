#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace ondix::batch {

// The rows of finished points, handed to the writer in point order. Workers
// run at most `window` points ahead of the writer, which bounds the memory
// that a slow point can make the others fill. Every member is thread-safe.
class OrderedRows
{
public:
    // `count`: how many points there are.
    OrderedRows(std::int64_t window, std::int64_t count) : window_(window), count_(count) {}

    // Waits until point `index` is within the window; false when closed.
    bool waitForRoom(std::int64_t index);
    void put(std::int64_t index, std::string rows);
    // Appends the rows of the next points in order, waiting up to `wait` for
    // a batch of them (or a window's, when that is smaller) or the last of
    // all; returns how many points. The writer so wakes once a batch, not at
    // every point: each wake-up costs a switch to its thread.
    std::int64_t take(std::string& out, std::chrono::milliseconds wait);
    // Ends every wait: the sweep is over.
    void close();

private:
    bool batchReady() const;

    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::map<std::int64_t, std::string> done_;
    std::int64_t next_ = 0;
    // next_ and closed_ as the workers' waits read them without the lock.
    std::atomic<std::int64_t> nextShown_{0};
    std::atomic<bool> closedShown_{false};
    const std::int64_t window_, count_;
    static constexpr std::int64_t batch = 16;
    bool closed_ = false;
};

} // namespace ondix::batch
