/*
 * Checks a match's context in one pass before play, so that a missing part is reported by name at
 * the start and not met as a null pointer in the middle of a turn. Services come first, then the
 * views of the board, the panels and banners, the seating, the match end and the level. Parts that
 * just some matches need are required according to the launch. It changes nothing and tests
 * presence, not whether a part works.
 */
#include "match/MatchContext.h"

#include "match/CheersManager.h"
#include "match/GameInfoBanner.h"
#include "menus/popups/ToastController.h"
#include "platform/Debug.h"

using engine::Debug;

void MatchContext::check() const {
    const MatchServices& s = services;
    Debug::require(s.progress && s.ads && s.stats && s.settings, "a match without its services");
    Debug::require(s.music, "a match without its music");
    Debug::require(s.exits.toResults && s.exits.toHome, "a match without its ways out");
    // Reads as "if online, then required": a match that is not online passes with no online result
    // screen set. The live service and the chat below follow the same pattern.
    Debug::require(!launch.online || s.exits.toOnlineResult, "an online match without its result screen");
    Debug::require(bool(s.exits.toOnlineRoom), "a match without the way into the rooms");
    Debug::require(s.tutorial.showTips && s.tutorial.showHowToPlay, "a match without the tutorial's pages");
    Debug::require(s.avatarPicture && s.drawGuestAvatar, "a match without the players' pictures");
    Debug::require(bool(s.analytics), "a match without its analytics");
    Debug::require(!launch.live() || s.live, "a match against a person without the service it is played on");
    const MatchViews& v = views;
    // These loops test every entry, so one unset slot is enough to fail, whichever player or
    // pocket it belongs to.
    for (auto* striker : v.strikers) Debug::require(striker, "a match without its two strikers");
    for (auto* hand : v.hands) Debug::require(hand, "a striker without a hand to play it");
    for (auto* computer : v.computers) Debug::require(computer, "a striker the computer cannot play");
    for (auto* slider : v.sliders) Debug::require(slider, "a striker without its slider");
    for (auto* pocket : v.pockets) Debug::require(pocket, "a board without its four pockets");
    for (auto* glow : v.turnGlow) Debug::require(glow, "a player's panel without its turn glow");
    // Needed beside the loop over the men further down, which would pass an empty list without
    // testing anything.
    Debug::require(!v.men.empty(), "a board without men");
    Debug::require(!launch.online || v.chat, "an online match without its chat");
    for (auto* man : v.men) Debug::require(man, "a man without its controller");
    Debug::require(v.players && v.opponentPanel && v.theme && v.popups, "a match without its panels, theme or popups");
    Debug::require(v.turnBanner && v.foulBanner && v.tipBanner && v.toast && v.cheers, "a match without its banners");
    // The turn banner's queue must exist, and the other four must point to that same one; two
    // separate queues would fail even though both are set. This stands after the null checks
    // because it reads through those pointers.
    Debug::require(v.turnBanner->queue && v.foulBanner->queue == v.turnBanner->queue && v.tipBanner->queue == v.turnBanner->queue &&
                       v.toast->queue == v.turnBanner->queue && v.cheers->queue == v.turnBanner->queue,
                   "the match's messages not under one queue");
    Debug::require(v.pausePanel && v.pauseSwitches, "a match without its pause panel");
    Debug::require(v.undoButton && v.undoLabel, "a match without its undo button");
    // The seating, end and level views are nested groups held by value, so their members are
    // tested one by one and not the group itself.
    const SeatingViews& seat = v.seating;
    Debug::require(seat.whichSidePopup && seat.mainPanel && seat.camera && seat.slider1Parent && seat.slider2Parent,
                   "a match without the views of its seating");
    Debug::require(v.end.reviveOffer && v.end.reviveCount && v.end.reviveRing && v.end.playOnlinePopup,
                   "a match without its revive offer or its play-online prompt");
    const LevelViews& l = v.level;
    Debug::require(l.topBar && l.topBarObject && l.levelNumber && l.rewardPile && l.rewardPileValue && l.makeObstacle,
                   "a match without the views of a level");
}
