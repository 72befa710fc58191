#pragma once
// What an error line may show of the input that caused it: a short piece, every byte outside
// printable ASCII written as \xNN, so that a huge entry or an escape sequence never reaches the
// terminal. An excerpt of an excerpt is the same text, so a line may pass through it again.
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

constexpr std::size_t kExcerptLength = 40;    // a quoted entry, word or line
constexpr std::size_t kPathExcerptLength = 160;  // a file name given on the command line
constexpr std::size_t kErrorLineLength = 400;    // a whole error line, whatever it quotes

// At most `limit` characters of output (escapes included), then "..." when `text` was cut.
std::string excerpt(std::string_view text, std::size_t limit = kExcerptLength);

}  // namespace app
