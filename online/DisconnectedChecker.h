#pragma once
// The watch on the network: every frame it sets the connection state from the device's
// reachability, shows the disconnected panel where the player needs the network (home, an online
// match, a level), and ends an online match left in the background for more than a minute.
// ButtonNeedsInternet keeps a button pressable only while the game is connected.
#include <functional>
#include <string>

#include "menus/widgets/MenuTypes.h"
#include "platform/Object.h"
#include "platform/UI.h"

class DisconnectedChecker : public engine::Component {
public:
    engine::GameObject* disconnectedView = nullptr;
    engine::GameObject* connectingView = nullptr;
    bool isTryingReconnection = false;
    float timeOut = 3;
    engine::Image* statusButton = nullptr;
    engine::GameObject* toastBg = nullptr;
    engine::Text* toastText = nullptr;
    std::string wifiOn = "icons/wifi_on";
    std::string wifiOff = "icons/wifi_off";
    // Where the player is, as the hub's active scene says.
    std::function<SCENE_ON()> currentActiveScene;

    void start() override;
    void update() override;
    // Asks the interfaces at most twice a second anyway: a window that sleeps half a second at
    // most still notices.
    bool animates() const override { return false; }
    void onApplicationFocus(bool focus) override;
    void onApplicationPause(bool paused) override;

    void CheckInternetConnection();
    void CheckInternetConnectionStatusOnly();
    void retryConnection();
    void playOfflineAction();
    void statusButtonAction();
    void showToastWithMessage(const std::string& message);

private:
    bool panelWanted() const;
    // The network as the last check found it: playing offline, its return is said once.
    bool wasReachable_ = false;
};

class ButtonNeedsInternet : public engine::Component {
public:
    void update() override;
    bool animates() const override { return false; }  // follows the connection
};
