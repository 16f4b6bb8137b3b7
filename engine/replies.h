#pragma once

namespace ondix {

// Reply codes of a Yes/No question.
inline constexpr int replyYes = 6;
inline constexpr int replyNo = 7;

} // namespace ondix
