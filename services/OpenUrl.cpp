/*
 * Opens the button's link through the system, falling back to the default link and logging a
 * refusal.
 */
#include "services/OpenUrl.h"

#include "platform/Debug.h"
#include "platform/OsServices.h"
#include "progress/Constants.h"

using namespace engine;

void OpenUrl::start() {
    if (url.empty()) url = Constants::DEFAULT_URL;
}

void OpenUrl::openUrl() {
    if (url.empty()) url = Constants::DEFAULT_URL;
    if (!OsServices::current().openUrl(url)) Debug::log("Link refused: " + url.substr(0, 80));
}
