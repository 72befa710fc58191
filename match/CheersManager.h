#pragma once
// Cheers that slide or pop onto the game screen: a foul, a word of praise, the combo count.
#include <string>

#include "platform/Components.h"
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

    void start() override;
    void showCheer(const std::string& message, CHEER_TYPE cheerType);
    void playOneShotAudio(const engine::ClipPtr& clip, float volume);
};
