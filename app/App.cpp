#include "app/App.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/Backends.h"
#include "app/Dump.h"
#include "app/Excerpt.h"
#include "app/FrameLimiter.h"
#include "app/Options.h"
#include "app/Script.h"
#include "account/AccountSetup.h"
#include "assets/Assets.h"
#include "levels/LevelCuration.h"
#include "levels/LevelSet.h"
#include "platform/Debug.h"
#include <optional>
#include "platform/AssetCache.h"
#include "platform/DataFolderLock.h"
#include "platform/InputFile.h"
#include "platform/Engine.h"
#include "platform/Network.h"
#include "platform/OsServices.h"
#include "platform/Platform.h"
#include "platform/WallClock.h"
#include "progress/DateTimeCode.h"
#include "platform/Random.h"
#include "platform/backends/http/HttpRecordConnection.h"
#include "platform/backends/sqlite/SqliteRecordStore.h"
#include "platform/record/Crypto.h"
#include "platform/record/EmbeddedRecordConnection.h"
#include "platform/record/SocialCredential.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "progress/ComputerLevel.h"
#include "progress/LocalStorage.h"
#include "progress/PrefKeys.h"
#include "progress/ProgressService.h"
#include "services/SavingNotice.h"
#include "scenes/GameSceneOptions.h"
#include "scenes/HomeScene.h"
#include "scenes/LevelToolScene.h"
#include "scenes/SceneHelpers.h"
#include "scenes/Scenes.h"
#include "scenes/StartupOptions.h"
#include <cmath>
#include <nlohmann/json.hpp>

#ifndef TIVOLAN_VERSION
#define TIVOLAN_VERSION "dev"
#endif
#ifndef TIVOLAN_RESOURCES
#define TIVOLAN_RESOURCES "resources"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

// A window idle for longer than a frame sleeps, waking at least this often all the same.
constexpr double kIdleAfter = 1.0 / 60.0;
constexpr double kLongestSleep = 0.5;

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 10.0;
// The exit status of a copy of the game that found its data folder in use by another.
constexpr int kFolderInUse = 3;
// Far larger than any window place the game writes.
constexpr std::size_t kMaxPlacementBytes = 64 * 1024;

// An empty variable counts as unset. With HOME=/home/me and no XDG_DATA_HOME the result is
// /home/me/.local/share/tivolan; with neither, it is a folder relative to the working directory.
std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tivolan";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tivolan";
    return ".tivolan";
}

// The environment wins over the path compiled in, so a built program can be pointed at other
// resources without a rebuild.
std::string resourceDir() {
    if (const char* r = std::getenv("TIVOLAN_RESOURCES"); r && *r) return r;
    return TIVOLAN_RESOURCES;
}

void say(const std::string& line);

// The window comes back where the player left it.
engine::WindowPlacement loadPlacement(const std::string& file) {
    engine::WindowPlacement p;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(file, ec))) return p;
    std::string text, why;
    if (!engine::readInputFile(file, kMaxPlacementBytes, text, why)) {
        say(excerpt(file, kPathExcerptLength) + " " + why + "; the window opens at its usual place");
        return p;
    }
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return p;
    auto get = [&](const char* k, int lo, int hi, int& v) {
        if (j.contains(k) && j[k].is_number_integer()) {
            int n = j[k].get<int>();
            if (n >= lo && n <= hi) v = n;
        }
    };
    get("x", -100000, 100000, p.x);
    get("y", -100000, 100000, p.y);
    get("width", 200, 8192, p.width);
    get("height", 200, 8192, p.height);
    if (j.contains("software_drawing") && j["software_drawing"].is_boolean())
        p.softwareDrawing = j["software_drawing"].get<bool>();
    return p;
}

// The text goes into a neighbouring .tmp file that is then renamed over the target, so the old
// file is not truncated while the new one is written. Failures are not reported.
void savePlacement(const std::string& file, const engine::WindowPlacement& p) {
    nlohmann::ordered_json j{{"x", p.x}, {"y", p.y}, {"width", p.width}, {"height", p.height}};
    // Written only when true; loadPlacement keeps the default when the key is absent.
    if (p.softwareDrawing) j["software_drawing"] = true;
    std::string tmp = file + ".tmp";
    {
        // The inner block ends the stream's life, so the file is flushed and closed before it is
        // renamed.
        std::ofstream out(tmp, std::ios::trunc);
        if (!out) return;
        out << j.dump() << "\n";
        if (!out) return;
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
}

// Whatever a line quotes, no escape sequence and no endless text reaches the terminal.
void say(const std::string& line) {
    // The line is an argument, not the format, so a percent sign in it is printed as it stands.
    std::fprintf(stderr, "tivolan: %s\n", excerpt(line, kErrorLineLength).c_str());
}

// Hands the status back so that a caller can report and return in one statement. The default 2
// goes with bad arguments, scripts and layouts; callers pass 1 when the surroundings fail, such as
// a folder, a window or an output file.
int fail(const std::string& line, int status = 2) {
    say(line);
    return status;
}

// Writes a file whole or not at all.
bool writeWhole(const fs::path& file, const std::string& text, std::string& err) {
    // The temporary file lies in the target's own folder, which keeps the rename within one file
    // system.
    const fs::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings a late write error, such as a full disk, to light here;
        // the destructor would swallow it and the rename would install a short file.
        out.flush();
        if (!out) {
            err = "cannot write " + tmp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, file, ec);
    if (ec) err = "cannot write " + file.string() + ": " + ec.message();
    return !ec;
}

// Makes the data folder if it is missing; one line on why not otherwise. A link to nowhere is
// named as such (making the folder through it would say only "File exists").
bool makeDataFolder(const std::string& dir, std::string& why) {
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(dir, ec)) && !fs::exists(dir, ec)) {
        why = "cannot use the data folder '" + excerpt(dir, kPathExcerptLength) + "': it is a link to '" +
              excerpt(fs::read_symlink(dir, ec).string(), kPathExcerptLength) + "', which does not exist";
        return false;
    }
    fs::create_directories(dir, ec);
    if (ec) why = "cannot use the data folder '" + excerpt(dir, kPathExcerptLength) + "': " + ec.message();
    return !ec;
}

// One game per data folder. Returns 0 once this process holds it (or the folder cannot be
// locked at all, which is said), the exit status when another copy holds it.
int lockDataFolder(const std::string& dir, std::unique_ptr<engine::DataFolderLock>& lock) {
    std::string err;
    switch (engine::DataFolderLock::take(dir, lock, err)) {
        case engine::DataFolderLock::Outcome::Taken: return 0;
        case engine::DataFolderLock::Outcome::InUse:
            return fail("the data folder '" + excerpt(dir, kPathExcerptLength) +
                            "' is in use by another copy of Tivolan; close that one first",
                        kFolderInUse);
        case engine::DataFolderLock::Outcome::Unavailable: break;
    }
    say("cannot lock the data folder '" + excerpt(dir, kPathExcerptLength) + "' (" + err +
        "); a second copy of the game would not be kept out of it");
    return 0;
}

// The strip along the top that says the record is not being saved, over every scene and ad.
void addSavingNotice(engine::Engine& eng) {
    using namespace scenes::menu;
    engine::Scene& s = eng.persistentScene();
    engine::GameObject* canvas = scenes::makeCanvas(s, "SavingNoticeCanvas", 1001);
    canvas->getComponent<engine::Canvas>()->fullScreen = true;
    auto* notice = canvas->addComponent<SavingNotice>();
    engine::Image* strip = box(s, "SavingNotice", canvas->transform(), engine::Color::rgb8(150, 36, 28, 240), {0.5f, 0},
                               {0, 40}, {1080, 80}, 0, false);
    strip->raycastTarget = false;  // a notice, not a wall: the game stays playable under it
    notice->panel = strip->gameObject();
    notice->message = label(s, "Text", strip->transform(), "", 32, colour::cream, {0.5f, 0.5f}, {0, 0}, {1040, 70},
                            engine::TextAlign::Center, true);
    notice->message->raycastTarget = false;
    notice->panel->setActive(false);
}

// The level lists that ship, made from the level tool's schedules and curated.
int curateLevels(const Options& o) {
    const std::string dir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    std::string why;
    if (!makeDataFolder(dir, why)) return fail(why, 1);
    std::unique_ptr<engine::DataFolderLock> lock;
    if (int status = lockDataFolder(dir, lock)) return status;
    const std::uint64_t seed = o.seed ? *o.seed : LevelCuration::SHIPPED_SEED;
    LevelCuration curation(physicsFactory(o.physics));
    LevelCuration::Shipped shipped = curation.makeShippedLevels(seed);
    auto text = [](const std::vector<std::string>& lines) {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    };
    std::string err;
    if (!writeWhole(fs::path(dir) / (LevelSet::CHALLENGE_RESOURCE + ".txt"), text(shipped.challengeLines), err) ||
        !writeWhole(fs::path(dir) / (LevelSet::SKILL_SHOT_RESOURCE + ".txt"), text(shipped.skillShotLines), err))
        return fail(err, 1);
    std::cout << "wrote " << shipped.challengeLines.size() << " challenge lines (" << shipped.challengeLeftOut
              << " left out) and " << shipped.skillShotLines.size() << " skill-shot lines (" << shipped.skillShotLeftOut
              << " left out, " << shipped.skillShotsWithoutRoom << " without room for obstacles) to " << dir << " from seed " << seed << "\n";
    return 0;
}

}  // namespace

int run(const std::vector<std::string>& args) {
    const auto launched = std::chrono::steady_clock::now();
    ParseResult parsed = parseCommandLine(args);
    if (!parsed.error.empty()) return fail(parsed.error);
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << usage();
        return 0;
    }
    if (o.version) {
        std::cout << "tivolan " << TIVOLAN_VERSION << "\n";
        return 0;
    }

    // The script is checked whole before anything is written.
    Script script;
    if (!o.script.empty()) {
        std::string text, why;
        if (!engine::readInputFile(o.script, kMaxScriptBytes, text, why))
            return fail("cannot read script '" + excerpt(o.script, kPathExcerptLength) + "': it " + why);
        std::string err;
        if (!parseScript(text, o.script, script, err)) return fail(err);
    }
    engine::Debug::setEcho(o.verbose);
    std::optional<engine::WallClock::TimePoint> clockStart;
    if (!o.clock.empty()) {
        auto c = parseClock(o.clock);
        DateTimeCode::LocalTime local;
        local.year = c->year, local.month = c->month, local.day = c->day;
        local.hour = c->hour, local.minute = c->minute, local.second = c->second;
        clockStart = DateTimeCode::fromLocal(local);
        if (!clockStart) return fail("--clock needs a date that exists, got '" + o.clock + "'");
    }
    if (o.levelTool == "curate") return curateLevels(o);

    // The stand-in social provider's secret: the file the record service is given too, or, for the
    // embedded record, one drawn for this run (a token lives no longer than the run anyway).
    std::string socialSecret;
    if (!o.socialSecretFile.empty()) {
        std::string why;
        if (!engine::readInputFile(o.socialSecretFile, 4096, socialSecret, why))
            return fail("cannot read the social secret '" + excerpt(o.socialSecretFile, kPathExcerptLength) + "': it " + why);
        while (!socialSecret.empty() && (socialSecret.back() == '\n' || socialSecret.back() == '\r')) socialSecret.pop_back();
        if (socialSecret.size() < record::kMinSocialSecretBytes) return fail("the social secret must be at least 32 bytes");
    } else if (o.cloud.empty()) {
        unsigned char bytes[32];
        if (record::secureRandom(bytes, sizeof bytes)) {
            static const char* hex = "0123456789abcdef";
            for (unsigned char b : bytes) socialSecret += {hex[b >> 4], hex[b & 15]};
        }
    }

    scenes::GameSceneOptions& gso = scenes::gameSceneOptions();
    gso = {};
    struct ResetOptions {
        ~ResetOptions() { scenes::gameSceneOptions() = {}; }
    } resetOptions;
    if (!o.layout.empty()) {
        const std::string shownLayout = excerpt(o.layout, kPathExcerptLength);
        std::string text, why;
        if (!engine::readInputFile(o.layout, kMaxScriptBytes, text, why))
            return fail("cannot read layout '" + shownLayout + "': it " + why);
        std::vector<scenes::LayoutEntry> men;
        scenes::LayoutFault fault;
        if (!scenes::parseLayout(text, men, fault)) {
            if (fault.entry == 0) return fail(shownLayout + ": " + fault.why);
            return fail(shownLayout + ": layout entry " + std::to_string(fault.entry) + " '" + excerpt(fault.text) +
                        "': " + fault.why);
        }
        gso.layout = std::move(men);
    }
    gso.autoplay = o.autoplay;
    ComputerLevel::setForRun(ComputerLevel::parse(o.ai), ComputerLevel::parse(o.aiPlayer1));
    struct ResetLevels {
        ~ResetLevels() { ComputerLevel::setForRun(std::nullopt, std::nullopt); }
    } resetLevels;
    const bool straightIntoLevel = o.level || o.skillShot;
    gso.tuning = o.tuning;
    bool straightIntoMatch = !o.mode.empty() || !o.variant.empty() || !o.layout.empty() || o.autoplay || straightIntoLevel;

    if (straightIntoLevel) {
        const LEVEL_FROM family = o.level ? LEVEL_FROM::ORIGINAL : LEVEL_FROM::SKILL_SHOT;
        const int n = o.level ? *o.level : *o.skillShot;
        // Checked before anything is written, like every other bad value.
        engine::Resources::instance().setResourceDir(resourceDir());
        const LevelSet& set = LevelSet::get(family);
        if (!set.level(n))
            return fail(std::string(o.level ? "--level" : "--skill-shot") + " needs a level from 1 to " +
                        std::to_string(set.levelCount()) + ", got " + std::to_string(n));
    }

    // Every refusal comes before the first write: the data folder and its store are made only
    // once the scene is known and the window is open. The store outlives the engine, whose
    // components write to it as they go.
    const std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    // A folder that is there is locked now, before a window opens; one still to be made, once it
    // is made. Held until the end, after the store is closed.
    std::unique_ptr<engine::DataFolderLock> folderLock;
    bool lockTried = false;
    {
        std::error_code ec;
        if (fs::is_directory(dataDir, ec)) {
            lockTried = true;
            if (int status = lockDataFolder(dataDir, folderLock)) return status;
        }
    }
    std::unique_ptr<engine::PreferenceStore> prefs;
    struct Uninstall {
        ~Uninstall() { engine::Prefs::install(nullptr); }
    } uninstall;

    // Links open in the system's browser only in a window; headless runs just record them.
    engine::OsServices::setAppVersion(TIVOLAN_VERSION);
    // The launching intent's link: a push message the player tapped to start the game.
    engine::OsServices::setLaunchUrl(o.pushUrl);
    engine::DesktopOsServices desktopServices;
    if (!o.headless) engine::OsServices::install(&desktopServices);
    struct UninstallServices {
        ~UninstallServices() {
            engine::OsServices::install(nullptr);
            engine::OsServices::setLaunchUrl("");
        }
    } uninstallServices;

    // The device played, its ads SDK, and the reward cards' clock.
    engine::Platform::set(*engine::Platform::parse(o.platform));
    auto adsSdk = makeAdsSdk(engine::Platform::current(), o.adsFail);
    engine::AdsSdk::install(adsSdk.get());
    std::unique_ptr<engine::WallClock> clock;
    if (clockStart) {
        clock = std::make_unique<engine::GameTimeWallClock>(*clockStart);
        engine::WallClock::install(clock.get());
    }
    struct UninstallDevice {
        ~UninstallDevice() {
            engine::AdsSdk::install(nullptr);
            engine::WallClock::install(nullptr);
            engine::Platform::set(engine::RuntimePlatform::Desktop);
        }
    } uninstallDevice;

    engine::Random::seed(o.seed ? *o.seed : std::random_device{}());
    engine::Resources& res = engine::Resources::instance();
    res.setResourceDir(resourceDir());
    assets::registerAll(res);
    res.setClipSamplesNeeded(!o.headless);
    struct StopMaking {
        engine::Resources& res;
        ~StopMaking() {
            res.stopPreparing();
            res.setCache(nullptr);
        }
    } stopMaking{res};
    std::shared_ptr<engine::AssetCache> assetCache;
    if (!o.headless) {
        // What was made once is loaded next time. The music is made (or loaded) on a worker while
        // the window opens, so the first frame does not wait for it; the other sounds once the
        // first frame is up, when nothing waits for the processor. Nothing is written before.
        assetCache = std::make_shared<engine::AssetCache>(fs::path(dataDir) / "cache",
                                                          engine::assetCacheKey(TIVOLAN_VERSION));
        res.setCache(assetCache);
        std::vector<std::string> music = res.clipNames();
        std::erase_if(music, [](const std::string& n) { return n.find("music") == std::string::npos; });
        res.prepareClips(std::move(music));
    }

    engine::Network::pin(o.network);
    struct ResetStartup {
        ~ResetStartup() { scenes::startupOptions() = {}; }
    } resetStartup;
    {
        // With --cloud the signed-in account asks the service for the configuration (the scene
        // builder wires that); a guest, and a run without the service, read it from these files.
        scenes::StartupOptions& so = scenes::startupOptions();
        so = {};
        so.services.analyticsFile = (fs::path(dataDir) / "analytics.log").string();
        if (!o.remoteConfig.empty())
            so.services.configFiles = {o.remoteConfig};
        else
            so.services.configFiles = {(fs::path(dataDir) / "remote-config.json").string(),
                                       (fs::path(resourceDir()) / "remote-config.json").string()};
    }
    engine::Engine eng({o.width, o.height});
    // Self-play without a picture or a dump is never drawn.
    eng.setDrawn(!(o.headless && o.matches && o.screenshot.empty() && o.dump.empty() && o.script.empty()));
    eng.setPhysicsFactory(physicsFactory(o.physics));
    scenes::configureEngine(eng);
    scenes::registerAll(eng);
    addSavingNotice(eng);
    const std::string firstScene = !o.scene.empty()       ? o.scene
                                   : !o.levelTool.empty() ? std::string("LevelGenerator")
                                   : straightIntoMatch    ? std::string("Game2")
                                   // Headless runs are tools' and tests': they start on the home
                                   // menu unless `--scene logo` asks for the start-up scene.
                                   : o.headless           ? std::string("Home2")
                                                          : scenes::startScene();
    if (!eng.hasScene(firstScene)) return fail("unknown scene '" + excerpt(firstScene) + "'");

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> offscreen;
    const std::string placementFile = (fs::path(dataDir) / "window.json").string();
    if (!o.headless) {
        engine::WindowPlacement place = loadPlacement(placementFile);
        // The displays may have changed since: a remembered window comes back onto one and, unless
        // the size is asked for, shrinks to fit it (a window larger than the screen crawls).
        place.keepOnDisplay = true;
        place.fitDisplay = !o.sizeGiven;
        if (o.sizeGiven) {
            place.width = o.width;
            place.height = o.height;
        }
        place.fullscreen = o.fullscreen;
        std::string err;
        window = makeWindow("Tivolan", place, err);
        if (!window) return fail("cannot open a window (" + err + "); try --headless", 1);
        desktopServices.clipboard = [w = window.get()](const std::string& text) { return w->setClipboardText(text); };
        int w, h;
        window->size(w, h);
        eng.setScreenSize(w, h);
        std::string aerr;
        if (auto dev = makeAudioDevice(aerr))
            eng.setAudioDevice(std::move(dev));
        else
            say("no sound (" + aerr + ")");
    }

    {
        std::string why;
        if (!makeDataFolder(dataDir, why)) return fail(why, 1);
    }
    if (!lockTried)
        if (int status = lockDataFolder(dataDir, folderLock)) return status;
    std::vector<std::string> warnings;
    prefs = openPreferenceStore((fs::path(dataDir) / "prefs.db").string(), warnings, PrefKeys::damage);
    for (const std::string& w : warnings) say(w);
    engine::Prefs::install(prefs.get());
    ProgressService::instance().closeAbandonedMatch();
    auto renderer = [&]() -> engine::Renderer* {
        if (window) return &window->renderer();
        if (!offscreen) offscreen = makeOffscreenRenderer(eng.screenWidth(), eng.screenHeight());
        return offscreen.get();
    };
    auto screenshot = [&](const std::string& file, std::string& err) {
        engine::Renderer* r = renderer();
        if (!r) {
            err = "screenshots are not available";
            return false;
        }
        if (!window) r->render(eng.buildDrawList(), res);
        return r->saveScreenshot(file, err);
    };

    int status = 0;
    ScriptHost host;
    host.screenshot = screenshot;
    host.dump = [&](const std::string& f, std::string& err) { return writeJson(dumpScene(eng), f, err); };
    host.prefs = [&](const std::string& f, std::string& err) { return writeJson(dumpPrefs(), f, err); };
    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) runner = std::make_unique<ScriptRunner>(std::move(script), o.script, host);

    long long matchesLeft = o.matches.value_or(0);
    bool matchesDone = false;
    if (o.autoplay) {
        gso.onMatchEnd = [&](const scenes::MatchReport& r) {
            nlohmann::ordered_json j;
            j["match"] = o.matches.value_or(1) - matchesLeft + 1;
            j["mode"] = r.mode;
            j["variant"] = r.variant;
            j["winner"] = r.winner;
            if (r.stuck) j["stuck"] = true;
            j["shots"] = r.shots;
            j["fouls"] = r.fouls;
            j["pocketed"] = {r.pocketedP1, r.pocketedP2};
            if (r.variant == "international") {
                j["points"] = {r.points[0], r.points[1]};
                j["boards"] = r.boards;
            }
            if (r.endedOnFoul) j["ended_on_foul"] = true;
            if (r.unsettled) j["unsettled"] = r.unsettled;
            j["ai"] = {r.level[0], r.level[1]};
            j["shots_by"] = {r.shotsBy[0], r.shotsBy[1]};
            j["striker_fouls"] = {r.strikerFouls[0], r.strikerFouls[1]};
            j["clean_pots"] = {r.cleanPots[0], r.cleanPots[1]};
            if (r.plansCut[0] || r.plansCut[1]) j["plans_cut"] = {r.plansCut[0], r.plansCut[1]};
            j["game_seconds"] = std::round(r.gameSeconds * 100) / 100;
            j["wall_seconds"] = std::round(r.wallSeconds * 1000) / 1000;
            if (o.matches) {
                std::cout << j.dump() << std::endl;
                if (--matchesLeft <= 0) {
                    matchesDone = true;
                    return false;
                }
            }
            return true;
        };
    }
    if (straightIntoMatch) {
        LocalStorage& ls = LocalStorage::getInstance();
        ls.resetLocalStorage();
        std::string mode = !o.mode.empty() ? o.mode : (o.autoplay ? "cpu" : "practice");
        ls.game_Mode = mode == "local" ? GAME_MODE::LOCAL : mode == "cpu" ? GAME_MODE::CPU : GAME_MODE::PRACTICE;
        ls.isFreeStyle = o.variant != "black-white" && o.variant != "international";
        ls.isInternational = o.variant == "international";
        ls.selectedLevel = 0;
        if (straightIntoLevel) {
            ls.game_Mode = GAME_MODE::CHALLENGE;
            ls.levelFrom = o.level ? LEVEL_FROM::ORIGINAL : LEVEL_FROM::SKILL_SHOT;
            ls.selectedLevel = o.level ? *o.level : *o.skillShot;
        }
    }

    bool toolDone = false;
    scenes::LevelToolOptions& tool = scenes::levelToolOptions();
    tool = {};
    tool.dataDir = dataDir;  // the tool's scene writes nowhere else, however it was started
    if (!o.levelTool.empty()) {
        tool.batch = o.levelTool;
        tool.onFinished = [&](bool ok, const std::string& message) {
            toolDone = true;
            if (ok)
                std::cout << message << std::endl;
            else
                status = fail(message, 1);
        };
    }
    struct ResetTool {
        ~ResetTool() { scenes::levelToolOptions() = {}; }
    } resetTool;

    // The account's record: the service named, or the embedded one beside the preferences. Opened
    // when the first scene makes the account; its requests run on the record client's worker.
    AccountSetup& account = accountSetup();
    struct ResetAccount {
        ~ResetAccount() { accountSetup() = {}; }
    } resetAccount;
    account.socialSecret = socialSecret;
    if (!o.cloud.empty()) {
        if (socialSecret.empty()) say("--cloud without --social-secret-file: the social sign-in will be refused");
        const std::string url = o.cloud;
        account.overNetwork = true;
        account.connect = [url]() -> std::unique_ptr<record::RecordConnection> {
            std::string err;
            auto c = record::HttpRecordConnection::create(url, err, {2, 5});
            if (!c) say("cannot use the record service: " + err);
            return c;
        };
    } else {
        const std::string file = (fs::path(dataDir) / "record.db").string();
        account.connect = [file, socialSecret]() -> std::unique_ptr<record::RecordConnection> {
            record::SqliteRecordStore::Options opts;
            opts.onDamage = record::SqliteRecordStore::OnDamage::MoveAside;
            opts.busyTimeoutMs = 200;  // a record locked by another program answers "unavailable", soon
            std::string message;
            auto store = record::SqliteRecordStore::open(file, opts, message);
            if (!message.empty()) say(message);
            record::RecordService::Settings settings;
            settings.socialSecret = socialSecret;
            return std::make_unique<record::EmbeddedRecordConnection>(std::move(store), std::move(settings));
        };
    }

    eng.loadScene(firstScene);
    if (!eng.activeScene()) return fail("the scene '" + excerpt(firstScene) + "' did not start", 1);

    std::optional<double> stopAt = o.seconds;
    if (o.headless && !stopAt && !o.frames && !runner && !o.matches) stopAt = kDefaultHeadlessSeconds;
    long long frame = 0;
    auto last = std::chrono::steady_clock::now();
    bool firstShown = false;
    bool homeShown = false;
    FrameLimiter limiter;
    double slept = 0.0;  // how long the loop waited for something to do before this frame
    for (;;) {
        if (stopAt && engine::Time::unscaledTime + 1e-9 >= *stopAt) break;
        if (o.frames && frame >= *o.frames) break;
        if (window) {
            engine::InputEvent ev;
            while (window->pollEvent(ev)) eng.handleEvent(ev);
            if (eng.quitRequested()) break;
        }
        if (runner) {
            std::string err;
            if (!runner->beforeFrame(eng, err)) {
                status = fail(err);
                break;
            }
            if (runner->quitRequested()) break;
            if (runner->finished() && !stopAt && !o.frames && o.headless) break;
        }
        float dt = kHeadlessFrame;
        const auto frameStart = std::chrono::steady_clock::now();
        if (window) {
            auto now = frameStart;
            // After a sleep the clocks catch up at once: nothing was moving meanwhile.
            dt = std::min(std::max(0.1f, float(slept)), std::chrono::duration<float>(now - last).count());
            last = now;
            slept = 0.0;
        }
        eng.tick(dt);
        ++frame;
        if (window) {
            window->renderer().render(eng.buildDrawList(), res);
            if (!firstShown) {
                firstShown = true;
                double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
                engine::Debug::log("First frame shown " + std::to_string(int(std::lround(s * 1000))) + " ms after start");
                if (assetCache) {
                    assetCache->allowWriting();
                    // The rest, now that the window is up; and every picture into the cache, so
                    // that a later start finds even those this run never shows.
                    res.prepareClips(res.clipNames(), res.pictureNames());
                }
            }
        }
        if (window && !homeShown && eng.activeScene() && eng.activeScene()->name() == "Home2") {
            homeShown = true;
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - launched).count();
            engine::Debug::log("Home menu shown " + std::to_string(int(std::lround(ms))) + " ms after start, " +
                               std::to_string(int(std::lround(engine::Time::unscaledTime * 1000))) +
                               " ms of it on the game clock");
        }
        if (window && frame > 1) {
            // After the first: a frame whose own work overran its sixtieth of a second stutters.
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart).count();
            if (ms > 1000.0 / 60.0)
                engine::Debug::log("Slow frame " + std::to_string(frame) + ": " + std::to_string(int(std::lround(ms))) + " ms");
        }
        if (eng.quitRequested()) break;
        if (matchesDone) break;
        if (toolDone && !o.preview) break;
        if (window) {
            // A frame with nothing to do draws nothing new: sleep until input or the next delayed
            // call instead (never with a script, whose waits the engine does not know of).
            const double idle = runner ? 0.0 : eng.idleFor();
            if (idle > kIdleAfter) {
                const auto from = std::chrono::steady_clock::now();
                engine::InputEvent ev;
                const bool woken = window->waitEvent(ev, std::min(idle, kLongestSleep));
                const auto now = std::chrono::steady_clock::now();
                slept = std::chrono::duration<double>(now - from).count();
                if (woken) {
                    // The clocks catch up before the input is seen: what it starts begins now,
                    // not already the time slept into its course.
                    eng.tick(std::min(std::max(0.1f, float(slept)), std::chrono::duration<float>(now - last).count()));
                    last = now;
                    slept = 0.0;
                    eng.handleEvent(ev);
                }
            } else {
                limiter.waitForNextFrame();
            }
        }
    }

    if (window) savePlacement(placementFile, window->placement());
    if (status == 0 && !o.screenshot.empty()) {
        std::string err;
        if (!screenshot(o.screenshot, err)) status = fail(err, 1);
    }
    if (status == 0 && !o.dump.empty()) {
        std::string err;
        if (!writeJson(dumpScene(eng), o.dump, err)) status = fail(err, 1);
    }
    return status;
}

}  // namespace app
