/*
 * Keeps the leaderboard button in step with the service and fills the panel from an answer that
 * arrives later. open() clears the old lines and asks, show() writes the result, and close() drops
 * the token that lets an answer in.
 */
#include "online/OnlineLeaderboard.h"

#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"
#include "platform/live/LiveClient.h"

using namespace engine;

void OnlineLeaderboard::start() {
    Debug::require(host.live && openButton && panel && status && you && !rows.empty(), "the leaderboard without its views");
    panel->setActive(false);
    openButton->setActive(host.live() != nullptr);
}

void OnlineLeaderboard::update() {
    const bool service = host.live() != nullptr;
    if (openButton->activeSelf() != service) openButton->setActive(service);
    // Losing the service also closes an open panel, and with it any answer still awaited.
    if (!service && panel->activeSelf()) close();
}

void OnlineLeaderboard::open() {
    live::LiveClient* client = host.live();
    if (!client) return;
    for (Text* r : rows) r->text.clear();
    you->text.clear();
    status->text = "Loading...";
    panel->setActive(true);
    // Each opening makes a new token and the callback holds it only weakly, so closing or
    // reopening expires earlier requests.
    asked_ = std::make_shared<int>(0);
    std::weak_ptr<int> asked = asked_;
    client->leaderboard([this, asked](const live::Reply<live::Leaderboard>& r) {
        if (asked.expired()) return;
        if (!r.ok()) {
            status->text = "The leaderboard cannot be reached now";
            return;
        }
        show(r.value);
    });
}

void OnlineLeaderboard::close() {
    asked_.reset();
    panel->setActive(false);
}

std::string OnlineLeaderboard::lineOf(const live::LeaderEntry& e) {
    return std::to_string(e.rank) + ". " + e.name + "   " + std::to_string(e.wins) + (e.wins == 1 ? " win   " : " wins   ") +
           coinText(e.winnings);
}

void OnlineLeaderboard::show(const live::Leaderboard& board) {
    status->text = board.entries.empty() ? "No matches won this week yet" : "";
    // Rows past the last entry are blanked, and entries past the last row are not shown.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->text = i < board.entries.size() ? lineOf(board.entries[i]) : "";
    you->text = board.you ? "You: " + lineOf(*board.you) : "You: no win this week yet";
}
