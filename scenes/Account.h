#pragma once
// The cloud account and the social login of the run, made once by the first scene that needs them
// (when the program set up an account), with the provider's sign-in screen over every scene. They
// live in the engine's persistent scene.
#include "platform/Engine.h"

class AuthDbManager;
class DataManager;
class FbController;

namespace scenes {

struct AccountHandles {
    AuthDbManager* auth = nullptr;
    FbController* social = nullptr;
};

// Both null when the run has no account.
AccountHandles ensureAccount();
// The hub's side of the login: its completion, its failure and the photo in the avatar list.
void wireAccount(DataManager* hub, AccountHandles account);

}  // namespace scenes
