#pragma once
// Files handed to the game from outside (scripts, layouts, the window's place, level lists) are
// read only when they are what they claim: a regular file, read whole, and no larger than the
// caller's bound. A folder, a FIFO or a device is refused without waiting on it.
#include <cstddef>
#include <string>

namespace engine {

// False with `why` set ("is a folder", "is larger than 1048576 bytes", "No such file or
// directory") when the file cannot be taken; `text` holds the whole file otherwise.
bool readInputFile(const std::string& path, std::size_t maxBytes, std::string& text, std::string& why);

}  // namespace engine
