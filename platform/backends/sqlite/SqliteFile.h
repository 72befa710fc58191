#pragma once
// What every SQLite file of ours does with a file it cannot use.
#include <string>

namespace engine {

// Renames the file, and what SQLite keeps next to it, to "<path>.damaged-<n>" (the first free
// n); the new name, or empty when it could not be moved.
std::string moveSqliteFileAside(const std::string& path);

}  // namespace engine
