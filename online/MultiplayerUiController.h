#pragma once
// The match chat of online play: the player's smileys and canned lines in bubbles at the player's
// side, and the bot's answers (and its own smileys at moments of the match) at the opponent's,
// after a short delay; against a person of the service, what each sends is relayed to the other
// instead.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "rules/GameTypes.h"

// Why a reply of the bot is considered.
enum class CHAT_TYPE { WELCOME = 0, LATE = 1, RESPONSE = 2, JUSTSEND = 3 };

class MultiplayerUiController : public engine::Component {
public:
    static const std::array<std::string, 26> listChats;

    // Whose turn it is in the match; unset: no match, and the chat stays silent.
    std::function<TURN()> currentTurn;
    // Against a person: what the player sends goes to them (a smiley's index, or a line with -1),
    // and no bot answers. Unset: the bot of the device answers.
    std::function<void(int smiley, const std::string& line)> relay;
    // A button of the line picker with its text, made under the holder.
    std::function<engine::Button*(engine::Transform* holder, const std::string& text)> chatItem;

    std::vector<std::string> smileyList;
    engine::GameObject* chatBox = nullptr;
    std::vector<engine::Image*> chatItems;
    bool canOpenChatBox = false;
    engine::GameObject* chatboxP1 = nullptr;
    engine::GameObject* chatboxP2 = nullptr;
    engine::Image* chatboxP1Main = nullptr;
    engine::Image* chatboxP2Main = nullptr;
    engine::GameObject* chatTextBox = nullptr;
    bool canOpenTextBox = true;
    engine::GameObject* chatTextBoxP1 = nullptr;
    engine::GameObject* chatTextBoxP2 = nullptr;
    engine::Text* chatTextP1 = nullptr;
    engine::Text* chatTextP2 = nullptr;
    engine::Transform* chatItemHolder = nullptr;
    bool hasChatMade = false;

    void awake() override;
    void start() override;

    void chatButtonAction();
    void openChatBox();
    void fillChatItems();
    void sendChatButtonAction(int index);
    void openChatTextBox();
    void createChatView();
    void chatTextButtonAction(engine::Text* txtBox);
    void sendChatP1(int index);
    void sendChatP2(int index);
    void chatTextAction(const std::string& textValue);
    void thinkReplyForP2(CHAT_TYPE chatType, int sentByP1);
    void thinkTextReplyForP2(CHAT_TYPE chatType, const std::string& recivedTxt);
    // The opponent's smiley or line, as it arrived from them.
    void receive(int smiley, const std::string& line);
    int repliesScheduled() const { return replies_; }

private:
    void smileyBubble(engine::GameObject* box, engine::Image* main, int index, bool fromPlayer);
    void playChat(const engine::ClipPtr& clip, float volume);
    bool playersTurn() const;
    engine::AudioSource* audioSource_ = nullptr;
    engine::ClipPtr chatSound_, chatBoxOpenedSound_;
    int replies_ = 0;  // replies scheduled so far, for tests
    int textBubbles_ = 0;  // player 1's line bubbles still up
};
