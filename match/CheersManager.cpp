/*
 * Shows cheers by sliding or stretching an element in, holding it and taking it away. With a
 * queue, showCheer posts a message whose callbacks run put and takeDown; without one it calls put
 * directly. put stores the running sequence per cheer type, so that takeDown can end it early. The
 * combo text doubles as the match counter, so counts arriving while the bubble is up are held back
 * and written by comboLeft.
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
    if (clip && audioSource && SoundSettings::sfxOn()) audioSource->playOneShot(clip, volume);
}

void CheersManager::setComboCount(const std::string& count) {
    if (comboUp_) {
        // Only the latest held count survives; earlier ones are overwritten.
        pendingCount_ = count;
        return;
    }
    if (comboText) comboText->text = count;
}

void CheersManager::showCheer(const std::string& message, CHEER_TYPE cheerType) {
    if (!queue) {
        put(message, cheerType);
        return;
    }
    QueuedMessage m;
    // The queue gets the address of the sequence slot, not a sequence: the slot is filled when put
    // runs. It therefore points into this object.
    m.element = &running_[int(cheerType)];
    m.text = message;
    switch (cheerType) {
        // The foul strip stands where the banners do. The bare word says nothing more beside a
        // foul's own banner or toast.
        case CHEER_TYPE::FOUL:
            m.slot = MessageSlot::BANNER;
            m.priority = MessagePriority::FOUL;
            m.optional = message == "Foul";
            // Matches the slide in put: 0.4 in, 2.0 held and 0.2 out make 2.6 seconds. The word of
            // praise takes 0.3, 1.5 and 0.1, hence 1.9. Change the two places together.
            m.duration = 2.6f;
            break;
        case CHEER_TYPE::HAPPY_WORD: m.slot = MessageSlot::TOAST; m.priority = MessagePriority::TURN; m.duration = 1.9f; break;
        case CHEER_TYPE::COMBO:
            m.slot = MessageSlot::COMBO;
            m.priority = MessagePriority::TURN;
            m.duration = 2.6f;
            m.replacesItsOwn = true;
            break;
    }
    // Text and type are captured by value, because the message may be shown after this call has
    // returned.
    m.show = [this, message, cheerType] { put(message, cheerType); };
    m.hide = [this, cheerType] { takeDown(cheerType); };
    queue->post(std::move(m));
}

void CheersManager::takeDown(CHEER_TYPE cheerType) {
    SequencePtr& seq = running_[int(cheerType)];
    if (seq && !seq->isComplete()) seq->kill(true);
    seq.reset();
    GameObject* el = cheerType == CHEER_TYPE::COMBO ? combo : cheerType == CHEER_TYPE::FOUL ? foul : happyWord;
    // The element is switched off here as well, since a sequence cut short may not have reached
    // its own closing step.
    if (el) el->setActive(false);
    if (cheerType == CHEER_TYPE::COMBO) comboLeft();
}

void CheersManager::comboLeft() {
    // Both the end of the slide and takeDown lead here; the flag makes the second call do nothing.
    if (!comboUp_) return;
    comboUp_ = false;
    if (!pendingCount_.empty() && comboText) comboText->text = pendingCount_;
    pendingCount_.clear();
}

void CheersManager::put(const std::string& message, CHEER_TYPE cheerType) {
    const float W = float(Engine::current().screenWidth());
    auto slide = [&](GameObject* el, Text* text, float from, float to, float out, const ClipPtr& clip, float vol, float stay) {
        // An absent element gives an empty sequence, which is why the combo case tests it before
        // adding its callback.
        if (!el) return SequencePtr();
        Transform* t = el->transform();
        Vec3 p = t->position();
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
        return seq;
    };
    switch (cheerType) {
        case CHEER_TYPE::COMBO:
            // The new bubble brings its own count, so an older held one must not overwrite it
            // afterwards.
            pendingCount_.clear();
            // Without a combo element no slide would end and release the counter, so the flag
            // stays down and counts are written directly.
            comboUp_ = combo != nullptr;
            // On a screen 1000 wide the combo comes in from 2000, stops at 1000 and leaves the
            // same way; the foul comes from -1000 to 0.
            running_[int(cheerType)] = slide(combo, comboText, 2 * W, W, 2 * W, sfx_combo, 0.4f, 2.0f);
            if (running_[int(cheerType)]) running_[int(cheerType)]->appendCallback([this] { comboLeft(); });
            break;
        case CHEER_TYPE::FOUL: running_[int(cheerType)] = slide(foul, foulText, -W, 0, -W, sfx_foul, 0.8f, 2.0f); break;
        case CHEER_TYPE::HAPPY_WORD: {
            if (!happyWord) return;
            Transform* t = happyWord->transform();
            Vec3 s = t->localScale();
            // The word opens vertically: only y runs from 0 to 1 and back, while x and z keep
            // their size.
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
            GameObject* el = happyWord;
            seq->appendCallback([el] { el->setActive(false); });
            running_[int(cheerType)] = seq;
            break;
        }
    }
}
