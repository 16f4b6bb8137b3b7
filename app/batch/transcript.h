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

    // Writes what is buffered to the file; false when the write failed.
    bool flush();

    // Everything written, when there is no file.
    const std::string& text() const { return buffer_; }

private:
    void flushIfLarge();

    std::FILE* out_;
    std::string buffer_;
    bool failed_ = false;
};

} // namespace ondix::batch
