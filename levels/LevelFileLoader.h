#pragma once
// Reads a level file: one level per line, one piece per comma-separated entry "x:height:z:type".
// This is the grammar of the shipped level lists and of the level tool's output. (The --layout
// option's files look alike but are a different grammar: their type codes are not crossed over.)
#include <string>
#include <string_view>
#include <vector>

#include "rules/GameTypes.h"
#include "rules/LevelLayout.h"

struct LevelFileResult {
    // One layout per non-empty line, in file order: every line before a malformed entry.
    std::vector<LevelLayout> levels;
    // One line naming the file, the line and the entry at fault; empty when all of it was read.
    std::string error;
    int errorLine = 0;   // 1-based line of the text (empty lines counted), 0 when fine
    int errorEntry = 0;  // 1-based entry of that line (empty entries counted)
    bool ok() const { return error.empty(); }
};

class LevelFileLoader {
public:
    // Challenge files keep men only; skill-shot files also keep the six obstacle kinds. Pieces of
    // any other code are skipped without looking at their position.
    static LevelFileResult load(std::string_view text, LEVEL_FROM family, std::string_view name);

    // The match's piece type for a file code, or -1 when the family skips the code. Codes 0 and 1
    // cross over: an entry of code 1 is a black man, one of code 0 a white man.
    static int pieceTypeFor(int code, LEVEL_FROM family);
};
