/*
 * Shows smileys and text lines as timed bubbles for both sides and decides whether the bot
 * replies. A press passes from picker to bubble, and the relay callback then picks the path: set,
 * it gets the message at once; unset, the end of the bubble's sequence asks for a bot reply.
 * Replies are drawn by chance, only on the player's turn, and come back through the same opponent
 * bubbles that receive() uses.
 */
#include "online/MultiplayerUiController.h"

#include "platform/Debug.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Tween.h"
#include "progress/SoundSettings.h"

using namespace engine;

const std::array<std::string, 26> MultiplayerUiController::listChats = {
    "Awesome",       "Play Fast",   "Good Game",   "Hi",            "Hello",         "Oops",         "Nice Shot",
    "Thanks",        "You're Welcome", "Lucky Shot", "So Close!",    "Trick Shot",    "Ehh..",        "You'll Lose",
    "I'll Win",      "Queen is mine!", "Bye",       "Well Played",   "Master Stroke", "Later",        "Play Later",
    "Clock is Ticking", "Add Me", "Let's Play", "Well Done", "Royal Master"};

void MultiplayerUiController::awake() { audioSource_ = gameObject()->addComponent<AudioSource>(); }

void MultiplayerUiController::start() {
    // The smiley list, its buttons and the turn and relay callbacks are not required here; they
    // are tested where they are used.
    Debug::require(chatBox && chatboxP1 && chatboxP2 && chatboxP1Main && chatboxP2Main && chatTextBox && chatTextBoxP1 &&
                       chatTextBoxP2 && chatTextP1 && chatTextP2 && chatItemHolder && chatItem,
                   "the chat without its bubbles and pickers");
    for (GameObject* g : {chatboxP1, chatboxP2, chatTextBoxP1, chatTextBoxP2, chatBox, chatTextBox}) g->setActive(false);
    Resources& r = Resources::instance();
    chatSound_ = r.loadClip("Sounds/chat_sound");
    chatBoxOpenedSound_ = r.loadClip("Sounds/sfx_chatOpen");
}

void MultiplayerUiController::playChat(const ClipPtr& clip, float volume) {
    if (clip && SoundSettings::sfxOn()) audioSource_->playOneShot(clip, volume);
}

bool MultiplayerUiController::playersTurn() const { return currentTurn && currentTurn() == TURN::PLAYER_1; }

void MultiplayerUiController::chatButtonAction() {
    if (chatBox->activeSelf())
        chatBox->setActive(false);
    else
        openChatBox();
}

void MultiplayerUiController::openChatBox() {
    // Filling comes first because it raises canOpenChatBox, which starts false; tested before it,
    // the first press would open nothing.
    fillChatItems();
    if (!canOpenChatBox) return;
    chatTextBox->setActive(false);
    chatBox->setActive(true);
    playChat(chatBoxOpenedSound_, 1.0f);
}

void MultiplayerUiController::fillChatItems() {
    // A picker with more or fewer buttons than smileys never opens.
    if (chatItems.size() != smileyList.size()) return;
    canOpenChatBox = true;
    for (size_t k = 0; k < chatItems.size(); ++k) chatItems[k]->sprite = smileyList[k];
}

void MultiplayerUiController::sendChatButtonAction(int index) {
    // currentTurn is only tested for being set, not called, so the player can send smileys during
    // the opponent's turn too.
    if (!currentTurn) return;
    sendChatP1(index);
}

void MultiplayerUiController::openChatTextBox() {
    if (!hasChatMade) {
        createChatView();
        return;
    }
    if (chatTextBox->activeSelf()) {
        chatTextBox->setActive(false);
        return;
    }
    chatBox->setActive(false);
    chatTextBox->setActive(true);
    playChat(chatBoxOpenedSound_, 1.0f);
}

void MultiplayerUiController::createChatView() {
    for (const std::string& line : listChats) {
        Button* b = chatItem(chatItemHolder, line);
        Text* text = b->gameObject()->getComponentInChildren<Text>(true);
        b->addListener([this, text] { chatTextButtonAction(text); });
    }
    // Set before calling back: openChatTextBox() builds the list while this is false, so the two
    // would otherwise call each other without end.
    hasChatMade = true;
    openChatTextBox();
}

void MultiplayerUiController::chatTextButtonAction(Text* txtBox) {
    if (!txtBox || txtBox->text.empty()) return;
    chatTextBox->setActive(false);
    const std::string line = txtBox->text;
    chatTextP1->text = line;
    chatTextBoxP1->setActive(true);
    canOpenTextBox = false;
    // Counts the sequences still to end. Lines sent at 0 s and 1 s make it 2; the first ends at
    // 2.2 s and leaves 1, so the bubble stays until the second ends at 3.2 s.
    ++textBubbles_;
    auto seq = Tweens::sequence();
    seq->appendInterval(0.2f);
    seq->appendCallback([this] { playChat(chatSound_, 0.5f); });
    seq->appendInterval(2.0f);
    seq->appendCallback([this, line] {
        // A second line sent meanwhile keeps the bubble up until its own time is over.
        if (--textBubbles_ == 0) {
            chatTextBoxP1->setActive(false);
            canOpenTextBox = true;
        }
        if (!relay) thinkTextReplyForP2(CHAT_TYPE::RESPONSE, line);
    });
    if (relay) relay(-1, line);
}

void MultiplayerUiController::smileyBubble(GameObject* box, Image* main, int index, bool fromPlayer) {
    // Tested before anything changes, since receive() passes on an index that came from the other
    // person.
    if (index < 0 || size_t(index) >= smileyList.size()) return;
    chatBox->setActive(false);
    main->sprite = smileyList[size_t(index)];
    // Scaled to nothing before the box is shown, so the smiley grows in from zero. The whole
    // sequence lasts 1.6 s: 0.2 wait, 0.2 growing, 1.0 held, 0.2 shrinking.
    main->transform()->setLocalScale({0, 0, 0});
    box->setActive(true);
    auto seq = Tweens::sequence();
    seq->appendInterval(0.2f);
    seq->appendCallback([this] { playChat(chatSound_, 0.5f); });
    seq->append(Tweens::scale(main->transform(), {1, 1, 1}, 0.2f));
    seq->appendInterval(1.0f);
    seq->append(Tweens::scale(main->transform(), {0, 0, 0}, 0.2f));
    seq->appendCallback([this, box, index, fromPlayer] {
        box->setActive(false);
        // Only the player's own smiley asks for a reply, so a bot's smiley cannot set off another
        // one.
        if (fromPlayer && !relay) thinkReplyForP2(CHAT_TYPE::RESPONSE, index);
    });
    if (fromPlayer && relay) relay(index, "");
}

void MultiplayerUiController::sendChatP1(int index) { smileyBubble(chatboxP1, chatboxP1Main, index, true); }
void MultiplayerUiController::sendChatP2(int index) { smileyBubble(chatboxP2, chatboxP2Main, index, false); }

void MultiplayerUiController::chatTextAction(const std::string& textValue) {
    if (textValue.empty()) return;
    chatTextP2->text = textValue;
    chatTextBoxP2->setActive(true);
    auto seq = Tweens::sequence();
    seq->appendInterval(0.2f);
    seq->appendCallback([this] { playChat(chatSound_, 0.5f); });
    seq->appendInterval(2.0f);
    seq->appendCallback([this] { chatTextBoxP2->setActive(false); });
}

void MultiplayerUiController::receive(int smiley, const std::string& line) {
    // Mirrors what relay sends: a smiley has an index from 0 up, a text line comes with -1.
    if (smiley >= 0)
        sendChatP2(smiley);
    else
        chatTextAction(line);
}

void MultiplayerUiController::thinkReplyForP2(CHAT_TYPE chatType, int sentByP1) {
    if (relay) return;  // a person answers for themselves
    // The bot chats only while it is the player's turn; the clock asks for LATE when the player's
    // own time runs low, so "hurry up" can come.
    if (!playersTurn()) return;
    if (chatType == CHAT_TYPE::LATE) {
        // The upper bound of an integer range is left out, so this is one chance in ten. The
        // smiley goes out at once and is not counted in replies_.
        if (sentByP1 == -1 && Random::range(0, 10) == 9) sendChatP2(0);
        return;
    }
    if (sentByP1 == -1 && chatType != CHAT_TYPE::JUSTSEND) {
        // With -1, meaning no smiley to answer, only WELCOME goes on, on a draw of 8 or 9: two
        // times in ten.
        if (chatType != CHAT_TYPE::WELCOME || Random::range(0, 10) < 8) return;
    } else {
        const int a = Random::range(0, 100), b = Random::range(0, 100);
        // Ties count as no reply, so slightly under half of the draws pass.
        if (!(b < a)) return;
    }
    ++replies_;
    invoke("replyInTimeP2", Random::range(0.3f, 2.2f),
           [this] { sendChatP2(Random::range(0, int(smileyList.size()))); });
}

void MultiplayerUiController::thinkTextReplyForP2(CHAT_TYPE, const std::string&) {
    if (relay) return;
    if (!playersTurn()) return;
    // a is 40 to 99 and b 0 to 79, so about five in six pass: a = 60 with b = 70 stays silent, any
    // a from 80 up replies.
    const int a = Random::range(40, 100), b = Random::range(0, 80);
    if (!(b < a)) return;
    ++replies_;
    invoke("replyTextInTimeP2", Random::range(0.3f, 2.2f), [this] {
        // The same odds drawn again when the delay is over: about one reply in six becomes a
        // smiley instead of a line.
        const int a2 = Random::range(40, 100), b2 = Random::range(0, 80);
        if (b2 >= a2) {
            sendChatP2(Random::range(0, int(smileyList.size())));
            return;
        }
        // Draws of 81 to 99 give "Thanks", 19 in 100; the others pick evenly from the whole list,
        // which holds "Thanks" as well.
        chatTextAction(Random::range(0, 100) > 80 ? "Thanks" : listChats[size_t(Random::range(0, int(listChats.size())))]);
    });
}
