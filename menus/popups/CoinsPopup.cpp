/*
 * Fills one popup with either of two messages and slides the close button into the offer's place
 * when there is no offer.
 */
#include "menus/popups/CoinsPopup.h"

#include "menus/popups/PopupManager.h"
#include "menus/widgets/TextFit.h"
#include "platform/Debug.h"

using namespace engine;

std::string CoinsPopup::shortBy(std::int64_t missing) {
    return "You need " + coinText(missing) + (missing == 1 ? " more coin" : " more coins");
}

void CoinsPopup::showWith(const std::string& heading, const std::string& text, bool offer) {
    Debug::require(title && message && offerButton && closeButton && popups && openRewards,
                   "the coins popup without its parts");
    // The layout positions are read once, before the first move below; read again after
    // showNoVideo(), the close button would report the offer's place as its own.
    if (!placed_) {
        placed_ = true;
        closeAt_ = closeButton->rect()->anchoredPosition;
        offerAt_ = offerButton->rect()->anchoredPosition;
    }
    title->text = heading;
    message->text = text;
    offerButton->setActive(offer);
    closeButton->rect()->anchoredPosition = offer ? closeAt_ : offerAt_;
    // Over whatever popup asked for it (the reward cards).
    transform()->setAsLastSibling();
    popups->animatePopupTowardsScreen(gameObject());
}

void CoinsPopup::showShortBy(std::int64_t missing) { showWith(kShortTitle, shortBy(missing), true); }

void CoinsPopup::showNoVideo() { showWith(kNoVideoTitle, kNoVideo, false); }

void CoinsPopup::offerAction() {
    // Closing only starts an animation, so the reward cards open while this popup is still
    // shrinking.
    hide();
    openRewards();
}

void CoinsPopup::hide() {
    if (popups) popups->animatePopupAwayFromScreen(gameObject());
}
