/*
 * Shows short messages during a match as tween sequences with a sound: combo and foul banners
 * slide in from opposite sides, and a happy word unfolds in height. start loads the clips and adds
 * the audio source. Each sequence ends by switching its object off, so a cheer needs no call to
 * hide it.
 */
#include "match/CheersManager.h"

#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/SoundSettings.h"

using namespace engine;

void CheersManager::start() {
    Resources& r = Resources::instance();
    sfx_foul = r.loadClip("Sounds/cheer_foul");
    sfx_happyWord = r.loadClip("Sounds/cheer_happyword");
    sfx_combo = r.loadClip("Sounds/sfx_streak2");
    audioSource = gameObject()->addComponent<AudioSource>();
}

void CheersManager::playOneShotAudio(const ClipPtr& clip, float volume) {
    // A clip that failed to load, or a cheer before start, just stays silent.
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void CheersManager::showCheer(const std::string& message, CHEER_TYPE cheerType) {
    const float W = float(Engine::current().screenWidth());
    // The captures by reference are sound only because slide runs within this call; the callback
    // that runs later copies its pointer instead.
    auto slide = [&](GameObject* el, Text* text, float from, float to, float out, const ClipPtr& clip, float vol, float stay) {
        if (!el) return;
        Transform* t = el->transform();
        Vec3 p = t->position();
        // Placed at the starting point before it is switched on, so it does not flash at its old
        // place.
        t->setPosition({from, p.y, p.z});
        if (text) text->text = message;
        el->setActive(true);
        playOneShotAudio(clip, vol);
        auto seq = Tweens::sequence();
        auto in = Tweens::moveX(t, to, 0.4f);
        in->setEase(Ease::InOutBack);
        seq->append(in);
        seq->appendInterval(stay);
        seq->append(Tweens::moveX(t, out, 0.2f));
        seq->appendCallback([el] { el->setActive(false); });
    };
    switch (cheerType) {
        // On a screen 1000 wide the combo goes from 2000 to 1000 and back, taking 0.4 + 2.0 + 0.2
        // = 2.6 seconds.
        case CHEER_TYPE::COMBO: slide(combo, comboText, 2 * W, W, 2 * W, sfx_combo, 0.4f, 2.0f); break;
        // The foul comes from the left: from -1000 to 0 and back.
        case CHEER_TYPE::FOUL: slide(foul, foulText, -W, 0, -W, sfx_foul, 0.8f, 2.0f); break;
        case CHEER_TYPE::HAPPY_WORD: {
            if (!happyWord) return;
            Transform* t = happyWord->transform();
            Vec3 s = t->localScale();
            // Only the height is animated, from 0 to 1 and back to 0; x and z keep the scale they
            // had.
            t->setLocalScale({s.x, 0, s.z});
            if (happyWordText) happyWordText->text = message;
            happyWord->setActive(true);
            playOneShotAudio(sfx_happyWord, 0.8f);
            auto seq = Tweens::sequence();
            auto grow = Tweens::scale(t, {s.x, 1, s.z}, 0.3f);
            grow->setEase(Ease::InOutBack);
            seq->append(grow);
            seq->appendInterval(1.5f);
            seq->append(Tweens::scale(t, {s.x, 0, s.z}, 0.1f));
            // A local copy lets the callback hold the object itself and not this component.
            GameObject* el = happyWord;
            seq->appendCallback([el] { el->setActive(false); });
            break;
        }
    }
}
