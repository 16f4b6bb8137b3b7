#pragma once

#include <exception>

namespace ondix {

// The one run-time failure of the program: a text that is no number, an integer
// or floating-point overflow, a division by zero, an invalid operation or an
// index outside a table. It is thrown at the failing operation and caught by the
// trap of the handler that is running, which shows that phase's message.
class Failure : public std::exception
{
public:
    const char* what() const noexcept override { return "run-time failure"; }
};

// Out of line and cold, so that the checks on the hot path stay small.
[[noreturn]] void fail();

} // namespace ondix
