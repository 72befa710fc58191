#pragma once
// The colour wheel popup: eight colours, one spin per opening, free. A spin counts itself in the
// store and records its time; the prize it lands on is shown, not paid.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "menus/rewards/SpinWheelTypes.h"
#include "platform/UI.h"

class SpinWheelWidget;
class WheelAnimator;

class SpinWheelPopup : public engine::Component {
public:
    static inline const std::string dateLastSpinKey = "date_last_spin";
    static inline const std::string numSpinsKey = "num_spins";
    // Animation triggers, one per colour, in the order of the widgets.
    static const int BlueDark, Green, Yellow, Orange, Pink, Red, Purple, BlueLight;
    static int triggerOf(int colour);  // 0 BlueDark ... 7 BlueLight

    WheelAnimator* wheelAnimator = nullptr;
    // The menu's alert banner: a spin the disk refused does not turn, and says why.
    std::function<void(const std::string&)> showAlert;
    engine::Image* coinImage = nullptr;
    engine::Text* costText = nullptr;
    SpinWheelWidget* blueDarkItem = nullptr;
    SpinWheelWidget* greenItem = nullptr;
    SpinWheelWidget* yellowItem = nullptr;
    SpinWheelWidget* orangeItem = nullptr;
    SpinWheelWidget* pinkItem = nullptr;
    SpinWheelWidget* redItem = nullptr;
    SpinWheelWidget* purpleItem = nullptr;
    SpinWheelWidget* blueLightItem = nullptr;
    std::vector<SpinWheelItem> spinWheelItems;
    bool isSpinning = false;
    int selectedItem = 0;
    bool isFreeSpin = false;
    int spinCost = 0;

    void start() override;
    void SetFreeSpin();
    void SetSpinCost();
    void SetInfo(const std::vector<SpinWheelItem>& items, int cost);
    void OnSpinButtonPressed();
    void OnSpinWheelAnimationFinished();
    void AwardPrize();

    // "date_last_spin" as read at start, when it was there and readable.
    bool lastSpinRead = false;
    // The invariant text of a local time: "MM/dd/yyyy HH:mm:ss".
    static std::string invariantDateTime(std::chrono::system_clock::time_point t);
};
