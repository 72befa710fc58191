#pragma once
// The JSON of live matches, one writer and one reader for each shape: the service writes with
// these and the clients read with them, so both sides agree on every field. A reader takes only
// what has the right type and bounds and leaves the rest at its default.
#include <nlohmann/json.hpp>

#include "platform/live/LiveTypes.h"

namespace live {

nlohmann::json toJson(const Event& e);
bool fromJson(const nlohmann::json& j, Event& out);
nlohmann::json toJson(const MatchView& v);
bool fromJson(const nlohmann::json& j, MatchView& out);
nlohmann::json toJson(const QueueState& q);
bool fromJson(const nlohmann::json& j, QueueState& out);
nlohmann::json toJson(const RoomInfo& r);
bool fromJson(const nlohmann::json& j, RoomInfo& out);
nlohmann::json toJson(const Leaderboard& b);
bool fromJson(const nlohmann::json& j, Leaderboard& out);

nlohmann::json toJson(const ManState& m);
bool fromJson(const nlohmann::json& j, ManState& out);
nlohmann::json toJson(const TurnInfo& t);
bool fromJson(const nlohmann::json& j, TurnInfo& out);

// A compact text of JSON; bytes that are not UTF-8 are replaced, never thrown on.
std::string dumpJson(const nlohmann::json& j);

}  // namespace live
