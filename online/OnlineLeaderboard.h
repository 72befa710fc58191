#pragma once
// The week's leaderboard of matches against people, as the record service keeps it: the best
// players' rank, name, wins and winnings, and the player's own line. Its button shows only while
// the account is signed in to a service; without one there is no leaderboard to show.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/UI.h"

namespace live {
class LiveClient;
struct Leaderboard;
struct LeaderEntry;
}  // namespace live

class OnlineLeaderboard : public engine::Component {
public:
    struct Host {
        std::function<live::LiveClient*()> live;  // the signed-in account's, or nullptr
    };
    Host host;
    engine::GameObject* openButton = nullptr;
    engine::GameObject* panel = nullptr;
    engine::Text* status = nullptr;        // "Loading...", or why there is nothing
    std::vector<engine::Text*> rows;       // one line a player, best first
    engine::Text* you = nullptr;           // the player's own line

    void start() override;
    void update() override;
    void open();
    void close();
    // "3. Asha   2 wins   2,000"
    static std::string lineOf(const live::LeaderEntry& e);
    void show(const live::Leaderboard& board);

private:
    std::shared_ptr<int> asked_;  // an answer for a panel closed since finds it changed
};
