/*
 * Writes the app's version into a wired label once, when the component starts.
 */
#include "services/Txt_VersionSync.h"

#include "platform/Debug.h"
#include "platform/OsServices.h"

void Txt_VersionSync::start() {
    engine::Debug::require(label != nullptr, "the version label is wired");
    label->text = "Version: " + engine::OsServices::appVersion();
}
