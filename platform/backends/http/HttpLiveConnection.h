#pragma once
// Live matches over HTTP with JSON (the protocol is in the README), on one kept-alive connection,
// acting for the account whose session token `token` holds (set by the record's connection that
// signed in). The token is sent as "Authorization: Bearer" and kept nowhere else.
#include <memory>
#include <string>

#include "platform/live/LiveConnection.h"
#include "platform/record/SessionToken.h"

namespace live {

class HttpLiveConnection : public LiveConnection {
public:
    // `baseUrl`: "http://host:port" or "https://host:port", optionally with a path the service is
    // mounted under. nullptr, and the reason in `error`, when it is not such an address.
    static std::unique_ptr<HttpLiveConnection> create(const std::string& baseUrl,
                                                      std::shared_ptr<const record::SessionToken> token,
                                                      std::string& error);
    ~HttpLiveConnection() override;

    Reply<std::vector<RoomInfo>> rooms() override;
    Reply<QueueState> joinQueue(int room, Variant variant) override;
    Reply<QueueState> queueState(int waitMs) override;
    Reply<Ack> leaveQueue() override;
    Reply<MatchView> match(const std::string& id) override;
    Reply<std::vector<Event>> events(const std::string& id, int after, int waitMs) override;
    Reply<std::vector<Event>> shoot(const std::string& id, int turn, const Shot& shot) override;
    Reply<Event> chat(const std::string& id, int smiley, const std::string& line) override;
    Reply<Leaderboard> leaderboard() override;
    void cancel() override;

    struct Impl;

private:
    explicit HttpLiveConnection(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace live
