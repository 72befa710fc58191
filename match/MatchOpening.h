#pragma once
// The opening of a match by its mode: names and avatars on the panels, which top bar shows, who
// announces the first turn, the seating question of a local match.
#include <string>

class GameManager;

class MatchOpening {
public:
    explicit MatchOpening(GameManager& gm) : gm_(gm) {}
    void prepareMode();

private:
    std::string avatarFor(const std::string& index) const;
    GameManager& gm_;
};
