#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace ondix::batch {

// The progress of a sweep on standard error: on a terminal a bar redrawn in
// place with the points done, the rate and the time left; elsewhere (a log
// file, a job scheduler) one line each time another tenth of the points is done.
class SweepProgress
{
public:
    SweepProgress(std::FILE* out, bool terminal, std::int64_t total);

    // done points after the given seconds since the start.
    void update(std::int64_t done, double seconds);
    // Once, before the first update: the sweep goes on with fewer worker
    // threads than asked, since the system would not start more (reason).
    void fewerWorkers(int started, int asked, const std::string& reason);
    // The sweep has ended, complete or not: the bar's line is ended.
    void finish(std::int64_t done, double seconds);

private:
    void draw(std::int64_t done, double seconds);

    std::FILE* out_;
    bool terminal_;
    std::int64_t total_;
    std::int64_t tenthsShown_ = 0;
    double drawnAt_ = -1;
    std::int64_t drawnDone_ = -1;
    bool drawn_ = false;
};

// "1:02:03" at an hour and more, else "2:03"; "?" when not known (negative).
std::string durationText(double seconds);

// The terminal bar: "[#####.....]  12/40 points  3.5 points/s  0:08 left".
std::string progressBarText(std::int64_t done, std::int64_t total, double seconds);

// The line for a log when a tenth of the points is done:
// "ondix-batch: sweep 30 % (12/40 points, 3.0 points/s, 0:09 left)".
std::string progressLineText(int percent, std::int64_t done, std::int64_t total, double seconds);

} // namespace ondix::batch
