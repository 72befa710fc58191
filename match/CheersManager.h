#pragma once
// Cheers that slide or pop onto the game screen: a foul, a word of praise, the combo count.
#include <string>

#include "menus/popups/MessageQueue.h"
#include "platform/Components.h"
#include "platform/Tween.h"
#include "platform/UI.h"

enum class CHEER_TYPE { FOUL = 0, HAPPY_WORD = 1, COMBO = 2 };

class CheersManager : public engine::Component {
public:
    engine::GameObject* foul = nullptr;
    engine::GameObject* happyWord = nullptr;
    engine::GameObject* combo = nullptr;
    engine::Text* foulText = nullptr;
    engine::Text* happyWordText = nullptr;
    engine::Text* comboText = nullptr;  // also the combo counter of the match
    engine::ClipPtr sfx_foul, sfx_happyWord, sfx_combo;
    engine::AudioSource* audioSource = nullptr;
    MessageQueue* queue = nullptr;

    void start() override;
    void showCheer(const std::string& message, CHEER_TYPE cheerType);
    // The combo counter. While the combo bubble is up it keeps the count it came with; a reset of
    // the counter is written when the bubble has gone.
    void setComboCount(const std::string& count);
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);

private:
    void put(const std::string& message, CHEER_TYPE cheerType);
    void takeDown(CHEER_TYPE cheerType);
    void comboLeft();
    engine::SequencePtr running_[3];
    std::string pendingCount_;
    bool comboUp_ = false;
};
