// Made pictures and sounds kept in the data folder, and clips made on a worker thread.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>
#include <string>

#include "platform/AssetCache.h"
#include "platform/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps test runs at the same time apart. The folder is cleared but not
// created, so a test can check that nothing has been written yet.
fs::path freshFolder(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("tivolan-cache-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

// The samples follow a fixed ramp, so a second call with the same n gives an equal clip to compare
// against. Long clips wrap in the cast: at i = 1129 the sum is 32773, past the 16-bit limit, and
// is stored as -32763.
AudioClip tone(int n) {
    AudioClip c;
    c.sampleRate = 22050;
    for (int i = 0; i < n; ++i) c.samples.push_back(std::int16_t(i * 37 - 9000));
    return c;
}

// Six pixels of four bytes each, 24 in all. Red steps 0, 40, up to 200, so a swapped pixel would
// show. The first byte is 0, which a later test uses to tell another picture from this one.
Picture checker() {
    Picture p;
    p.width = 3;
    p.height = 2;
    for (int i = 0; i < 6; ++i) p.rgba.insert(p.rgba.end(), {std::uint8_t(i * 40), 7, 200, 255});
    return p;
}

void overwrite(const fs::path& file, const std::function<void(std::string&)>& damage) {
    std::string bytes;
    {
        // The inner block closes the reader before the same file is opened again and truncated for
        // writing.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    damage(bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace

TEST(AssetCache, KeepsClipsAndPicturesAndKnowsNothingElse) {
    const fs::path folder = freshFolder("roundtrip");
    AssetCache cache(folder, "1.0|build");
    // Storing to disk waits for this call. A new cache can read but does not write until it is
    // told to.
    cache.allowWriting();
    ASSERT_TRUE(cache.writable());
    EXPECT_FALSE(cache.loadClip("Sounds/music").has_value());
    cache.storeClip("Sounds/music", tone(5000));
    cache.storePicture("menu/box/215x55r22s", checker());
    auto clip = cache.loadClip("Sounds/music");
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->samples, tone(5000).samples);
    auto pic = cache.loadPicture("menu/box/215x55r22s");
    ASSERT_TRUE(pic.has_value());
    EXPECT_EQ(pic->width, 3);
    EXPECT_EQ(pic->rgba, checker().rgba);
    // A clip is not a picture of the same name.
    EXPECT_FALSE(cache.loadPicture("Sounds/music").has_value());
    fs::remove_all(folder);
}

// All the damages run in turn on one folder and key, so each round also has to replace the entry
// left by the round before.
TEST(AssetCache, ADamagedEntryIsAbsentAndMadeAgain) {
    const fs::path folder = freshFolder("damage");
    struct Damage {
        std::string name;
        std::function<void(std::string&)> apply;
    };
    // The flipped sample keeps the file's length, so only a check of the content can notice it.
    // The other cases change the length or the first bytes.
    const std::vector<Damage> damages = {
        {"a flipped sample", [](std::string& b) { b[b.size() - 3] ^= 0x40; }},
        {"cut short", [](std::string& b) { b.resize(b.size() - 10); }},
        {"garbage after the end", [](std::string& b) { b += "xyz"; }},
        {"a broken header", [](std::string& b) { b[2] = 'Q'; }},
        {"empty", [](std::string& b) { b.clear(); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        auto cache = std::make_shared<AssetCache>(folder, "key");
        cache->allowWriting();
        cache->storeClip("Sounds/hit", tone(300));
        overwrite(cache->fileOf("Sounds/hit", true), d.apply);
        EXPECT_FALSE(cache->loadClip("Sounds/hit").has_value());

        // Resources make it again, and the entry is whole once more.
        Resources r;
        // The counter tells a clip made by its maker from one read out of the cache; the samples
        // alone would look the same.
        int made = 0;
        r.addClip("Sounds/hit", [&] {
            ++made;
            return tone(300);
        });
        r.setCache(cache);
        ClipPtr c = r.loadClip("Sounds/hit");
        ASSERT_TRUE(c);
        EXPECT_EQ(c->samples.size(), 300u);
        EXPECT_EQ(made, 1);
        // Asking the cache directly, not the Resources with their copy in memory, shows that the
        // new clip was written back to disk.
        EXPECT_TRUE(cache->loadClip("Sounds/hit").has_value());
    }
    fs::remove_all(folder);
}

TEST(AssetCache, AnotherBuildStartsAfreshAndClearsTheOldEntries) {
    const fs::path folder = freshFolder("keys");
    // Kept outside the block, because the path is still needed after the first cache is gone.
    fs::path oldDir;
    {
        AssetCache old(folder, "1.0|100|5");
        old.allowWriting();
        old.storePicture("board/surface", checker());
        oldDir = old.folder();
        ASSERT_TRUE(old.loadPicture("board/surface").has_value());
    }
    // Only the key differs. The old entry reads as absent though its files are still on disk; they
    // go when the new cache is allowed to write, so merely opening a cache deletes nothing.
    AssetCache next(folder, "1.0|101|6");
    EXPECT_FALSE(next.loadPicture("board/surface").has_value());
    EXPECT_TRUE(fs::exists(oldDir));  // until this build writes
    next.allowWriting();
    EXPECT_FALSE(fs::exists(oldDir));
    EXPECT_NE(assetCacheKey("1.0"), assetCacheKey("1.1"));
    fs::remove_all(folder);
}

TEST(AssetCache, ResourcesTakeWhatAnEarlierStartMade) {
    const fs::path folder = freshFolder("later");
    int made = 0;
    auto maker = [&] {
        ++made;
        return tone(1000);
    };
    {
        // Each Resources object stands for one start of the program. A fresh one has nothing in
        // memory, so what it finds without running a maker must come from disk.
        Resources first;
        first.addClip("Sounds/music", maker);
        first.addPicture("menu/background", checker);
        auto cache = std::make_shared<AssetCache>(folder, "k");
        first.setCache(cache);
        ASSERT_TRUE(first.loadClip("Sounds/music"));
        ASSERT_TRUE(first.picture("menu/background"));
        // Made before writing was allowed, written once it is.
        EXPECT_FALSE(fs::exists(folder));
        // The clip and picture loaded above were held back until now. Without this call the second
        // start would have to run both makers again.
        cache->allowWriting();
    }
    Resources later;
    later.addClip("Sounds/music", maker);
    int pictures = 0;
    later.addPicture("menu/background", [&] {
        ++pictures;
        return checker();
    });
    // Writing is not allowed on this cache, and reading still works.
    later.setCache(std::make_shared<AssetCache>(folder, "k"));
    ClipPtr c = later.loadClip("Sounds/music");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->samples, tone(1000).samples);
    // The maker leaves the name unset, so the clip gets it from the key it was loaded under.
    EXPECT_EQ(c->name, "Sounds/music");
    EXPECT_EQ(made, 1);
    PicturePtr p = later.picture("menu/background");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->rgba, checker().rgba);
    EXPECT_EQ(pictures, 0);
    // A maker replaced while running makes its own picture, not the one kept from before.
    later.addPicture("menu/background", [&] {
        ++pictures;
        Picture other = checker();
        // The kept picture has 0 here, so a 1 can only come from the new maker.
        other.rgba[0] = 1;
        return other;
    });
    EXPECT_EQ(later.picture("menu/background")->rgba[0], 1);
    EXPECT_EQ(pictures, 1);
    fs::remove_all(folder);
}

// Two promises fix the timing without sleeps: started says that the worker is inside the music
// maker, and go lets it leave. The test thread can then act while the music is surely unfinished.
TEST(Resources, ClipsPreparedOnAWorkerAreMadeOnceAndLoadingWaitsForThem) {
    Resources r;
    std::promise<void> started;
    std::promise<void> go;
    std::shared_future<void> goSignal = go.get_future().share();
    // Atomic, as the worker raises it and the test thread reads it.
    std::atomic<int> made{0};
    r.addClip("Sounds/music", [&] {
        ++made;
        // A promise can be set only once, so a second run of this maker would throw here as well
        // as spoil the count.
        started.set_value();
        goSignal.wait();
        return tone(2000);
    });
    int quick = 0;
    r.addClip("Sounds/click", [&] {
        ++quick;
        return tone(10);
    });
    r.prepareClips({"Sounds/music", "Sounds/click"});
    started.get_future().wait();
    // The worker is on the music: a clip it has not reached is made at once by whoever asks.
    ASSERT_TRUE(r.loadClip("Sounds/click"));
    // This has to come before the music is loaded. Loading waits for the worker, and the worker
    // waits for this signal, so the other order would hang.
    go.set_value();
    ClipPtr music = r.loadClip("Sounds/music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->samples.size(), 2000u);
    // The worker still has the click on its list after the music. Waiting for it to finish makes
    // the counts final and shows that it did not make the click again.
    r.finishPreparing();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(quick, 1);
    // The same pointer comes back: the clip is shared, not copied or loaded again.
    EXPECT_EQ(r.loadClip("Sounds/music"), music);
}

TEST(Resources, PicturesPreparedForTheCacheAreThereForTheNextStartOnly) {
    const fs::path folder = freshFolder("prepared");
    std::atomic<int> made{0};
    auto maker = [&] {
        ++made;
        return checker();
    };
    {
        Resources first;
        first.addPicture("shop/board/4", maker);
        auto cache = std::make_shared<AssetCache>(folder, "k");
        cache->allowWriting();
        first.setCache(cache);
        // The second name has no maker. It is passed over and does not stop the work.
        first.prepareClips({}, {"shop/board/4", "no/such/picture"});
        first.finishPreparing();
        EXPECT_EQ(made.load(), 1);
        EXPECT_TRUE(cache->hasPicture("shop/board/4"));
        // Not kept in memory: drawing it now takes it from the cache, not from its maker.
        ASSERT_TRUE(first.picture("shop/board/4"));
        EXPECT_EQ(made.load(), 1);
    }
    Resources later;
    later.addPicture("shop/board/4", maker);
    later.setCache(std::make_shared<AssetCache>(folder, "k"));
    later.prepareClips({}, {"shop/board/4"});  // already there: nothing to make
    later.finishPreparing();
    ASSERT_TRUE(later.picture("shop/board/4"));
    EXPECT_EQ(made.load(), 1);
    fs::remove_all(folder);
}

namespace {

// An entry's header as the cache lays it out, to forge entries a damaged disk might hold.
struct ForgedHeader {
    char magic[8];
    std::uint32_t format, kind;
    std::uint64_t key;
    std::uint32_t a, b;
    std::uint64_t bytes, checksum;
};
std::uint64_t forgedFnv(const void* data, std::size_t n, std::uint64_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

}  // namespace

TEST(AssetCache, AHeaderThatDoesNotMatchItsPictureIsDamageEvenWithAFittingChecksum) {
    const fs::path folder = freshFolder("header");
    AssetCache cache(folder, "key");
    cache.allowWriting();
    cache.storePicture("board/surface", checker());
    const fs::path file = cache.fileOf("board/surface", false);
    std::string good;
    {
        std::ifstream in(file, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GE(good.size(), sizeof(ForgedHeader));
    ForgedHeader h;
    std::memcpy(&h, good.data(), sizeof h);

    // Width and height swapped: the payload is the same size, but the picture is not that one.
    std::swap(h.a, h.b);
    std::string swapped = good;
    std::memcpy(swapped.data(), &h, sizeof h);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << swapped;
    EXPECT_FALSE(cache.loadPicture("board/surface").has_value());

    // Sides whose product wraps to an empty payload, sealed with a checksum that fits them.
    h.a = h.b = 1u << 31;
    h.bytes = 0;
    const std::uint64_t fields[] = {h.format, h.kind, h.key, h.a, h.b, h.bytes};
    h.checksum = forgedFnv(fields, sizeof fields, forgedFnv(h.magic, sizeof h.magic, 1469598103934665603ull));
    std::string huge(reinterpret_cast<const char*>(&h), sizeof h);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << huge;
    EXPECT_FALSE(cache.loadPicture("board/surface").has_value());
    EXPECT_TRUE(cache.hasPicture("board/surface"));  // there, and made again by its maker
    fs::remove_all(folder);
}

TEST(AssetCache, ClearingAwayOldBuildsTouchesOnlyFoldersTheCacheMade) {
    const fs::path data = freshFolder("owned");
    const fs::path outside = freshFolder("outside");
    fs::create_directories(data);
    fs::create_directories(outside / "0123456789abcdef");
    std::ofstream(outside / "0123456789abcdef" / "keep.txt") << "not the game's";
    {
        AssetCache old(data / "cache", "old build");
        old.allowWriting();
        old.storePicture("board/surface", checker());
    }
    const fs::path oldDir = AssetCache(data / "cache", "old build").folder();
    // A folder named like the cache's own, but not made by it, and a link to one outside.
    fs::create_directories(data / "cache" / "fedcba9876543210");
    std::ofstream(data / "cache" / "fedcba9876543210" / "photo.png") << "mine";
    fs::create_directory_symlink(outside / "0123456789abcdef", data / "cache" / "0123456789abcdef");

    AssetCache next(data / "cache", "new build");
    next.allowWriting();
    EXPECT_FALSE(fs::exists(oldDir));
    EXPECT_TRUE(fs::exists(data / "cache" / "fedcba9876543210" / "photo.png"));
    EXPECT_TRUE(fs::is_symlink(data / "cache" / "0123456789abcdef"));
    EXPECT_TRUE(fs::exists(outside / "0123456789abcdef" / "keep.txt"));

    // The cache folder itself a link out of the data folder: nothing there is cleared, not even
    // a folder the cache made.
    const fs::path data2 = freshFolder("linked");
    fs::create_directories(data2);
    {
        AssetCache elsewhere(outside, "old build");
        elsewhere.allowWriting();
    }
    const fs::path madeOutside = AssetCache(outside, "old build").folder();
    ASSERT_TRUE(fs::exists(madeOutside));
    fs::create_directory_symlink(outside, data2 / "cache");
    AssetCache linked(data2 / "cache", "new build");
    linked.allowWriting();
    EXPECT_TRUE(fs::exists(madeOutside));
    EXPECT_TRUE(fs::exists(outside / "0123456789abcdef" / "keep.txt"));
    fs::remove_all(data);
    fs::remove_all(data2);
    fs::remove_all(outside);
}

// A level list that is a folder or a FIFO is no text: it is passed over without waiting on it.
TEST(Resources, ATextThatIsNoFileIsAbsent) {
    const fs::path folder = freshFolder("texts");
    fs::create_directories(folder / "AsFolder.txt");
    ASSERT_EQ(mkfifo((folder / "AsFifo.txt").c_str(), 0600), 0);
    std::ofstream(folder / "Real.txt") << "0:0:0:1\n";
    Resources r;
    r.setResourceDir(folder.string());
    EXPECT_FALSE(r.loadText("AsFolder").has_value());
    EXPECT_FALSE(r.loadText("AsFifo").has_value());
    EXPECT_FALSE(r.loadText("Missing").has_value());
    EXPECT_EQ(r.loadText("Real"), "0:0:0:1\n");
    fs::remove_all(folder);
}
