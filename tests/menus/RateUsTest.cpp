// The rate-us prompt on the way back home.
#include "MenuTestSupport.h"

#include "progress/Constants.h"

using namespace engine;
using namespace menutest;

namespace {
class RateUs : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        storeLink = Constants::DEFAULT_URL;
        Constants::DEFAULT_URL = "https://store.example/tivolan";
    }
    void TearDown() override {
        Constants::DEFAULT_URL = storeLink;
        MenuFixture::TearDown();
    }
    // One match started and left for home; true when the prompt is up 1.2 s later.
    bool playAndReturn() {
        ui()->startPracticeMatch();
        run(0.2f);
        UI_Manager::showHomeScreen();
        run(1.1f);
        EXPECT_FALSE(shown("RateUsPopup")) << "before its delay";
        run(0.5f);  // up, and settled enough to be tapped
        return shown("RateUsPopup");
    }
    std::string storeLink;
};
}  // namespace

TEST_F(RateUs, OpensOnEveryReturnAtAMultipleOfFiveUntilFollowed) {
    startHome();
    run(2.0f);
    EXPECT_FALSE(shown("RateUsPopup")) << "never at the first start";
    for (int played = 1; played <= 4; ++played) EXPECT_FALSE(playAndReturn()) << played;
    EXPECT_TRUE(playAndReturn());
    EXPECT_EQ(ls().getTotalGamesPlayed(), 5);

    // Closed without following: back at the next multiple of five.
    tap("Later");
    run(0.5f);
    EXPECT_FALSE(shown("RateUsPopup"));
    for (int played = 6; played <= 9; ++played) EXPECT_FALSE(playAndReturn()) << played;
    EXPECT_TRUE(playAndReturn());

    // Followed: the store opens and the prompt never comes again.
    tap("Rate Now");
    run(0.5f);
    EXPECT_FALSE(shown("RateUsPopup"));
    EXPECT_EQ(Prefs::getString("RatePending", "pending"), "rated");
    ASSERT_EQ(os.opened.size(), 1u);
    EXPECT_EQ(os.opened[0], "https://store.example/tivolan");
    for (int played = 11; played <= 15; ++played) EXPECT_FALSE(playAndReturn()) << played;
}

TEST_F(RateUs, AReturnHomeWhileHomeOnlyClearsTheOnlineFlag) {
    startHome();
    Prefs::setInt("totalPlayed", 5);
    ls().isOnlineMatch = true;
    UI_Manager::showHomeScreen();
    run(1.5f);
    EXPECT_FALSE(ls().isOnlineMatch);
    EXPECT_FALSE(shown("RateUsPopup"));
}
