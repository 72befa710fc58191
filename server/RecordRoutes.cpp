// The record's numbers: "X" / uid / group / key, written one at a time or several in one
// transaction, and read as a whole.
#include <cstdint>
#include <vector>

#include "platform/record/RecordSchema.h"
#include "server/Routes.h"

using nlohmann::json;

namespace {

const char* const kValueRule = "a value is a whole number from -2147483648 to 2147483647";

// The JSON library keeps a parsed non-negative integer as unsigned, and its signed test is true
// for those too, so the unsigned case comes first. 2147483647 passes there, 2147483648 gives
// nothing, and -2147483648 passes in the signed branch. A number written with a fraction, such as
// 1.0, is a float and is turned down, like a string or null.
std::optional<std::int32_t> wholeNumber(const json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u <= 2147483647ULL) return static_cast<std::int32_t>(u);
    } else if (v.is_number_integer()) {
        auto i = v.get<std::int64_t>();
        if (i >= -2147483648LL && i <= 2147483647LL) return static_cast<std::int32_t>(i);
    }
    return std::nullopt;
}

// The signed-in account, when it is the owner of the record the path names; answered otherwise.
std::optional<std::string> owner(Call& call) {
    auto uid = call.signedIn();
    if (!uid) return std::nullopt;
    // Group 0 is the whole matched path, so the uid is group 1. The comparison runs after
    // signedIn(), so a request without a valid session gets 401 and not 403.
    if (call.pathPart(1) != *uid) {
        call.refuse(record::Status::Forbidden, "an account reads and writes only its own record");
        return std::nullopt;
    }
    return uid;
}

}  // namespace

void mountRecordRoutes(Routes& routes) {
    routes.put(R"(/X/([^/]+)/([^/]+)/([^/]+))", "/X/:uid/:group/:key", [](Call& call) {
        auto uid = owner(call);
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        auto value = body->find("value");
        if (value == body->end()) return call.refuse(record::Status::BadRequest, "\"value\" must be given");
        std::optional<std::int32_t> v = wholeNumber(*value);
        if (!v) return call.refuse(record::Status::BadRequest, kValueRule);
        record::Reply<record::Ack> r =
            call.context.service.write(*uid, *uid, {record::Entry{call.pathPart(2), call.pathPart(3), *v}});
        if (!call.refused(r)) call.reply(json::object());
    });

    routes.patch(R"(/X/([^/]+))", "/X/:uid", [](Call& call) {
        auto uid = owner(call);
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        // Entries are gathered before anything is written, so one bad value in the last group
        // refuses the request with nothing stored. {"a":{"b":1,"c":2}} becomes (a, b, 1) and (a,
        // c, 2); an empty body hands the service an empty list.
        std::vector<record::Entry> entries;
        for (const auto& [group, keys] : body->items()) {
            if (!keys.is_object())
                return call.refuse(record::Status::BadRequest, "each group holds an object of keys and values");
            for (const auto& [key, value] : keys.items()) {
                std::optional<std::int32_t> v = wholeNumber(value);
                if (!v) return call.refuse(record::Status::BadRequest, kValueRule);
                entries.push_back({group, key, *v});
            }
        }
        record::Reply<record::Ack> r = call.context.service.write(*uid, *uid, std::move(entries));
        if (!call.refused(r)) call.reply(json::object());
    });

    routes.get(R"(/X/([^/]+))", "/X/:uid", [](Call& call) {
        auto uid = owner(call);
        if (!uid) return;
        record::Reply<record::Record> r = call.context.service.read(*uid, *uid);
        if (call.refused(r)) return;
        // Starting from an object makes an empty record answer {} and not null; the double index
        // below creates a group's object at its first key.
        json groups = json::object();
        for (const auto& [group, keys] : r.value)
            for (const auto& [key, value] : keys) groups[group][key] = value;
        call.reply({{"record", std::move(groups)}});
    });
}
