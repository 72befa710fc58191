/*
 * Passes the privacy-policy address to the operating system to open.
 */
#include "menus/profile/Btn_PrivacyAction.h"

#include "platform/OsServices.h"
#include "progress/Constants.h"

void Btn_PrivacyAction::openPrivacyPolicy() { engine::OsServices::current().openUrl(Constants::PRIVACY_URL); }
