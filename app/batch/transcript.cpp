/*
 * Both line overloads append to one buffer, which goes out at 64 KiB, on flush or on destruction.
 */
#include "app/batch/transcript.h"

#include <cerrno>

namespace ondix::batch {

namespace {
constexpr std::size_t flushSize = 1 << 16;
}

Transcript::Transcript(std::FILE* out) : out_(out)
{
    // Below the threshold, another 64 KiB still fits without reallocating.
    if (out_) buffer_.reserve(2 * flushSize);
}

Transcript::~Transcript()
{
    flush();
}

void Transcript::line(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    buffer_.append(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    buffer_ += '\n';
    flushIfLarge();
}

void Transcript::line(std::string_view utf8)
{
    buffer_ += utf8;
    buffer_ += '\n';
    flushIfLarge();
}

void Transcript::flushIfLarge()
{
    if (out_ && buffer_.size() >= flushSize) flush();
}

bool Transcript::flush()
{
    if (!out_) return true;
    // Keeps a stale errno from being reported as this write's reason.
    errno = 0;
    if (!buffer_.empty() && std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size())
        fail();
    // Dropped even after a failed write, so nothing is retried or piles up.
    buffer_.clear();
    if (std::fflush(out_) != 0) fail();
    return !failed_;
}

void Transcript::fail()
{
    if (!failed_) error_ = errno;
    failed_ = true;
}

} // namespace ondix::batch
