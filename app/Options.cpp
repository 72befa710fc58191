/*
 * Turns the words of the command line into an Options value or a one-line error, and holds the
 * help text that describes them. parseCommandLine walks the arguments once, from left to right,
 * and stops at the first mistake: a chain of branches picks the option, the need lambda fetches
 * its value, and small parsers accept a value only when the whole text fits. Rules that involve
 * two options wait until the loop is done, so the order on the command line does not matter to
 * them. Values typed by the user pass through excerpt before an error quotes them.
 */
#include "app/Options.h"

#include "app/Backends.h"
#include "app/Excerpt.h"
#include "app/Script.h"

#include <charconv>
#include <cstdio>
#include <cmath>
#include <functional>
#include <map>

#include "levels/LevelGenerator.h"
#include "progress/ComputerLevel.h"

namespace app {

namespace {
// Accepts the text only when from_chars reads it to its last character: "12" gives 12, while
// "12a", " 12", "+12" and "" are refused, as is a number too large for long long. On failure out
// may be left unset, so callers test the result before they read it.
bool parseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
// stod stops at the first character it cannot use and reports how far it got: for "1.5s" that is 3
// of 4 characters, so the text is refused.
bool parseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod also reads "nan" and "inf". They are refused here because a NaN would slip through
        // a caller's range test, where both s < 0 and s > limit are false for it.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        // stod throws when the text holds no number or one out of a double's range; the caller
        // sees both as a plain refusal.
        return false;
    }
}
}  // namespace

// The count that sscanf returns checks the form. Seven conversions mean that six numbers and the
// separator were read and nothing followed. Eight mean that tail caught a character after the
// seconds, and fewer mean that the text broke off or a dash or colon was not in its place.
std::optional<ClockStart> parseClock(const std::string& s) {
    ClockStart c;
    char t = 0, tail = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &c.year, &c.month, &c.day, &t, &c.hour, &c.minute, &c.second,
                    &tail) != 7 ||
        (t != 'T' && t != ' '))
        return std::nullopt;
    // Each field is held to its own range with no look at the month's length, so day 31 passes for
    // every month. The lower bounds of the time fields are needed because %d reads a minus sign
    // too.
    if (c.year < 1970 || c.year > 9999 || c.month < 1 || c.month > 12 || c.day < 1 || c.day > 31 || c.hour > 23 ||
        c.minute > 59 || c.second > 59 || c.hour < 0 || c.minute < 0 || c.second < 0)
        return std::nullopt;
    return c;
}

// The text is one raw string, cut once so that kDefaultPhysics supplies the default backend's
// name. The rest is typed by hand: what is added to parseCommandLine or to the script commands
// appears here only when it is written in as well.
std::string usage() {
    return R"(Usage: tivolan [options]
Carrom for one device: two players, against the computer, or practice.

Options:
  --help                 show this help and exit
  --version              print the version and exit
  --data-dir DIR         where the player's data lives (default $XDG_DATA_HOME/tivolan,
                         or ~/.local/share/tivolan)
  --seed N               make every random draw reproducible
  --size WxH             window or frame size in pixels (default 540x960)
  --fullscreen           start full screen
  --headless             no window and no sound; frames run as fast as they can,
                         each advancing the game clock by 1/60 s
  --seconds S            stop after S seconds of game time
  --frames N             stop after N frames
  --screenshot FILE      write a PNG of the last frame
  --dump FILE|-          write the last frame's scene as JSON
  --script FILE          run a script of commands against the game clock
  --verbose              echo the game's debug lines to stderr
  --scene NAME           start in that scene (Home2, Game2, SceneOver)
  --mode local|practice|cpu
                         start straight into a match of that kind
  --variant freestyle|black-white|international
                         the match's variant (default freestyle); international is a
                         game of boards to 25 points
  --layout FILE          start with the men where FILE puts them: entries x:height:z:type,
                         comma-separated, type 0 black, 1 white, 2 queen; men not listed stay
                         off the board
  --autoplay             both strikers play by themselves (a demo)
  --matches N            with --autoplay: play N matches and print one JSON line for each
  --ai classic|club|champion|beginner|learner|club-beginner|club-regular|county|national|master
                         how strongly the computer plays in this run (default: the level
                         chosen on the menu, Classic on a fresh install); not stored
  --ai-player1 LEVEL
                         with --autoplay: the level of the first player, which plays itself
                         (default: the --ai level)
  --platform desktop|android|iphone
                         play as that device: on a phone interstitials, rewarded videos and
                         the banner show as placeholders; on the desktop (the default) a
                         reward needs no video and no ad is shown
  --ads-fail             every ad fails to load, so every "no video ready" branch can be played
  --clock YYYY-MM-DDTHH:MM:SS
                         the local time of day the reward cards see at the start; it then runs
                         with the game clock (tests and demos)
  --tuning               for testers: F2 in a match opens the physics tuning panel; what it
                         applies holds until the program ends and is never saved
  --physics plane|bullet|box2d
                         the physics backend, for the match and the computer's planning
                         alike (default )" + std::string(kDefaultPhysics) + R"()
  --cloud http://HOST:PORT
                         the record service the game keeps the player's record with
                         (default: an embedded record in the data folder, record.db)
  --social-secret-file FILE
                         the stand-in social provider's secret (at least 32 bytes), the
                         same file the record service is given; without it, and without
                         --cloud, a secret of this run alone is drawn
  --network on|off       the device counts as online or offline, whatever its interfaces
                         say (tests and demos)
  --remote-config FILE   the remote configuration (the ad switches, the newest version) from
                         this JSON file instead of remote-config.json in the data folder
  --push-url URL         the start-up scene buzzes and opens this link once, as if a push
                         message had brought the game up with it (http and https only)
  --level N, --skill-shot N
                         start straight into that challenge or skill-shot level
  --level-tool BATCH     run a schedule of the level tool (generateQuorilLevels,
                         generate1000LevelsAuto, generate1000LevelsAuto_v2 or
                         generate300LevelsAuto) without a window, adding its levels to
                         QuorilLevelsV2.txt in the data folder; "curate" instead writes the
                         level lists that ship (D11AUG2019_CARROM.txt, OBS_LIST.txt) there
  --preview              with --level-tool: open a window that shows the layouts

Script commands, one a line ('#' starts a comment):
  wait SECONDS | frames N | down X Y | move X Y | up X Y | drag X1 Y1 X2 Y2 SECONDS
  tap NAME | tap-text "TEXT" | key NAME | screenshot FILE | dump FILE|- | prefs FILE|- | quit
)";
}

// On failure the result still carries the options read before the mistake, so a caller must look
// at error first. An option given twice keeps its last value: "--seed 1 --seed 2" ends with 2.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    auto fail = [&](const std::string& msg) {
        r.error = msg;
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first '=', so a value may hold more of them: --dump=a=b.json gives the
        // option --dump and the value a=b.json. An argument without two leading dashes stays
        // whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            // The value is taken before the next line cuts it off a.
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            inlineValue = true;
        }
        // Yields the inline value if there was one; otherwise takes the next argument and moves i
        // past it, so a branch may call this only once. The next argument is taken whatever it
        // looks like: "--dump -" relies on that, and "--seed --headless" fails because --headless
        // is no number. False means that the arguments ran out.
        auto need = [&](std::string& out) -> bool {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        // Fresh for each argument, so when need finds nothing the error quotes an empty text and
        // not an earlier option's value.
        std::string v;
        if (a == "--help" || a == "-h") {
            // Reading goes on after this, so a mistake later on the line still produces an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--data-dir") {
            // For "--data-dir=" need succeeds with an empty value, hence the second test; the
            // options that take a file name do the same.
            if (!need(v) || v.empty()) return fail("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--seed") {
            long long n;
            // The tests stop at the first that fails, so n is read only after parseInt has set it.
            // Refusing negative numbers keeps the cast below from turning -1 into a huge seed.
            if (!need(v) || !parseInt(v, n) || n < 0) return fail("--seed needs a whole number of 0 or more, got '" + excerpt(v) + "'");
            o.seed = std::uint64_t(n);
        } else if (a == "--size") {
            if (!need(v)) return fail("--size needs WIDTHxHEIGHT, for example 540x960");
            auto x = v.find('x');
            long long w, h;
            // The missing 'x' is tested first, since npos + 1 wraps to 0 and the second substr
            // would then return the whole text. "540x960x2" splits at the first 'x' and fails on
            // "960x2". The upper bound also keeps the casts to int lossless.
            if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 64 ||
                h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT between 64 and 8192, for example 540x960; got '" + excerpt(v) + "'");
            o.width = int(w);
            o.height = int(h);
            // Tells a size that was asked for from the default, even when both are 540x960.
            o.sizeGiven = true;
        } else if (a == "--seconds") {
            double s;
            // Both ends are allowed. The upper one also limits a script's wait command.
            if (!need(v) || !parseDouble(v, s) || s < 0 || s > kMaxWaitSeconds)
                return fail("--seconds needs a number from 0 to " + std::to_string(int(kMaxWaitSeconds)) + ", got '" +
                            excerpt(v) + "'");
            o.seconds = s;
        } else if (a == "--frames") {
            long long n;
            // A script's frames command has the same upper limit.
            if (!need(v) || !parseInt(v, n) || n < 0 || double(n) > kMaxFrames)
                return fail("--frames needs a whole number from 0 to " + std::to_string((long long)kMaxFrames) + ", got '" +
                            excerpt(v) + "'");
            o.frames = n;
        } else if (a == "--screenshot") {
            if (!need(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (a == "--dump") {
            if (!need(v) || v.empty()) return fail("--dump needs a file name or -");
            o.dump = v;
        } else if (a == "--script") {
            if (!need(v) || v.empty()) return fail("--script needs a file name");
            o.script = v;
        } else if (a == "--mode") {
            if (!need(v) || (v != "local" && v != "practice" && v != "cpu"))
                return fail("--mode needs local, practice or cpu, got '" + excerpt(v) + "'");
            o.mode = v;
        } else if (a == "--variant") {
            if (!need(v) || (v != "freestyle" && v != "black-white" && v != "international"))
                return fail("--variant needs freestyle, black-white or international, got '" + excerpt(v) + "'");
            o.variant = v;
        } else if (a == "--layout") {
            if (!need(v) || v.empty()) return fail("--layout needs a file name");
            o.layout = v;
        } else if (a == "--physics") {
            // isPhysicsBackend decides, while the names in the message are fixed text; a new
            // backend has to be added to both.
            if (!need(v) || !isPhysicsBackend(v)) return fail("--physics needs plane, bullet or box2d, got '" + excerpt(v) + "'");
            o.physics = v;
        } else if (a == "--cloud") {
            if (!need(v) || !(v.starts_with("http://") || v.starts_with("https://")) || v.size() <= 8)
                return fail("--cloud needs the record service's address, http://HOST:PORT, got '" + excerpt(v) + "'");
            o.cloud = v;
        } else if (a == "--social-secret-file") {
            if (!need(v) || v.empty()) return fail("--social-secret-file needs a file name");
            o.socialSecretFile = v;
        } else if (a == "--remote-config") {
            if (!need(v) || v.empty()) return fail("--remote-config needs a file name");
            o.remoteConfig = v;
        } else if (a == "--push-url") {
            if (!need(v)) return fail("--push-url needs a link");
            o.pushUrl = v;
        } else if (a == "--network") {
            if (!need(v) || (v != "on" && v != "off")) return fail("--network needs on or off, got '" + excerpt(v) + "'");
            // The optional keeps three states apart: pinned on, pinned off, and not pinned when
            // the option is absent.
            o.network = v == "on";
        } else if (a == "--tuning") {
            o.tuning = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--matches") {
            long long n;
            if (!need(v) || !parseInt(v, n) || n < 1) return fail("--matches needs a whole number of 1 or more, got '" + excerpt(v) + "'");
            o.matches = n;
        } else if (a == "--ai" || a == "--ai-player1") {
            // The parse only checks the word; the option stores the text itself and not the parsed
            // level.
            if (!need(v) || !ComputerLevel::parse(v))
                return fail(a + " needs classic, club or champion, or a rung: beginner, learner, club-beginner, club-regular, "
                                "county, national, master; got '" + excerpt(v) + "'");
            (a == "--ai" ? o.ai : o.aiPlayer1) = v;
        } else if (a == "--platform") {
            if (!need(v) || (v != "desktop" && v != "android" && v != "iphone"))
                return fail("--platform needs desktop, android or iphone, got '" + excerpt(v) + "'");
            o.platform = v;
        } else if (a == "--ads-fail") {
            o.adsFail = true;
        } else if (a == "--clock") {
            // As with the levels, the parsed time is dropped and the text is kept, so whoever uses
            // it calls parseClock again.
            if (!need(v) || !parseClock(v)) return fail("--clock needs a local time YYYY-MM-DDTHH:MM:SS, got '" + excerpt(v) + "'");
            o.clock = v;
        } else if (a == "--level" || a == "--skill-shot") {
            long long n;
            // The upper bound keeps the cast to int below lossless.
            if (!need(v) || !parseInt(v, n) || n < 1 || n > 1000000)
                return fail(a + " needs a level number of 1 or more, got '" + excerpt(v) + "'");
            (a == "--level" ? o.level : o.skillShot) = int(n);
        } else if (a == "--level-tool") {
            // "curate" is tested on its own because the tool handles it apart from the batches.
            if (!need(v) || (!LevelGenerator::isBatch(v) && v != "curate"))
                return fail("--level-tool needs generateQuorilLevels, generate1000LevelsAuto, generate1000LevelsAuto_v2, "
                            "generate300LevelsAuto or curate, got '" + excerpt(v) + "'");
            o.levelTool = v;
        } else if (a == "--preview") {
            o.preview = true;
        } else if (a == "--scene") {
            if (!need(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else {
            // Quotes args[i] and not a, so an inline value is shown too; i still points at this
            // argument because need was not called. A word without dashes ends up here as well.
            return fail("unknown option '" + excerpt(args[i]) + "' (see --help)");
        }
    }
    // An optional is true when it holds a value, whatever the value is, so these tests ask whether
    // the option was given.
    if (o.matches && !o.autoplay) return fail("--matches needs --autoplay");
    if (!o.aiPlayer1.empty() && !o.autoplay) return fail("--ai-player1 needs --autoplay");
    if (o.level && o.skillShot) return fail("--level and --skill-shot cannot be combined");
    // The line above has ruled out both being set, so the message can name the one that was given.
    if ((o.level || o.skillShot) && (!o.mode.empty() || !o.layout.empty() || o.autoplay))
        return fail(std::string(o.level ? "--level" : "--skill-shot") + " cannot be combined with --mode, --layout or --autoplay");
    if (o.preview && o.levelTool.empty()) return fail("--preview needs --level-tool");
    if (o.preview && o.headless) return fail("--preview opens a window; leave out --headless");
    if (o.preview && o.levelTool == "curate") return fail("--preview shows a schedule's levels, not the curated lists");
    // The tool makes files; it needs a window only to show them.
    if (!o.levelTool.empty() && !o.preview) o.headless = true;
    // Error is still empty here, which is how the caller recognises success.
    return r;
}

}  // namespace app
