#pragma once

#include <QString>
#include <cstdint>

namespace ondix {

// The messages and the title of the program's message boxes, in the language
// of the installed translation.
namespace messages {
QString title();
QString input();
QString computing();
QString report();
QString saving();
QString continueQuestion();
QString tablesFull();
QString tooManyRuns();
// The exact experiment: the front of that period never reaches the receiver.
QString frontNeverArrives(std::int32_t period);
} // namespace messages

} // namespace ondix
