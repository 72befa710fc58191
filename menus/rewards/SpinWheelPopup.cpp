/*
 * Takes a press on the colour wheel through to its animation: the press is checked, then the
 * payment, count and time are committed, and only then is a colour picked and its trigger set.
 * start makes the spin free and zeroes the stored count, from which SetSpinCost works out a price.
 * While isSpinning is set, further presses are ignored.
 */
#include "menus/rewards/SpinWheelPopup.h"

#include <cstdio>

#include "menus/rewards/SpinWheelWidget.h"
#include "menus/rewards/WheelAnimator.h"
#include "menus/widgets/TextFit.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/WallClock.h"
#include "progress/DateTimeCode.h"
#include "progress/ProgressService.h"

using namespace engine;

const int SpinWheelPopup::BlueDark = WheelAnimator::StringToHash("BlueDark");
const int SpinWheelPopup::Green = WheelAnimator::StringToHash("Green");
const int SpinWheelPopup::Yellow = WheelAnimator::StringToHash("Yellow");
const int SpinWheelPopup::Orange = WheelAnimator::StringToHash("Orange");
const int SpinWheelPopup::Pink = WheelAnimator::StringToHash("Pink");
const int SpinWheelPopup::Red = WheelAnimator::StringToHash("Red");
const int SpinWheelPopup::Purple = WheelAnimator::StringToHash("Purple");
const int SpinWheelPopup::BlueLight = WheelAnimator::StringToHash("BlueLight");

int SpinWheelPopup::triggerOf(int colour) {
    // Must keep the order of the widgets in SetInfo, since one index stands for both: 2 is Yellow
    // here and yellowItem there.
    const int all[] = {BlueDark, Green, Yellow, Orange, Pink, Red, Purple, BlueLight};
    return colour >= 0 && colour < 8 ? all[colour] : 0;
}

std::string SpinWheelPopup::invariantDateTime(std::chrono::system_clock::time_point t) {
    DateTimeCode::LocalTime l = DateTimeCode::toLocal(t);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", l.month, l.day, l.year, l.hour, l.minute, l.second);
    return buf;
}

namespace {
bool readsAsDateTime(const std::string& s) {
    int mo, d, y, h, mi, se;
    char tail;
    // The seventh conversion succeeds only if text follows the seconds, so exactly six means a
    // full match. Only the form is checked, not the range of each number.
    return std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &se, &tail) == 6;
}
}  // namespace

void SpinWheelPopup::start() {
    if (Prefs::hasKey(dateLastSpinKey)) lastSpinRead = readsAsDateTime(Prefs::getString(dateLastSpinKey, ""));
    SetFreeSpin();
}

void SpinWheelPopup::SetFreeSpin() {
    isFreeSpin = true;
    if (coinImage) coinImage->gameObject()->setActive(false);
    if (costText) costText->gameObject()->setActive(false);
    Prefs::setInt(numSpinsKey, 0);
}

void SpinWheelPopup::SetSpinCost() {
    // The price rises by 200 with each counted spin: a count of 1 gives 100, 2 gives 300. A count
    // of 0 gives -100, which OnSpinButtonPressed refuses for a paid spin.
    spinCost = Prefs::getInt(numSpinsKey, 0) * 200 - 100;
    if (costText) costText->text = coinText(spinCost);
}

void SpinWheelPopup::SetInfo(const std::vector<SpinWheelItem>& items, int cost) {
    spinWheelItems = items;
    SpinWheelWidget* widgets[] = {blueDarkItem, greenItem, yellowItem, orangeItem, pinkItem, redItem, purpleItem, blueLightItem};
    // With fewer than eight items the remaining widgets keep what they showed. The cost is only
    // displayed below; the charge comes from spinCost.
    for (size_t i = 0; i < 8 && i < items.size(); ++i)
        if (widgets[i]) widgets[i]->SetInfo(items[i]);
    if (costText) costText->text = coinText(cost);
}

void SpinWheelPopup::OnSpinButtonPressed() {
    if (isSpinning) return;
    ProgressChange c;
    c.what = "a spin of the colour wheel";
    if (!isFreeSpin) {
        if (spinCost < 0 || ProgressService::instance().coins() < spinCost) return;
        c.spend = spinCost;
    }
    // The payment of a paid spin and its count are stored together.
    c.writes.emplace_back(numSpinsKey, PrefValue::ofInt(Prefs::getInt(numSpinsKey, 0) + 1));
    c.writes.emplace_back(dateLastSpinKey, PrefValue::ofString(invariantDateTime(WallClock::current().now())));
    // Committed before the wheel turns: after a refusal isSpinning is still false, so the player
    // can press again. Only a failure to save raises the alert; other refusals return silently.
    if (const CommitResult r = ProgressService::instance().commit(c); !r) {
        if (r.notSaved() && showAlert) showAlert(ProgressService::instance().notSavedText());
        return;
    }
    isSpinning = true;
    selectedItem = Random::range(0, 8);
    if (wheelAnimator) wheelAnimator->SetTrigger(triggerOf(selectedItem));
}

void SpinWheelPopup::OnSpinWheelAnimationFinished() {}

void SpinWheelPopup::AwardPrize() {}
