#include "menus/DataManager.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "menus/TextFit.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "progress/Constants.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"
#include "progress/SoundSettings.h"

using namespace engine;

// ---- the hub ----

void DataManager::awake() {
    if (instance && instance != this) {
        GameObject::destroy(gameObject());
        return;
    }
    instance = this;
    GameObject::dontDestroyOnLoad(gameObject());
}

void DataManager::onDestroy() {
    if (instance == this) instance = nullptr;
}

void DataManager::start() {
    if (instance != this) return;
    audioSource = gameObject()->addComponent<AudioSource>();
    Resources& r = Resources::instance();
    buttonClickClip = r.loadClip("Sounds/" + Constants::AUDIO_BUTTONCLICK);
    levelStartClip = r.loadClip("Sounds/sfx2_levelstart");
    buttonClickClip2 = r.loadClip("Sounds/sfx2_button2");
    if (!playerStats) loadRecord();
}

void DataManager::loadRecord() {
    LoadPlayerData();
    playerStats = std::make_unique<PlayerStats>();
}

void DataManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void DataManager::playLevelStartClip() { playOneShotAudio(levelStartClip, 0.5f); }

void DataManager::LoadPlayerData() {
    std::string stored = Prefs::getString("PlayerData", "");
    if (!stored.empty() && PlayerData::fromJson(stored, playerData)) return;
    playerData = PlayerData{};
    playerData.GetUserCoin();
    playerData.GetPlayerName();
    playerData.GetPlayerAvatar();
    setPlayerUI();
}

void DataManager::SavePlayerData() { Prefs::setString("PlayerData", playerData.toJson()); }

void DataManager::applyServerValues() {
    LocalStorage& ls = LocalStorage::getInstance();
    if (ls.serverCoins > 0) {
        playerData.OverRideCoins();
        setPlayerUI();
    }
    if (ls.serverLevelOn > 0) {
        Prefs::setInt(Constants::LEVEL_ON_KEY, ls.serverLevelOn);
        ls.serverLevelOn = 0;
    }
    if (ls.serverLevelOn2 > 0) {
        Prefs::setInt(Constants::SK_LEVEL_ON_KEY, ls.serverLevelOn2);
        ls.serverLevelOn2 = 0;
    }
    Statistics cloud;
    auto take = [](int& v, int& into) {
        into = v > 0 ? v : 0;
        v = 0;
    };
    take(ls.serverPlayed, cloud.played);
    take(ls.serverWon, cloud.won);
    take(ls.serverLost, cloud.lost);
    take(ls.serverStreak, cloud.streaks);
    take(ls.serverWinnings, cloud.winnings);
    take(ls.serverBestStreak, cloud.bestStreak);
    if (cloud.played || cloud.won || cloud.lost || cloud.streaks || cloud.winnings || cloud.bestStreak) {
        if (playerStats)
            playerStats->restore(cloud);
        else
            ProgressService::instance().restore(cloud);
    }
}

void DataManager::update() {
    if (instance != this) return;
    // The balance shown is the record's own, whatever changed it.
    if (txt_CoinValue) txt_CoinValue->text = coinText(ProgressService::instance().coins());
    applyServerValues();
}
