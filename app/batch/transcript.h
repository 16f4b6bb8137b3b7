#pragma once

#include <QString>
#include <cstdio>
#include <string>
#include <string_view>

namespace ondix::batch {

// The runner's standard output: UTF-8 lines ending in LF, collected in a buffer
// and written out in large pieces. Without a file (tests) it keeps everything.
class Transcript
{
public:
    explicit Transcript(std::FILE* out = nullptr);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void line(const QString& text);
    void line(std::string_view utf8);

    // Writes what is buffered to the file; false when this or an earlier
    // write failed.
    bool flush();
    // The errno of the first write that failed; 0 when none did (or when the
    // system gave no reason).
    int error() const { return error_; }

    // Everything written, when there is no file.
    const std::string& text() const { return buffer_; }

private:
    void flushIfLarge();
    void fail();

    std::FILE* out_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

} // namespace ondix::batch
