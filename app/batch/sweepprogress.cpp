#include "app/batch/sweepprogress.h"

#include <charconv>
#include <cmath>

namespace ondix::batch {

namespace {

constexpr int barWidth = 30;

// Points per second with one decimal, in the C form whatever the C locale.
std::string rateText(std::int64_t done, double seconds)
{
    if (done <= 0 || seconds <= 0) return "-";
    char buf[32];
    const auto end =
        std::to_chars(buf, buf + sizeof buf, double(done) / seconds, std::chars_format::fixed, 1)
            .ptr;
    return std::string(buf, end);
}

// The time the remaining points take at the rate so far; negative when unknown.
double secondsLeft(std::int64_t done, std::int64_t total, double seconds)
{
    if (done <= 0 || seconds <= 0) return -1;
    return double(total - done) * seconds / double(done);
}

std::string twoDigits(long n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string pointsText(std::int64_t done, std::int64_t total)
{
    return std::to_string(done) + '/' + std::to_string(total) + " points";
}

} // namespace

void SweepProgress::fewerWorkers(int started, int asked, const std::string& reason)
{
    std::fprintf(out_,
                 "ondix-batch: only %d of %d worker threads could be started (%s); "
                 "the sweep goes on with %d\n",
                 started, asked, reason.c_str(), started);
}

std::string durationText(double seconds)
{
    if (seconds < 0 || !std::isfinite(seconds)) return "?";
    const long whole = std::lround(seconds);
    const long hours = whole / 3600, minutes = whole / 60 % 60, secs = whole % 60;
    if (hours > 0) return std::to_string(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(secs);
    return std::to_string(minutes) + ':' + twoDigits(secs);
}

std::string progressBarText(std::int64_t done, std::int64_t total, double seconds)
{
    const std::int64_t filled = total > 0 ? done * barWidth / total : barWidth;
    std::string bar = "[" + std::string(std::size_t(filled), '#') +
                      std::string(std::size_t(barWidth - filled), '.') + "]  ";
    return bar + pointsText(done, total) + "  " + rateText(done, seconds) + " points/s  " +
           durationText(secondsLeft(done, total, seconds)) + " left";
}

std::string progressLineText(int percent, std::int64_t done, std::int64_t total, double seconds)
{
    return "ondix-batch: sweep " + std::to_string(percent) + " % (" + pointsText(done, total) +
           ", " + rateText(done, seconds) + " points/s, " +
           durationText(secondsLeft(done, total, seconds)) + " left)";
}

SweepProgress::SweepProgress(std::FILE* out, bool terminal, std::int64_t total)
    : out_(out), terminal_(terminal), total_(total)
{
}

void SweepProgress::update(std::int64_t done, double seconds)
{
    if (terminal_) {
        // A few redraws a second are enough to read, and cost nothing; the
        // last point done is shown at once, and once.
        if (drawn_ && (drawnDone_ == total_ || (done < total_ && seconds - drawnAt_ < 0.2))) return;
        draw(done, seconds);
        return;
    }
    if (total_ <= 0) return;
    // One line for each tenth, also when the points of several tenths end at once.
    const std::int64_t tenths = done * 10 / total_;
    for (; tenthsShown_ < tenths; ++tenthsShown_)
        std::fprintf(out_, "%s\n",
                     progressLineText(int(tenthsShown_ + 1) * 10, done, total_, seconds).c_str());
    std::fflush(out_);
}

void SweepProgress::finish(std::int64_t done, double seconds)
{
    if (!terminal_) return;
    if (!drawn_ || drawnDone_ != done) draw(done, seconds);
    std::fputc('\n', out_);
    std::fflush(out_);
}

void SweepProgress::draw(std::int64_t done, double seconds)
{
    // Back to the start of the line; the clear to its end removes a longer
    // previous text.
    std::fprintf(out_, "\r%s\033[K", progressBarText(done, total_, seconds).c_str());
    std::fflush(out_);
    drawn_ = true;
    drawnAt_ = seconds;
    drawnDone_ = done;
}

} // namespace ondix::batch
