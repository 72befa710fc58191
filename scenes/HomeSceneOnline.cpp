// Online play in the menu: the rooms, the finding-opponent screen and the connection watch.
#include "account/AuthDbManager.h"
#include "assets/Assets.h"
#include "match/GameInfoBanner.h"
#include "menus/home/DataManager.h"
#include "menus/popups/PopupManager.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/widgets/Global_Topbar.h"
#include "menus/widgets/TextFit.h"
#include "platform/Engine.h"
#include "platform/Network.h"
#include "platform/live/LiveClient.h"
#include "online/DisconnectedChecker.h"
#include "online/FindingOpponent.h"
#include "online/OnlineLeaderboard.h"
#include "online/OnlineRooms.h"
#include "progress/PlayerStats.h"
#include "progress/ProgressService.h"
#include "scenes/HomeScene.h"

using namespace engine;

namespace scenes::menu {

namespace {

const Vec2 kTop{0.5f, 0.0f};
const Vec2 kCentre{0.5f, 0.5f};

// A page over the whole canvas, hidden until it is opened. The caller adds the page's component to
// the returned view and its widgets to Content.
GameObject* fullView(Scene& s, const std::string& name, Transform* parent, GameObject** content) {
    GameObject* v = stretched(s, name, parent);
    v->addComponent<Image>()->sprite = "menu/background";
    *content = column(s, "Content", v->transform());
    v->setActive(false);
    return v;
}

// One room card: its name, fee, prize and players online over the room's picture.
MultiplayerCard* roomCard(Scene& s, Transform* parent, int index, Vec2 at, DataManager* dm) {
    Image* bg = box(s, "Room" + std::to_string(index), parent, colour::card, kTop, at, {470, 560}, 50, false);
    Transform* t = bg->transform();
    auto* card = bg->gameObject()->addComponent<MultiplayerCard>();
    // The board's picture, warmer for the dearer rooms.
    const Color tints[] = {Color::rgb8(255, 255, 255), Color::rgb8(220, 235, 255), Color::rgb8(255, 236, 200),
                           Color::rgb8(255, 210, 190)};
    // The index picks the tint, so it must lie within 0 to 3. The picture is the same for the four
    // rooms.
    card->imgRoom = image(s, "Picture", t, "menu/board", tints[index], kCentre, {0, -140}, {220, 220});
    card->roomImage = "menu/board";
    // The texts start empty; MultiplayerScript holds the cards and sets the room's data each time
    // the rooms are shown.
    card->txtRoomId = label(s, "Name", t, "", 54, colour::goldLight, kCentre, {0, 20}, {440, 70}, TextAlign::Center, true);
    card->txtEntryFee = label(s, "Fee", t, "", 40, colour::cream, kCentre, {0, 90}, {440, 56});
    card->txtRewardAmount = label(s, "Prize", t, "", 40, colour::green, kCentre, {0, 150}, {440, 56}, TextAlign::Center,
                                  true);
    card->txtPlayerActive = label(s, "Players", t, "", 32, colour::muted, kCentre, {0, 215}, {440, 50});
    // The cover takes no taps itself, so a tap on a locked room can still reach the card's button
    // and be answered with the message about missing coins.
    Image* lock = box(s, "Locked", t, colour::dim, kCentre, {0, 0}, {470, 560}, 50, false);
    image(s, "Icon", lock->transform(), "icons/lock", colour::cream, kCentre, {0, 0}, {140, 140});
    lock->raycastTarget = false;
    card->locked = lock->gameObject();
    card->locked->setActive(false);
    auto* b = bg->gameObject()->addComponent<ButtonBase>();
    // The index is captured by value, so each card goes on sending its own room number after the
    // loop that made it has ended.
    b->addListener([dm, index] { dm->showFindingOpponent(index); });
    bg->gameObject()->addComponent<ButtonNeedsInternet>();
    return card;
}

// Builds one side of the search screen. The parts that change during the search and the result are
// handed back through the four out pointers, which the caller aims at the fields of
// FindingOpponent for that player.
GameObject* opponentCard(Scene& s, Transform* parent, const std::string& name, float x, Image** picture, Text** text,
                         GameObject** fee, GameObject** crown) {
    Image* card = box(s, name, parent, colour::card, kTop, {x, 820}, {400, 560}, 50, false);
    Transform* t = card->transform();
    // The gold disc is 284 across and the picture over it 260, which leaves a rim of 12 all round.
    // It has to be made first to lie behind.
    image(s, "Ring", t, "ui/disc", colour::gold, kCentre, {0, -90}, {284, 284});
    *picture = image(s, "Picture", t, "avatars/1", {1, 1, 1, 1}, kCentre, {0, -90}, {260, 260});
    *text = label(s, "Name", t, "", 48, colour::cream, kCentre, {0, 120}, {370, 70}, TextAlign::Center, true);
    Image* tag = box(s, "Fee", t, colour::field, kCentre, {0, 220}, {260, 80}, 40, false);
    image(s, "Coin", tag->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {45, 0}, {60, 60});
    // This text is not handed back: the caller gets the tag around it and can reach the value only
    // as the tag's child.
    label(s, "Value", tag->transform(), "", 42, colour::goldLight, kCentre, {30, 0}, {180, 70}, TextAlign::Center, true);
    *fee = tag->gameObject();
    *crown = image(s, "Crown", t, "icons/crown", colour::gold, kCentre, {0, -330}, {170, 130})->gameObject();
    return card->gameObject();
}

}  // namespace

// Builds the rooms, the leaderboard and the search screen. The components know nothing of the menu
// itself: each asks through the callbacks in its host, and these are wired here to DataManager,
// the popups and the live service. The top bar must already exist with its balance count, since
// that pointer is read during the build.
void buildOnline(Scene& s, Menu& m) {
    Transform* canvas = m.mainCanvas->transform();
    DataManager* dm = m.dm;
    PopupManager* popups = m.popups;
    // Points to the Content of the view built last: first the rooms, later the search screen.
    GameObject* c = nullptr;

    // The rooms.
    GameObject* rooms = fullView(s, "OnlineRoomsView", canvas, &c);
    auto* ms = rooms->addComponent<MultiplayerScript>();
    label(s, "Header", c->transform(), "Choose a room", 58, colour::cream, kTop, {0, 310}, {1000, 80}, TextAlign::Center,
          true);
    GameObject* modes = element(s, "GameModeMenu", c->transform(), kTop, {0, 430}, {940, 120});
    ms->gameModeMenu = modes;
    // Makes one game mode button and returns its "selected" mark, which is what MultiplayerScript
    // switches. The button's callback is moved in, so each call needs a fresh one.
    auto variant = [&](const std::string& name, const std::string& caption, float x, std::function<void()> go) {
        ButtonBase* b = button(s, name, modes->transform(), caption, kCentre, {x, 0}, {440, 110}, colour::woodLight,
                               std::move(go), colour::cream);
        // The mark is a gold copy of the button, of the same size and with its own dark caption,
        // laid over the plain one. It lets taps through, so the selected button still answers.
        Image* mark = box(s, "Selected", b->transform(), colour::gold, kCentre, {0, 0}, {440, 110}, 44, false);
        mark->raycastTarget = false;
        label(s, "Text", mark->transform(), caption, 44, colour::ink, kCentre, {0, 0}, {400, 110}, TextAlign::Center,
              true);
        return mark->gameObject();
    };
    ms->freeStyleSelected = variant("FreestyleButton", "Freestyle", -230, [ms] { ms->freeStyleAction(); });
    ms->blackwhiteSelected = variant("BlackWhiteButton", "Black & White", 230, [ms] { ms->blackwhiteAction(); });
    for (int i = 0; i < 4; ++i)
        ms->multiplayerCardList[size_t(i)] =
            roomCard(s, c->transform(), i, {-245.0f + 490.0f * float(i % 2), 830.0f + 600.0f * float(i / 2)}, dm);
    // Read whenever it is asked for, so the rooms see the coins as they are at that moment and not
    // as they were when the menu was built.
    ms->host.balance = [] { return ProgressService::instance().coins(); };
    ms->host.showLocked = [popups] {
        popups->showMessagePopup("Locked", "Not enough Gold to Play this Room, Earn some?",
                                 "- Play Levels\n- Watch Videos\n- Collect Daily Reward", "Okay");
    };
    ms->host.openSearch = [dm] { dm->showFindingOpponentView(); };
    // The callback done may never be called: not without an account manager, a connection or a
    // client, and not when the request fails. The caller must not wait for it.
    ms->host.playersOnline = [dm](std::function<void(const std::vector<int>&)> done) {
        live::LiveClient* client = dm->authDbManager && engine::Network::reachable() ? dm->authDbManager->liveClient().get()
                                                                                      : nullptr;
        if (!client) return;
        // The reply may come after this function has returned, so done is moved into the handler
        // and lives as long as the request needs it.
        client->rooms([done = std::move(done)](const live::Reply<std::vector<live::RoomInfo>>& r) {
            if (!r.ok()) return;
            std::vector<int> counts;
            // The list grows as far as the highest room seen. If room 2 reports 5 and then room 0
            // reports 3, it becomes {0, 0, 5} and then {3, 0, 5}. Room 3 has no entry in that
            // case, so the receiver must accept a list shorter than four, or an empty one.
            for (const live::RoomInfo& room : r.value) {
                // There are four cards. A larger number has none to go to, and a negative one
                // would turn into a huge size in the cast below.
                if (room.index < 0 || room.index > 3) continue;
                if (counts.size() <= size_t(room.index)) counts.resize(size_t(room.index) + 1, 0);
                // If a room is listed twice, the later entry stands.
                counts[size_t(room.index)] = room.playersOnline;
            }
            done(counts);
        });
    };
    dm->onlineRoomsView = rooms;

    // The week's leaderboard of matches against people, under the rooms.
    auto* board = rooms->addComponent<OnlineLeaderboard>();
    // Asked for at each use, because the connection and the account can change while the menu is
    // open. The account manager keeps ownership of the client, and null means that there is no
    // service to ask now.
    board->host.live = [dm]() -> live::LiveClient* {
        if (!dm->authDbManager || !engine::Network::reachable()) return nullptr;
        return dm->authDbManager->liveClient().get();
    };
    board->openButton = button(s, "LeaderboardButton", c->transform(), "Weekly leaderboard", kTop, {0, 1800}, {620, 110},
                               colour::woodLight, [board] { board->open(); }, colour::cream)
                            ->gameObject();
    GameObject* bg = nullptr;
    // A child of the rooms view and not of the overlay, so it disappears along with the rooms.
    board->panel = popup(s, "LeaderboardView", rooms->transform(), {940, 1240}, &bg);
    label(s, "Title", bg->transform(), "This week's best", 64, colour::goldLight, kCentre, {0, -530}, {860, 100},
          TextAlign::Center, true);
    board->status = label(s, "Status", bg->transform(), "", 40, colour::muted, kCentre, {0, -430}, {860, 60});
    // Rows of 60 at steps of 66, from y = -370 down to -370 + 66 * 9 = 224, which leaves the
    // player's own line at 330 clear below them. The order in the list is the order from top to
    // bottom.
    for (int i = 0; i < 10; ++i)
        board->rows.push_back(label(s, "Row" + std::to_string(i + 1), bg->transform(), "", 40, colour::cream, kCentre,
                                    {0, -370.0f + 66.0f * float(i)}, {860, 60}));
    board->you = label(s, "You", bg->transform(), "", 42, colour::gold, kCentre, {0, 330}, {860, 64}, TextAlign::Center, true);
    button(s, "CloseButton", bg->transform(), "Close", kCentre, {0, 490}, {360, 120}, colour::woodLight,
           [board] { board->close(); }, colour::cream);

    // The search and the result.
    GameObject* finding = fullView(s, "FindingOpponentView", canvas, &c);
    // One component serves both the search and the result, on the same cards, pile and texts.
    auto* fo = finding->addComponent<FindingOpponent>();
    Transform* ft = c->transform();
    fo->title = label(s, "Title", ft, "FINDING OPPONENT", 70, colour::goldLight, kTop, {0, 330}, {1000, 110},
                      TextAlign::Center, true);
    // Made before the cards, so that the rays shine from behind them. Their centre is at the
    // cards' height, 820.
    fo->centerRays = image(s, "Rays", ft, "ui/shine", Color(1, 0.85f, 0.4f, 0.5f), kTop, {0, 820}, {1000, 1000})
                         ->gameObject();
    // At 295 either side of the middle and 400 wide, the cards leave 190 between them, enough for
    // the "VS" box of 160.
    fo->player1Card = opponentCard(s, ft, "Player1Card", -295, &fo->p1Image, &fo->p1Name, &fo->feeP1, &fo->crown1);
    fo->player2Card = opponentCard(s, ft, "Player2Card", 295, &fo->p2Image, &fo->p2Name, &fo->feeP2, &fo->crown2);
    fo->vsImage = label(s, "Versus", ft, "VS", 90, colour::gold, kTop, {0, 780}, {160, 120}, TextAlign::Center, true)
                      ->gameObject();
    Image* pile = box(s, "CoinPile", ft, colour::field, kTop, {0, 1250}, {420, 130}, 60, false);
    image(s, "Coin", pile->transform(), "icons/coin", {1, 1, 1, 1}, {0, 0.5f}, {70, 0}, {100, 100});
    fo->coinPileValue = label(s, "Value", pile->transform(), "0", 60, colour::goldLight, kCentre, {45, 0}, {300, 100},
                              TextAlign::Center, true);
    fo->coinPile = pile->gameObject();
    fo->statusText = label(s, "Status", ft, "MATCHING", 56, colour::cream, kTop, {0, 1420}, {1000, 80},
                           TextAlign::Center, true);
    GameObject* buttons = element(s, "ResultButtons", ft, kTop, {0, 1580}, {1000, 150});
    // Despite its name, this field holds the row with the two result buttons. The pile of coins is
    // in coinPile.
    fo->buttonCoinPile = buttons;
    button(s, "HomeButton", buttons->transform(), "Home", kCentre, {-240, 0}, {420, 140}, colour::woodLight,
           [fo] { fo->homeButtonAction(); }, colour::cream, "icons/home");
    fo->rematchBtn = button(s, "RematchButton", buttons->transform(), "Re-match", kCentre, {240, 0}, {420, 140},
                            colour::green, [fo] { fo->rematchButtonAction(); }, colour::cream);
    fo->progress = &ProgressService::instance();
    // Pointers to the DataManager's own lists, not copies. Names and pictures added later are
    // therefore seen, as with the names appended just below, and the DataManager must outlive this
    // component.
    fo->usersList = &dm->usersList;
    fo->avatarsSpriteList = &dm->avatarsSpriteList;
    // Appends without clearing, so building twice with the same DataManager would enter the names
    // twice.
    for (const std::string& face : assets::opponentFaceNames()) dm->usersList.push_back("opponents/" + face);
    fo->host.playerName = [dm] { return dm->playerData.GetPlayerName(); };
    fo->host.playerPicture = [dm] {
        // The avatar is stored as text. "7" gives picture 7, while an empty or non-numeric text,
        // or a number too large for an int, makes stoi throw and leaves picture 1.
        int index = 1;
        try {
            index = std::stoi(dm->playerData.playerAvatar);
        } catch (...) {
        }
        return dm->getAvatarImageForIndex(index);
    };
    fo->host.randomName = [] { return DataManager::PlayerData::getRandomName(); };
    // Leaves the opponent's index and name with the DataManager, which outlasts the search
    // screen's own state.
    fo->host.opponentFound = [dm](int index, const std::string& name) {
        dm->foundPlayerIndex = index;
        dm->onlinePlayerName = name;
    };
    // A person from the service when the account is signed in to one and the device is online.
    fo->host.live = [dm]() -> live::LiveClient* {
        if (!dm->authDbManager || !engine::Network::reachable()) return nullptr;
        return dm->authDbManager->liveClient().get();
    };
    fo->host.sendBalance = [dm] {
        // Coins are counted in 64 bits but written as an int, so the amount is capped first:
        // 3,000,000,000 goes out as 2,147,483,647 and does not wrap round to a negative number.
        // Without an account manager nothing is sent.
        if (AuthDbManager* a = dm->authDbManager)
            a->writeDataInUser(a->node_basic, PlayerStats::KEY_COINS,
                               int(std::min<std::int64_t>(ProgressService::instance().coins(), INT32_MAX)));
    };
    // Without an account manager there is no record to wait for, so the answer is yes. Answering
    // no would hold up a player who has no account.
    fo->host.recordSettled = [dm] { return !dm->authDbManager || dm->authDbManager->settled(); };
    fo->host.opponentMatch = [dm](const LiveOpponent& o) {
        dm->liveMatchId = o.matchId;
        dm->livePlayer = o.you;
        dm->livePicture = o.picture;
    };
    fo->host.startMatch = [dm] { dm->startOnlineMatchF(); };
    fo->host.coinsChanged = [dm] { dm->setPlayerUI(); };
    // Looked up once, here, and kept by the two callbacks below. They belong together: one tells
    // the balance that the fee's coins have set off, the other that they have arrived.
    BalanceCount* balance = dm->global_Topbar->balanceCount;
    fo->host.feeLeaving = [balance] { balance->awaitLanding(); };
    fo->host.feeLanded = [balance] { balance->landed(); };
    fo->host.back = [dm] { dm->backButtonAction(); };
    fo->host.alert = [dm](const std::string& text) {
        if (dm->alertBanner) dm->alertBanner->showInfoBannerWithText(text);
    };
    // Coins fly over everything, from card to pile and pile to winner.
    Transform* coinLayer = stretched(s, "OnlineCoinFlights", finding->transform())->transform();
    // Makes one coin in the flight layer, which was added to the view last and so is drawn over
    // the cards and the pile. The Transform argument is not used. The coin is handed to the
    // caller, who moves it and disposes of it.
    fo->host.makeCoin = [coinLayer](Transform*) {
        GameObject* coin = Engine::current().persistentScene().createObject("CoinFlyer", coinLayer);
        coin->addComponent<RectTransform>()->place(kCentre, {0, 0}, {84, 84});
        Image* img = coin->addComponent<Image>();
        img->sprite = "icons/coin";
        // A coin in flight must not swallow a tap meant for a button beneath it.
        img->raycastTarget = false;
        return coin;
    };
    dm->findingOpponentView = finding;

    // The DataManager's way into these two components. Showing the rooms refreshes their data
    // first and then the game mode marks; findOpponent and onlineResult both lead to the same
    // search screen, before and after a match.
    dm->actions.roomsShown = [ms] {
        ms->setRoomsData();
        ms->setGameModeMenu();
    };
    dm->actions.chooseRoom = [ms](int index) { ms->chooseRoom(index); };
    dm->actions.findOpponent = [fo] { fo->findOpponent(); };
    dm->actions.onlineResult = [fo] { fo->showGameOver(); };
}

// Needs the top bar, since the status button is placed on it. The watch itself sits on a root that
// stays active, so hiding its two popups does not switch it off.
void buildConnectionWatch(Scene& s, Menu& m) {
    Transform* overlay = m.overlay->transform();
    DataManager* dm = m.dm;
    GameObject* root = s.createObject("DisconnectedChecker", overlay);
    root->addComponent<RectTransform>()->stretch();
    auto* dc = root->addComponent<DisconnectedChecker>();
    // A function and not a value, so the checker sees the scene that is active when it asks.
    dc->currentActiveScene = [dm] { return dm->currentActiveScene; };

    GameObject* bg = nullptr;
    GameObject* off = popup(s, "DisconnectedView", root->transform(), {900, 700}, &bg);
    label(s, "Title", bg->transform(), "No connection", 66, colour::goldLight, kCentre, {0, -230}, {820, 100},
          TextAlign::Center, true);
    label(s, "Body", bg->transform(), "Online play needs the internet.\nCheck your connection and try again.", 40,
          colour::cream, kCentre, {0, -60}, {820, 200});
    ButtonBase* retry = button(s, "RetryButton", bg->transform(), "Retry", kCentre, {-200, 200}, {360, 130}, colour::green,
                               [dc] { dc->retryConnection(); }, colour::cream);
    ButtonBase* offline = button(s, "OfflineButton", bg->transform(), "Play Offline", kCentre, {200, 200}, {360, 130},
                                 colour::woodLight, [dc] { dc->playOfflineAction(); }, colour::cream);
    // Both captions at the size the longer one fits.
    Text* captions[] = {retry->transform()->find("Text")->gameObject()->getComponent<Text>(),
                        offline->transform()->find("Text")->gameObject()->getComponent<Text>()};
    // Both captions are found by their child name "Text", which the button helper must keep. The
    // fit has to come before the copy: it settles the size for "Play Offline", starting from the
    // current one, and "Retry" then takes the result.
    fitText(captions[1], captions[1]->fontSize);
    captions[0]->fontSize = captions[1]->fontSize;
    off->setActive(false);
    dc->disconnectedView = off;

    // This overwrites bg, so the widgets of the first popup have to be finished by now.
    GameObject* on = popup(s, "ConnectingView", root->transform(), {800, 360}, &bg);
    label(s, "Title", bg->transform(), "Connecting...", 66, colour::goldLight, kCentre, {0, 0}, {720, 110},
          TextAlign::Center, true);
    on->setActive(false);
    dc->connectingView = on;

    // The status button sits on the top bar under the balance, clear of the player's name; its
    // toast below the bar.
    Transform* bar = dm->global_Topbar->gameObject()->transform();
    // Anchored to the middle of the bar's right edge, then 420 to the left and 62 down.
    Image* status = box(s, "NetworkStatus", bar, colour::field, {1, 0.5f}, {-420, 62}, {76, 76}, 38, false);
    Image* icon = image(s, "Icon", status->transform(), "icons/wifi_on", colour::cream, kCentre, {0, 0}, {56, 56});
    icon->raycastTarget = false;
    // The checker is given the icon, so that it can change the picture. The taps are taken by the
    // round box behind it, which is why the icon lets them through.
    dc->statusButton = icon;
    status->gameObject()->addComponent<ButtonBase>()->addListener([dc] { dc->statusButtonAction(); });
    // The toast hangs on the overlay and not under the checker's root, and it lets taps through to
    // whatever it covers.
    Image* toast = box(s, "NetworkToast", overlay, Color(0, 0, 0, 0.8f), kTop, {0, 300}, {800, 100}, 50, false);
    toast->raycastTarget = false;
    dc->toastText = label(s, "Text", toast->transform(), "", 42, colour::cream, kCentre, {0, 0}, {760, 90});
    dc->toastBg = toast->gameObject();
}

}  // namespace scenes::menu
