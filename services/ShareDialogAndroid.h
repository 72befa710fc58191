#pragma once
// The share action: the challenge text with the store link offered to other apps (a phone's share
// sheet; on the desktop, the clipboard, with a toast saying so). One share at a time.
#include <functional>
#include <string>

#include "platform/Object.h"
#include "platform/UI.h"

class ShareDialogAndroid : public engine::Component {
public:
    bool isFocus = true;
    bool isProcessing = false;
    // A toast under the share button that tells the player where the text went.
    engine::GameObject* toastView = nullptr;
    engine::Text* toastText = nullptr;

    static inline const std::string SUBJECT = "I challenge you to beat my high score in Tivolan";
    static std::string shareBody();  // the text, ending in the store link

    void start() override;
    void ShareText();
    void onApplicationFocus(bool focus);
};
