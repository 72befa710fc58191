/*
 * Shares the challenge text through the system, with isProcessing blocking a second tap until the
 * first share ends. With a clipboard share a timer ends it and a toast tells the result; with a
 * share sheet, regained focus ends it.
 */
#include "services/ShareDialogAndroid.h"

#include "platform/Debug.h"
#include "platform/OsServices.h"
#include "progress/Constants.h"

using namespace engine;

// On the desktop nothing takes the focus away; a tap this soon after is still the same share.
constexpr float kDesktopShareTime = 0.5f;
constexpr float kToastTime = 2.5f;

std::string ShareDialogAndroid::shareBody() {
    return "I challenge you to beat my high score in Tivolan.Get the game from the link below. \nCheers\n\n" +
           Constants::DEFAULT_URL;
}

void ShareDialogAndroid::start() {
    Debug::require(toastView && toastText, "the share toast is wired");
    toastView->setActive(false);
}

void ShareDialogAndroid::ShareText() {
    if (isProcessing) return;
    isProcessing = true;
    OsServices& os = OsServices::current();
    const bool taken = os.shareText(SUBJECT, shareBody(), "Share your high score");
    if (os.sharesByClipboard()) {
        toastText->text = taken ? "Copied to the clipboard: paste it to a friend" : "Could not copy the text";
        toastView->setActive(true);
        // The lock ends after 0.5 s but the toast stays for 2.5 s, so sharing again is possible
        // while it shows.
        invoke("shareDone", kDesktopShareTime, [this] { isProcessing = false; });
        invoke("hideToast", kToastTime, [this] { toastView->setActive(false); });
    } else if (!taken) {
        // No sheet opened, so no focus change can be counted on to release the lock.
        isProcessing = false;
    }
}

void ShareDialogAndroid::onApplicationFocus(bool focus) {
    isFocus = focus;
    // Back from the share sheet.
    if (focus && !OsServices::current().sharesByClipboard()) isProcessing = false;
}
