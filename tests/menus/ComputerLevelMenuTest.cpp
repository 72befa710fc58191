// The computer's level on the menu: the level in force between an easier and a harder one, a new
// player meeting the rung near a club beginner, the choice kept, and the rating on the profile.
#include "tests/menus/MenuTestSupport.h"

#include "app/Dump.h"
#include "menus/home/ComputerLevelSwitch.h"
#include "progress/ComputerLevel.h"
#include "progress/PlayerRating.h"

using namespace menutest;
using engine::Prefs;

namespace {
// A shown text of the frame's dump, by the end of its object's path.
std::string shownText(engine::Engine& e, const std::string& pathEnd) {
    const auto frame = app::dumpScene(e);
    for (const auto& o : frame["objects"]) {
        const std::string path = o["path"];
        // The length is compared first, because a path shorter than pathEnd would make the
        // subtraction wrap round and compare throw. Inactive objects are passed over, so a text
        // that exists but is hidden counts as not shown.
        if (o["active"].get<bool>() && o.contains("text") && path.size() >= pathEnd.size() &&
            path.compare(path.size() - pathEnd.size(), pathEnd.size(), pathEnd) == 0)
            return o["text"];
    }
    // Returned instead of an empty string, so that a failed comparison says which text was not on
    // the screen.
    return "<no " + pathEnd + ">";
}
}  // namespace

TEST_F(MenuFixture, ANewPlayerMeetsAClubBeginnerAndEveryLevelIsAStepAwayAndKept) {
    startHome();
    tap("Play vs Computer");
    run(1.0f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "Club Beginner");
    const std::string own = std::to_string(PlayerRating::initial());
    // The same number stands twice: a new player's rating is exactly that of the rung he meets.
    EXPECT_EQ(shownText(*engine, "ComputerLevelNote"), "Rating " + own + " - yours " + own);
    EXPECT_EQ(Prefs::getString(ComputerLevel::KEY, ""), "") << "nothing is stored before the player chooses";

    tapAt(find("HarderButton"));
    run(0.1f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "Club Regular");
    // The choice is stored by the tap itself, before Play is pressed.
    EXPECT_EQ(Prefs::getString(ComputerLevel::KEY, ""), "Club Regular");

    // Down to the easiest: the first computer, and no step below it.
    for (int i = 0; i < 12; ++i) tapAt(find("EasierButton"));
    // Twelve taps are more than the levels allow: the ladder has at most eight rungs and the
    // switch two levels more, so nine steps at most. The taps left over must stay at the end and
    // not wrap round.
    run(0.1f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "Classic");
    EXPECT_EQ(control("<"), nullptr);
    // Up to the top: the perfect planner, said to be a challenge.
    for (int i = 0; i < 12; ++i) tapAt(find("HarderButton"));
    run(0.1f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "Champion");
    EXPECT_EQ(shownText(*engine, "ComputerLevelNote"), "A challenge: it plans every shot perfectly");
    EXPECT_EQ(control(">"), nullptr);
    tap("Play");
    run(0.2f);
    EXPECT_EQ(seen.mode, GAME_MODE::CPU);
    // The level chosen on the menu is the one the computer is given, not only the name on show.
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CHAMPION);

    // The next start remembers it.
    restartGame();
    startHome();
    tap("Play vs Computer");
    run(1.0f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "Champion");
}

TEST_F(MenuFixture, UntilAChoiceIsMadeTheComputerIsTheRungNearestThePlayersRating) {
    const ComputerRung& county = *ComputerLevel::rungOf(AI_LEVEL::COUNTY);
    // 20 points above the rung, not equal to it, so the test needs the nearest rung and not an
    // exact match. The note then has to show two different numbers.
    Prefs::setInt(PlayerRating::KEY, county.rating + 20);
    startHome();
    tap("Play vs Computer");
    run(1.0f);
    EXPECT_EQ(shownText(*engine, "ComputerLevel/Name"), "County");
    EXPECT_EQ(shownText(*engine, "ComputerLevelNote"),
              "Rating " + std::to_string(county.rating) + " - yours " + std::to_string(county.rating + 20));
}

TEST(ComputerLevelSetting, NamesReadInAnyCaseAndAnUnknownStoredTextIsTheNearestRung) {
    engine::MemoryPreferenceStore store;
    // Prefs keeps a pointer to this local store, so it must be taken out again at the end of the
    // test, before the store is destroyed.
    Prefs::install(&store);
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLUB_BEGINNER);
    for (AI_LEVEL l : ComputerLevelSwitch::levels()) EXPECT_EQ(ComputerLevel::parse(ComputerLevel::nameOf(l)), l);
    // The switch offers two levels that are not rungs of the ladder.
    EXPECT_EQ(ComputerLevelSwitch::levels().size(), 2 + ComputerLevel::ladder().size());
    EXPECT_EQ(ComputerLevel::parse("CHAMPION"), AI_LEVEL::CHAMPION);
    EXPECT_EQ(ComputerLevel::parse("club-beginner"), AI_LEVEL::CLUB_BEGINNER);
    EXPECT_FALSE(ComputerLevel::parse("expert").has_value());
    // A text that names no level is treated as if nothing were stored, so the rating decides, and
    // for a new player that gives Club Beginner.
    Prefs::setString(ComputerLevel::KEY, "expert");
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLUB_BEGINNER);
    // A run's own levels stand over the stored one until the player picks one.
    ComputerLevel::store(AI_LEVEL::CLUB);
    ComputerLevel::setForRun(AI_LEVEL::CHAMPION, AI_LEVEL::CLASSIC);
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CHAMPION);
    EXPECT_EQ(ComputerLevel::forSelfPlayer(), AI_LEVEL::CLASSIC);
    // The same level is already stored, yet picking it must still end the run's own level: the act
    // of choosing counts, not a change of value.
    ComputerLevel::store(AI_LEVEL::CLUB);
    EXPECT_EQ(ComputerLevel::forComputer(), AI_LEVEL::CLUB);
    EXPECT_EQ(ComputerLevel::stored(), AI_LEVEL::CLUB);
    // Clearing both lets the self player fall back to the stored level, and keeps the run's levels
    // from reaching later tests.
    ComputerLevel::setForRun(std::nullopt, std::nullopt);
    EXPECT_EQ(ComputerLevel::forSelfPlayer(), AI_LEVEL::CLUB);
    Prefs::install(nullptr);
}

TEST(ComputerLevelSetting, TheLadderClimbsAndEachRatingMeetsTheRungNearestIt) {
    const auto& ladder = ComputerLevel::ladder();
    ASSERT_GE(ladder.size(), 6u);
    ASSERT_LE(ladder.size(), 8u);
    EXPECT_EQ(ladder.back().level, AI_LEVEL::CHAMPION);
    // The top rung has no spread in aim or power, and the loop below checks that neither ever
    // grows on the way up to it.
    EXPECT_EQ(ladder.back().aimDegrees, 0.0f);
    EXPECT_EQ(ladder.back().power, 0.0f);
    for (std::size_t i = 0; i < ladder.size(); ++i) {
        // Ten points either side must still lead to the same rung, so neighbouring rungs can't
        // stand closer than 20 points. Retuning a rating has to respect that.
        EXPECT_EQ(ComputerLevel::nearestRung(ladder[i].rating + 10), ladder[i].level) << ladder[i].name;
        EXPECT_EQ(ComputerLevel::nearestRung(ladder[i].rating - 10), ladder[i].level) << ladder[i].name;
        if (i == 0) continue;
        EXPECT_GT(ladder[i].rating, ladder[i - 1].rating) << ladder[i].name;
        EXPECT_LE(ladder[i].aimDegrees, ladder[i - 1].aimDegrees) << ladder[i].name;
        EXPECT_LE(ladder[i].power, ladder[i - 1].power) << ladder[i].name;
    }
    // Ratings far below or above the ladder meet its first or last rung.
    EXPECT_EQ(ComputerLevel::nearestRung(0), ladder.front().level);
    EXPECT_EQ(ComputerLevel::nearestRung(9999), ladder.back().level);
}
