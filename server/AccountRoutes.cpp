// Sign-in, sessions and the account's own texts.
#include "server/Routes.h"

using nlohmann::json;

namespace {

// Leaves out the session token and its expiry; answerSession adds those, so the other account
// routes do not send the token back.
json accountJson(const record::Account& a) {
    return {{"uid", a.uid}, {"displayName", a.displayName}, {"email", a.email}, {"photoUrl", a.photoUrl}};
}

// The refusal check comes first because the value is read only from a reply that succeeded. The
// log is given the uid, not the token.
void answerSession(Call& call, const record::Reply<record::Session>& r) {
    if (call.refused(r)) return;
    access_log::account(r.value.account.uid);
    json answer = accountJson(r.value.account);
    answer["token"] = r.value.token;
    answer["expiresAt"] = r.value.expiresAt;
    call.reply(std::move(answer));
}

// A text field of the body; nothing (refused) when it is missing and required, or not a text.
std::optional<std::string> textField(Call& call, const json& body, const char* name, bool required) {
    auto it = body.find(name);
    // A missing optional field becomes an empty text, not nullopt, so callers cannot tell it from
    // one sent as "". A field that is present must be a text even when optional: a photoUrl of 5
    // is refused.
    if (it == body.end() && !required) return std::string();
    if (it == body.end() || !it->is_string()) {
        call.refuse(record::Status::BadRequest, std::string("\"") + name + "\" must be given as a text");
        return std::nullopt;
    }
    return it->get<std::string>();
}

}  // namespace

// The handlers are chains of checks with early returns, and the service is called only after all
// of them have passed.
void mountAccountRoutes(Routes& routes) {
    routes.post("/auth/anonymous", "/auth/anonymous", [](Call& call) {
        // The sign-in limit is tested before the body is looked at. No field is read here, yet a
        // body that call.body() does not accept still ends the request.
        if (!call.mayTrySignIn() || !call.body()) return;
        answerSession(call, call.context.service.signInAnonymously());
    });

    routes.post("/auth/social", "/auth/social", [](Call& call) {
        if (!call.mayTrySignIn()) return;
        auto body = call.body();
        if (!body) return;
        auto credential = textField(call, *body, "credential", true);
        if (!credential) return;
        answerSession(call, call.context.service.signInWithCredential(*credential));
    });

    routes.post("/auth/signout", "/auth/signout", [](Call& call) {
        if (!call.signedIn()) return;
        // The session is ended by its token, not by the uid, so the check above serves only as a
        // gate.
        record::Reply<record::Ack> r = call.context.service.signOut(call.bearerToken());
        if (!call.refused(r)) call.reply(json::object());
    });

    routes.get("/account", "/account", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        record::Reply<record::Account> r = call.context.service.account(*uid);
        if (!call.refused(r)) call.reply(accountJson(r.value));
    });

    routes.put("/account/profile", "/account/profile", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        // Both fields are checked before the update, so a bad photoUrl leaves the name unchanged
        // too. Leaving photoUrl out passes an empty text to updateProfile.
        auto name = textField(call, *body, "displayName", true);
        if (!name) return;
        auto photo = textField(call, *body, "photoUrl", false);
        if (!photo) return;
        record::Reply<record::Account> r = call.context.service.updateProfile(*uid, *name, *photo);
        if (!call.refused(r)) call.reply(accountJson(r.value));
    });

    routes.put("/account/email", "/account/email", [](Call& call) {
        auto uid = call.signedIn();
        if (!uid) return;
        auto body = call.body();
        if (!body) return;
        auto email = textField(call, *body, "email", true);
        if (!email) return;
        record::Reply<record::Account> r = call.context.service.updateEmail(*uid, *email);
        if (!call.refused(r)) call.reply(accountJson(r.value));
    });
}
