/*
 * Runs the rewards view: one hourly card that pays at once, and daily cards taken in order, each
 * for a watched video. A claim is committed through ProgressService first; only then are the claim
 * time saved, the cards redrawn and the coins sent flying, so a failed commit pays and shows
 * nothing. The chosen daily card waits in lastRewardClickedIndex while its video runs. Card states
 * are worked out from stored flags and the timer controller at each setup, and update() writes the
 * countdowns.
 */
#include "menus/rewards/RewardManager.h"

#include "menus/rewards/CoinFlyer.h"
#include "menus/widgets/TextFit.h"
#include "menus/popups/PopupManager.h"
#include "menus/rewards/TimerMasterController.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/WallClock.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/RewardCards.h"
#include "progress/SoundSettings.h"
#include "services/AdsController.h"

using namespace engine;

namespace {
constexpr int kFlyingCoins = 20;
}

void RewardManager::start() {
    Debug::require(popupManager && showAlert && noVideo, "the rewards without the menu's popups and banner");
    setupRewardsView();
    audioSource = gameObject()->addComponent<AudioSource>();
    coinsCollected = Resources::instance().loadClip("Sounds/coin_sfx_1");
}

void RewardManager::alert(const std::string& text) {
    if (showAlert) showAlert(text);
}

// A view that is active itself but under a hidden parent counts as not shown.
bool RewardManager::isShown() const { return rewardsView && rewardsView->activeInHierarchy(); }

// Fetches the claim times and opens the view 0.2 s later. A second call within that time cancels
// the first, so the view opens once, 0.2 s after the last call.
void RewardManager::showRewardsView() {
    if (timerMasterController) timerMasterController->getBonusClaimedTimes();
    if (dailyTimerText) dailyTimerText->text.clear();
    // The clocks measure the spans from the fresh moments before the cards are set up.
    cancelInvoke("showRewardViewPart2");
    invoke("showRewardViewPart2", 0.2f, [this] { showRewardViewPart2(); });
}

void RewardManager::showRewardViewPart2() {
    // The cards are set up before the popup moves in, so it does not arrive with old ones.
    setupRewardsView();
    popupManager->animatePopupTowardsScreen(rewardsView);
}

void RewardManager::hideRewardsView() {
    isViewOpen = false;
    popupManager->animatePopupAwayFromScreen(rewardsView);
}

// Without a timer controller both states are ZERO. The cards follow from the stored flags and
// these two states, and every caller that needs fresh cards comes through here.
void RewardManager::setupRewardsView() {
    isViewOpen = true;
    const TIMESTAMP_STATUS hourly = timerMasterController ? timerMasterController->checkHourlyBonusAvailable() : TIMESTAMP_STATUS::ZERO;
    const TIMESTAMP_STATUS daily = timerMasterController ? timerMasterController->checkDailyBonusAvailable() : TIMESTAMP_STATUS::ZERO;
    const rewards::Flags before = rewards::readFlags();
    const rewards::CardsView v = rewards::setupCards(before, hourly, daily);
    // Taken marks that no longer hold are stored before the cards are drawn, because
    // setRewardCardView() reads the stored flags and not v. When nothing changed there is no
    // commit.
    if (v.taken != before) ProgressService::instance().commit(rewards::rearm(before, v.taken));
    for (int i = 0; i < rewards::kCards && i < int(rewardItemsList.size()); ++i) {
        // Must come before the button is set below, as it leaves each button not pressable.
        setRewardCardView(i);
        if (Button* b = rewardItemsList[size_t(i)].collectBtn) {
            b->interactable = v.pressable[size_t(i)];
            // A card that waits for the one before it looks it.
            if (auto* g = b->getComponent<CanvasGroup>()) g->alpha = b->interactable ? 1.0f : 0.45f;
        }
    }
}

// Draws a card as taken or not from its stored flag: the take button and the taken mark are never
// both up. Numbers are shown from 1, so index 0 reads "1".
void RewardManager::setRewardCardView(int index) {
    if (index < 0 || index >= int(rewardItemsList.size())) return;
    RewardItem& card = rewardItemsList[size_t(index)];
    const bool taken = LocalStorage::getInstance().getRewardItemClaimed(index) == Constants::TRUE_INT;
    if (card.collectBtn) {
        card.collectBtn->gameObject()->setActive(!taken);
        card.collectBtn->interactable = false;
    }
    if (card.collectedBtn) card.collectedBtn->setActive(taken);
    if (card.txtCoinValue) card.txtCoinValue->text = coinText(rewards::amountOf(index));
    if (card.txtNumber) card.txtNumber->text = std::to_string(index + 1);
}

void RewardManager::rewardCardAction(int index) {
    if (index < 0 || index >= rewards::kCards) return;
    LocalStorage& ls = LocalStorage::getInstance();
    // A card already taken in its period pays nothing, however it was reached.
    if (ls.getRewardItemClaimed(index) == Constants::TRUE_INT) return;
    if (index == rewards::kHourlyCard) {
        // The hourly card is also held back by this running timer, which is set to its maximum
        // after each hourly claim.
        if (ls.inAppTimer > 0) {
            alert(kDenied);
            return;
        }
        // Timer and claim time are touched only after the commit succeeds, so a claim that was not
        // saved can be tried again at once.
        if (const CommitResult r = ProgressService::instance().commit(rewards::hourlyClaim(WallClock::current().now())); !r)
            return notSaved(r);
        ls.inAppTimer = Constants::inAppTimerMax;
        if (timerMasterController) timerMasterController->saveHourlyClaimedTime();
        afterPayment(index);
        return;
    }
    // The daily cards are taken in order.
    for (int i = 1; i < index; ++i)
        if (ls.getRewardItemClaimed(i) != Constants::TRUE_INT) return;
    RewardedAds& videos = AdsController::Instance().rewardedAds;
    if (!videos.CheckLoaded()) {
        // Asks for one meanwhile; the card stays as it is.
        videos.ShowAd(nullptr);
        noVideo();
        return;
    }
    // Set before the video starts, as OnRewardedSuccess() learns from it which card to pay.
    lastRewardClickedIndex = index;
    // Nothing is paid at the press; any status other than COMPLETED counts as a failure.
    videos.ShowAd([this](AD_STATUS status) {
        if (status == AD_STATUS::COMPLETED)
            OnRewardedSuccess();
        else
            OnRewardedFailure();
    });
}

void RewardManager::OnRewardedSuccess() {
    const int index = lastRewardClickedIndex;
    // The index is -1 once it has been used or the video failed, so a second report for the same
    // video pays nothing.
    if (index < 1 || index >= rewards::kCards) return;
    lastRewardClickedIndex = -1;
    // Checked again because the card's state may have changed while the video ran.
    if (LocalStorage::getInstance().getRewardItemClaimed(index) == Constants::TRUE_INT) return;
    const TIMESTAMP_STATUS daily = timerMasterController ? timerMasterController->checkDailyBonusAvailable() : TIMESTAMP_STATUS::ZERO;
    // While a period runs, taking further daily cards does not move its start.
    const bool startsPeriod = daily == TIMESTAMP_STATUS::ZERO || daily == TIMESTAMP_STATUS::TRUE;
    if (const CommitResult r = ProgressService::instance().commit(rewards::dailyClaim(index, WallClock::current().now(), startsPeriod)); !r)
        return notSaved(r);
    // If card 1 started the period, taking card 2 within it leaves the saved time alone, so the
    // countdown does not begin again.
    if (startsPeriod && timerMasterController) timerMasterController->saveDailyClaimedTime();
    afterPayment(index);
}

void RewardManager::OnRewardedFailure() {
    // Forgets the card, so a later success report cannot pay for it.
    lastRewardClickedIndex = -1;
    alert(kWatchWhole);
}

// The message appears only when the result says the save failed; other refusals just redraw the
// cards from what is stored.
void RewardManager::notSaved(const CommitResult& r) {
    if (r.notSaved()) alert(ProgressService::instance().notSavedText());
    setupRewardsView();
}

void RewardManager::afterPayment(int index) {
    setupRewardsView();
    // The list may be shorter than the number of cards, or the card may have no picture; the coins
    // then fly without a source.
    Image* from = rewardItemsList.size() > size_t(index) ? rewardItemsList[size_t(index)].imgCoins : nullptr;
    flyCoins(from ? from->gameObject() : nullptr, coinDestination);
}

void RewardManager::flyCoins(GameObject* source, GameObject* destination) {
    if (coinFlyer) {
        // Coins go on the coin layer if there is one, otherwise under the source, otherwise the
        // maker gets no parent.
        Transform* parent = coinLayer ? coinLayer : (source ? source->transform() : nullptr);
        // The balance counts up as the coins arrive, not when they set off.
        if (balanceCount) balanceCount->awaitLanding();
        for (int i = 0; i < kFlyingCoins; ++i) {
            GameObject* coin = coinFlyer(parent);
            // The maker can return nothing, and then no further coins are tried.
            if (!coin) break;
            auto* f = coin->addComponent<CoinFlyer>();
            f->flyerType = COIN_FLYER_TYPE::COLLECTING_REWARD;
            // These fields are set after addComponent() and are read when the coin's start() runs,
            // so they must be filled in right here.
            f->source = source;
            f->destination = destination;
            // Each coin reports its own landing. The counter is captured directly, so the callback
            // does not reach back into this manager.
            if (balanceCount) f->onLanded = [count = balanceCount] { count->landed(); };
        }
    }
    // One sound for the whole flight, played even when no coin maker is set.
    if (audioSource && coinsCollected && SoundSettings::sfxOn()) audioSource->playOneShot(coinsCollected, 1.0f);
}

void RewardManager::onApplicationFocus(bool focus) {
    // Time may have passed while the application was in the background, so a shown view works out
    // again which cards can be taken.
    if (focus && isShown()) setupRewardsView();
}

void RewardManager::update() {
    if (!isViewOpen) return;
    LocalStorage& ls = LocalStorage::getInstance();
    const rewards::Flags taken = rewards::readFlags();
    // The hourly countdown stands on its own card and is written only while that card is taken.
    if (taken[0] && !rewardItemsList.empty() && rewardItemsList[0].txtCollected)
        rewardItemsList[0].txtCollected->text = rewards::DisplayTime(ls.hourlyTimeSpan, TIME_TYPE::HOURLY);
    bool anyDaily = false;
    // The daily cards share one countdown, and a single taken one is enough to show it. If none is
    // taken the text is left as it was; showRewardsView() clears it on opening.
    for (int i = 1; i < rewards::kCards; ++i) anyDaily = anyDaily || taken[size_t(i)];
    if (anyDaily && dailyTimerText) dailyTimerText->text = "Resets in " + rewards::DisplayTime(ls.dailyTimeSpan, TIME_TYPE::DAILY);
}
