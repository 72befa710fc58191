#pragma once
// One board of the composer: which base, design and mandala it is made of.
struct BoardIndexer {
    int baseIndex = 0;
    int designIndex = 0;
    int mandelaIndex = 0;
};
