#include "app/App.h"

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
#include "app/Options.h"
#include "app/Script.h"
#include "assets/Assets.h"
#include "platform/Debug.h"
#include <optional>
#include "platform/Engine.h"
#include "platform/OsServices.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "scenes/Scenes.h"

#ifndef TIVOLAN_VERSION
#define TIVOLAN_VERSION "dev"
#endif
#ifndef TIVOLAN_RESOURCES
#define TIVOLAN_RESOURCES "resources"
#endif

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr double kDefaultHeadlessSeconds = 10.0;

std::string defaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/tivolan";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/tivolan";
    return ".tivolan";
}

std::string resourceDir() {
    if (const char* r = std::getenv("TIVOLAN_RESOURCES"); r && *r) return r;
    return TIVOLAN_RESOURCES;
}

int fail(const std::string& line, int status = 2) {
    std::fprintf(stderr, "tivolan: %s\n", line.c_str());
    return status;
}

}  // namespace

int run(const std::vector<std::string>& args) {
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
        std::ifstream in(o.script, std::ios::binary);
        if (!in) return fail("cannot read script '" + o.script + "'");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string err;
        if (!parseScript(ss.str(), o.script, script, err)) return fail(err);
    }
    engine::Debug::setEcho(o.verbose);

    std::string dataDir = o.dataDir.empty() ? defaultDataDir() : o.dataDir;
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) return fail("cannot use the data folder '" + dataDir + "': " + ec.message(), 1);

    std::string warning;
    auto prefs = openPreferenceStore((fs::path(dataDir) / "prefs.db").string(), warning);
    if (!warning.empty()) std::fprintf(stderr, "tivolan: %s\n", warning.c_str());
    engine::Prefs::install(prefs.get());
    struct Uninstall {
        ~Uninstall() { engine::Prefs::install(nullptr); }
    } uninstall;

    // Links open in the system's browser only in a window; headless runs just record them.
    engine::OsServices::setAppVersion(TIVOLAN_VERSION);
    engine::DesktopOsServices desktopServices;
    if (!o.headless) engine::OsServices::install(&desktopServices);
    struct UninstallServices {
        ~UninstallServices() { engine::OsServices::install(nullptr); }
    } uninstallServices;

    engine::Random::seed(o.seed ? *o.seed : std::random_device{}());
    engine::Resources& res = engine::Resources::instance();
    res.setResourceDir(resourceDir());
    assets::registerAll(res);

    engine::Engine eng({o.width, o.height});
    eng.setPhysicsFactory(makePhysicsWorld);
    scenes::configureEngine(eng);

    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> offscreen;
    if (!o.headless) {
        engine::WindowPlacement place;
        place.width = o.width;
        place.height = o.height;
        place.fullscreen = o.fullscreen;
        std::string err;
        window = makeWindow("Tivolan", place, err);
        if (!window) return fail("cannot open a window (" + err + "); try --headless", 1);
        int w, h;
        window->size(w, h);
        eng.setScreenSize(w, h);
        std::string aerr;
        if (auto dev = makeAudioDevice(aerr))
            eng.setAudioDevice(std::move(dev));
        else
            std::fprintf(stderr, "tivolan: no sound (%s)\n", aerr.c_str());
    }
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

    ScriptHost host;
    host.screenshot = screenshot;
    host.dump = [&](const std::string& f, std::string& err) { return writeJson(dumpScene(eng), f, err); };
    host.prefs = [&](const std::string& f, std::string& err) { return writeJson(dumpPrefs(), f, err); };
    std::unique_ptr<ScriptRunner> runner;
    if (!o.script.empty()) runner = std::make_unique<ScriptRunner>(std::move(script), o.script, host);

    scenes::registerAll(eng);
    eng.loadScene(o.scene.empty() ? scenes::startScene() : o.scene);
    if (!eng.activeScene()) return fail("unknown scene '" + o.scene + "'");

    std::optional<double> stopAt = o.seconds;
    if (o.headless && !stopAt && !o.frames && !runner) stopAt = kDefaultHeadlessSeconds;
    long long frame = 0;
    auto last = std::chrono::steady_clock::now();
    int status = 0;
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
        if (window) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        eng.tick(dt);
        ++frame;
        if (window) window->renderer().render(eng.buildDrawList(), res);
        if (eng.quitRequested()) break;
        if (scenes::finished(eng)) break;
    }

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
