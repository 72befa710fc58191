#pragma once
// The privacy button: opens the privacy-policy address in the system's browser.
#include "platform/Object.h"

class Btn_PrivacyAction : public engine::Component {
public:
    void openPrivacyPolicy();
};
