// A thousand purchases through the shop's own tap, in a child process on a real SQLite file, killed
// at random moments. After every kill the coins and the lock keys must agree: each unlocked item
// paid once, no price paid without its item.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include "menus/shop/BoardItem.h"
#include "menus/widgets/ButtonBase.h"
#include "menus/home/DataManager.h"
#include "menus/shop/ShopManager.h"
#include "menus/shop/PuckItem.h"
#include "menus/shop/StrikerItem.h"
#include "platform/Engine.h"
#include "platform/Preferences.h"
#include "platform/backends/sqlite/SqlitePreferenceStore.h"
#include "progress/LocalStorage.h"
#include "progress/ProgressService.h"

using engine::Prefs;
namespace fs = std::filesystem;

namespace {

// The purchases in order: mostly strikers, every tenth a puck set or a board. The balance stays
// below 2^26, where a float holds every multiple of 4 exactly, so every sum below is exact.
struct Purchase {
    int kind;  // 0 striker, 1 puck set, 2 board
    int index;
};
constexpr int kPurchases = 1000;
constexpr double kStartCoins = 55'000'000;

std::vector<Purchase> plan() {
    std::vector<Purchase> out;
    int next[3] = {0, 0, 0};
    for (int k = 0; k < kPurchases; ++k) {
        int kind = k % 10 == 8 ? 1 : k % 10 == 9 ? 2 : 0;
        out.push_back({kind, next[kind]++});
    }
    return out;
}

const ShopItemKind& kindOf(int k) { return k == 0 ? ShopItemKind::STRIKER : k == 1 ? ShopItemKind::PUCK : ShopItemKind::BOARD; }
// The first item of each kind is free and owned from the start.
bool owned(const Purchase& p) {
    return kindOf(p.kind).price(p.index) == 0 || Prefs::getInt(kindOf(p.kind).lockKey(p.index), 404) != 404;
}

// The child: a hub and one item of each kind, dressed for each purchase as the shop dresses its
// items, and tapped through the hub as the shop's button does. One byte down the pipe a purchase.
[[noreturn]] void buyer(const std::string& path, int ack) {
    std::string warning;
    auto store = engine::SqlitePreferenceStore::open(path, warning);
    Prefs::install(store.get());
    LocalStorage::resetForTests();
    engine::Engine e;
    StrikerItem* striker = nullptr;
    PuckItem* puck = nullptr;
    BoardItem* board = nullptr;
    ShopManager* shop = nullptr;
    e.registerScene("Shop", [&](engine::Scene& s) {
        shop = s.createObject("ShopManager")->addComponent<ShopManager>();
        shop->shortOfCoins = [](std::int64_t) {};
        shop->notSaved = [](const std::string&) {};
        auto item = [&](const char* name) {
            engine::GameObject* g = s.createObject(name);
            g->addComponent<engine::RectTransform>();
            g->addComponent<ButtonBase>();
            return g;
        };
        striker = item("StrikerItem")->addComponent<StrikerItem>();
        puck = item("PuckItem")->addComponent<PuckItem>();
        board = item("BoardItem")->addComponent<BoardItem>();
    });
    e.loadScene("Shop");
    e.tick(1.0f / 60);
    auto tap = [&](const Purchase& p) {
        switch (p.kind) {
            case 0: shop->updateStrikerCard(striker, p.index / 4, p.index); break;
            case 1: shop->updatePucksCard(puck, p.index / 6, p.index); break;
            default: shop->updateBoardCard(board, p.index / 6, p.index); break;
        }
        ShopItem* item = p.kind == 0 ? static_cast<ShopItem*>(striker) : p.kind == 1 ? static_cast<ShopItem*>(puck) : board;
        item->getComponent<engine::Button>()->click();
    };
    const std::vector<Purchase> all = plan();
    size_t first = 0;
    while (first < all.size() && owned(all[first])) ++first;
    // The last item bought is tapped again: owned, it is put in use, never paid a second time.
    if (first > 0) tap(all[first - 1]);
    for (size_t k = first; k < all.size(); ++k) {
        tap(all[k]);
        char c = 1;
        if (write(ack, &c, 1) != 1) _exit(5);
    }
    _exit(0);
}

}  // namespace

TEST(ShopOnDisk, AThousandPurchasesKilledAtRandomMomentsNeverPayTwiceNorLoseAnItem) {
    std::string dir = (fs::path(::testing::TempDir()) / "tivolan-shop-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    const std::string path = (fs::path(dir) / "prefs.db").string();
    {
        std::string warning;
        auto store = engine::SqlitePreferenceStore::open(path, warning);
        Prefs::install(store.get());
        Prefs::setFloat(ProgressService::KEY_COINS, float(kStartCoins));
        Prefs::install(nullptr);
    }
    const std::vector<Purchase> all = plan();
    std::mt19937 rng(13);
    int kills = 0;
    size_t bought = 0;
    for (int round = 0; round < 400 && bought < all.size(); ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            buyer(path, fds[1]);
        }
        close(fds[1]);
        // Let it buy a few, then kill it somewhere inside the next one (or before it starts).
        const int acks = int(rng() % 60);
        char c;
        int got = 0;
        while (got < acks && read(fds[0], &c, 1) == 1) ++got;
        if (got == acks) {
            usleep(useconds_t(rng() % 3000));
            kill(pid, SIGKILL);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        close(fds[0]);
        if (WIFSIGNALED(status)) ++kills;

        std::string warning;
        auto store = engine::SqlitePreferenceStore::open(path, warning);
        ASSERT_EQ(warning, "") << "after round " << round;
        Prefs::install(store.get());
        // The items owned are a run from the start of the plan, and the balance is what they cost.
        size_t n = 0;
        while (n < all.size() && owned(all[n])) ++n;
        for (size_t k = n; k < all.size(); ++k) ASSERT_FALSE(owned(all[k])) << "item " << k << " owned out of turn";
        double paid = 0;
        for (size_t k = 0; k < n; ++k) paid += kindOf(all[k].kind).price(all[k].index);
        ASSERT_EQ(double(ProgressService::instance().coins()), kStartCoins - paid) << "after round " << round << ", " << n << " bought";
        EXPECT_GE(n, bought);
        bought = n;
        Prefs::install(nullptr);
    }
    EXPECT_EQ(bought, all.size());
    EXPECT_GE(kills, 10);
    std::error_code ec;
    fs::remove_all(dir, ec);
}
