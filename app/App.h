#pragma once
#include <string>
#include <vector>

namespace app {

// Runs tivolan with these arguments (without the program name); returns the exit status.
int run(const std::vector<std::string>& args);

}  // namespace app
