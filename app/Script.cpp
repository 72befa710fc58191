/*
 * Reads a script into a list of commands and plays them against the engine, frame by frame.
 * parseScript checks the number of words and the ranges of every line it accepts, so step can
 * index numbers and text without testing them again. beforeFrame is to be called once before each
 * frame: it first carries on with whatever is pending, a tap's release, a drag, a count of frames
 * or a timed wait, and then runs commands until one asks to wait. step starts those pending
 * actions by setting the members that later calls of beforeFrame work off.
 */
#include "app/Script.h"

#include "platform/Network.h"
#include "platform/OsServices.h"

#include "app/Excerpt.h"

#include <cmath>
#include <map>
#include <sstream>

#include "platform/Components.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace app {

using engine::Engine;
using engine::InputEvent;
using engine::Vec2;

namespace {

// Splits a line into words. A quote or '#' has its meaning only where a word starts: a#b stays one
// word, and "a b" in quotes gives one word with its space. Quoted words are kept even when empty,
// and the caller decides whether that is allowed.
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;
        if (line[i] == '"') {
            std::string tok;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // A backslash takes the next character as it is, so \" puts a quote into the text
                // and \n gives the letter n. As the last character of the line it has nothing to
                // take and counts as ordinary text.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    tok += line[i + 1];
                    i += 2;
                    continue;
                }
                if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                tok += line[i++];
            }
            if (!closed) {
                error = "unclosed quote";
                return false;
            }
            out.push_back(tok);
            continue;
        }
        size_t j = i;
        while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
        out.push_back(line.substr(i, j - i));
        i = j;
    }
    return true;
}

// The whole word must be a finite number: "5s" leaves the s unread and is refused. An empty word
// makes stod throw, which is a refusal too. NaN has to stop here because the range tests in
// parseScript would let it through.
bool number(const std::string& s, double& v) {
    try {
        size_t used = 0;
        v = std::stod(s, &used);
        return used == s.size() && std::isfinite(v);
    } catch (...) {
        return false;
    }
}

// Bounds of a script's numbers: beyond them a script is surely mistaken, and a count would no
// longer fit the integer it becomes.
constexpr double kMaxDragSeconds = 3600.0;
// Applied to the absolute value, so points left of or above the screen are allowed.
constexpr double kMaxCoordinate = 100000.0;  // pixels, on the screen or well beyond it

}  // namespace

// Appends to out.commands as it goes and stops at the first bad line. After a failure out holds
// the commands before that line, so the caller must go by the result.
bool parseScript(const std::string& source, const std::string& fileName, Script& out, std::string& error) {
    using K = ScriptCommand::Kind;
    struct Shape {
        K kind;
        int numbers;  // -1: one text argument
        const char* usage;
    };
    // The first word of a line, in exactly this spelling, picks the entry. Its number gives the
    // count of arguments to expect, and its usage text ends up in the error when they do not fit.
    static const std::map<std::string, Shape> shapes = {
        {"wait", {K::Wait, 1, "wait SECONDS"}},
        {"frames", {K::Frames, 1, "frames N"}},
        {"down", {K::Down, 2, "down X Y"}},
        {"move", {K::Move, 2, "move X Y"}},
        {"up", {K::Up, 2, "up X Y"}},
        {"drag", {K::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"}},
        {"tap", {K::Tap, -1, "tap NAME"}},
        {"tap-text", {K::TapText, -1, "tap-text \"TEXT\""}},
        {"key", {K::Key, -1, "key NAME"}},
        {"type", {K::Type, -1, "type \"TEXT\""}},
        {"screenshot", {K::Screenshot, -1, "screenshot FILE"}},
        {"dump", {K::Dump, -1, "dump FILE|-"}},
        {"prefs", {K::Prefs, -1, "prefs FILE|-"}},
        {"network", {K::Network, -1, "network on|off"}},
        {"pause", {K::Pause, 0, "pause"}},
        {"resume", {K::Resume, 0, "resume"}},
        {"push-url", {K::PushUrl, -1, "push-url URL"}},
        {"quit", {K::Quit, 0, "quit"}},
    };
    std::istringstream in(source);
    std::string line;
    int n = 0;
    const std::string shownFile = excerpt(fileName, kPathExcerptLength);
    auto fail = [&](const std::string& msg) {
        error = "script " + shownFile + ":" + std::to_string(n) + ": " + msg;
        return false;
    };
    while (std::getline(in, line)) {
        // Counted before anything can fail, blank and comment lines included, so errors show the
        // line as an editor numbers it.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> tok;
        std::string terr;
        if (!tokenize(line, tok, terr)) return fail(terr);
        if (tok.empty()) continue;
        auto it = shapes.find(tok[0]);
        if (it == shapes.end()) return fail("unknown command '" + excerpt(tok[0]) + "'");
        const Shape& sh = it->second;
        ScriptCommand c{sh.kind, n, {}, {}};
        size_t want = sh.numbers < 0 ? 1 : size_t(sh.numbers);
        // The subtraction cannot wrap, because an empty tok was skipped above. "drag 1 2 3 4" has
        // 4 arguments where 5 are wanted and is refused.
        if (tok.size() - 1 != want) return fail("expected " + std::string(sh.usage));
        if (sh.numbers < 0) {
            c.text = tok[1];
            // A quoted empty word passes the count, so tap "" has to be caught here.
            if (c.text.empty()) return fail("expected " + std::string(sh.usage));
            if (c.kind == K::Network && c.text != "on" && c.text != "off") return fail("expected " + std::string(sh.usage));
        } else {
            for (size_t k = 1; k < tok.size(); ++k) {
                double v;
                if (!number(tok[k], v)) return fail("'" + excerpt(tok[k]) + "' is not a number (" + sh.usage + ")");
                c.numbers.push_back(v);
            }
            // The kind is tested before numbers[0] is read: pause, resume and quit come through
            // this branch too, with no numbers at all.
            if ((c.kind == K::Wait || c.kind == K::Frames) && c.numbers[0] < 0) return fail("a negative count");
            // 3.0 passes and 2.5 does not, so the cast in step drops nothing.
            if (c.kind == K::Frames && c.numbers[0] != std::floor(c.numbers[0])) return fail("frames needs a whole number");
            if (c.kind == K::Drag && c.numbers[4] < 0) return fail("a negative drag time");
            if (c.kind == K::Wait && c.numbers[0] > kMaxWaitSeconds)
                return fail("wait takes at most " + std::to_string(int(kMaxWaitSeconds)) + " seconds");
            if (c.kind == K::Frames && c.numbers[0] > kMaxFrames)
                return fail("frames takes at most " + std::to_string(int(kMaxFrames)) + " frames");
            if (c.kind == K::Drag && c.numbers[4] > kMaxDragSeconds)
                return fail("a drag takes at most " + std::to_string(int(kMaxDragSeconds)) + " seconds");
            if (c.kind == K::Down || c.kind == K::Move || c.kind == K::Up || c.kind == K::Drag) {
                // The fifth number of a drag is its time, already checked above, and not a
                // coordinate.
                const size_t points = c.kind == K::Drag ? 4 : 2;
                for (size_t k = 0; k < points; ++k)
                    if (std::abs(c.numbers[k]) > kMaxCoordinate)
                        return fail("a point lies within " + std::to_string(int(kMaxCoordinate)) + " pixels of the screen");
            }
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

// An object with a rect gives the centre of its screen rectangle; any other is projected through
// the main camera. False means that there was neither, and out is then untouched. Whether the
// point lies inside the window is not checked.
bool objectScreenPoint(const engine::GameObject* g, Vec2& out) {
    if (auto* r = g->rect()) {
        out = r->screenRect().center();
        return true;
    }
    Engine& e = Engine::current();
    if (auto* cam = e.mainCamera()) {
        out = cam->worldToScreenPoint(g->transform()->position());
        return true;
    }
    return false;
}

namespace {
// The object's own Text decides, even when it is empty. Otherwise the first active child with some
// text does; only direct children are searched.
std::string ownOrChildText(engine::GameObject* g) {
    if (auto* t = g->getComponent<engine::Text>()) return t->text;
    for (auto* ch : g->transform()->children()) {
        if (!ch->gameObject()->activeInHierarchy()) continue;
        if (auto* t = ch->gameObject()->getComponent<engine::Text>()) {
            if (!t->text.empty()) return t->text;
        }
    }
    return "";
}
}  // namespace

// Runs one command. False means that it failed and error is set; wait tells beforeFrame to let a
// frame pass before the next command.
bool ScriptRunner::step(Engine& e, const ScriptCommand& c, std::string& error, bool& wait) {
    using K = ScriptCommand::Kind;
    auto where = [&](const std::string& msg) {
        return "script " + excerpt(file_, kPathExcerptLength) + ":" + std::to_string(c.line) + ": " + msg;
    };
    auto ptr = [&](InputEvent::Kind k, Vec2 p) { e.handleEvent(InputEvent::pointer(k, p.x, p.y)); };
    wait = false;
    switch (c.kind) {
        case K::Wait:
            // Kept as a point in time, not as a remainder: "wait 2.5" at time 10 sets 12.5. With
            // "wait 0" the next command follows in the same frame.
            waitUntil_ = engine::Time::unscaledTime + c.numbers[0];
            wait = c.numbers[0] > 0;
            break;
        case K::Frames:
            framesLeft_ = (long long)c.numbers[0];
            wait = framesLeft_ > 0;
            break;
        case K::Down: ptr(InputEvent::Kind::PointerDown, {float(c.numbers[0]), float(c.numbers[1])}); break;
        case K::Move: ptr(InputEvent::Kind::PointerMove, {float(c.numbers[0]), float(c.numbers[1])}); break;
        case K::Up: ptr(InputEvent::Kind::PointerUp, {float(c.numbers[0]), float(c.numbers[1])}); break;
        case K::Drag:
            dragFrom_ = {float(c.numbers[0]), float(c.numbers[1])};
            dragTo_ = {float(c.numbers[2]), float(c.numbers[3])};
            dragSeconds_ = c.numbers[4];
            dragStart_ = engine::Time::unscaledTime;
            dragging_ = true;
            // Only the press happens now; beforeFrame sends the moves and the release. Even a drag
            // of 0 seconds therefore spans two frames.
            ptr(InputEvent::Kind::PointerDown, dragFrom_);
            wait = true;
            break;
        case K::Tap:
        case K::TapText: {
            engine::GameObject* found = nullptr;
            if (c.kind == K::Tap) {
                found = e.findObject(c.text);
            } else {
                for (engine::GameObject* g : e.allObjects()) {
                    // The first fitting object in the engine's order is tapped. The text is often
                    // on a child, but the object tapped is the one with the Selectable.
                    if (!g->activeInHierarchy() || !g->rect()) continue;
                    auto* sel = g->getComponent<engine::Selectable>();
                    if (!sel || !sel->isInteractable()) continue;
                    if (ownOrChildText(g) == c.text) {
                        found = g;
                        break;
                    }
                }
            }
            Vec2 p;
            // objectScreenPoint runs only for a found object, and p is used only after it has been
            // set.
            if (!found || !objectScreenPoint(found, p)) {
                error = where(c.kind == K::Tap ? "no shown object named '" + excerpt(c.text) + "'"
                                               : "no shown, interactable element with the text \"" + excerpt(c.text) + "\"");
                return false;
            }
            ptr(InputEvent::Kind::PointerDown, p);
            // The release goes to this same point, even if the object moves in between.
            tapAt_ = p;
            tapUpPending_ = true;
            wait = true;
            break;
        }
        case K::Key: e.handleEvent(InputEvent::keyDown(c.text)); break;
        // The device counts as on or off the network from this frame on.
        case K::Network: engine::Network::pin(c.text == "on"); break;
        // The app goes to the background and comes back, as a phone's would.
        case K::Pause:
        case K::Resume: {
            InputEvent f;
            f.kind = c.kind == K::Pause ? InputEvent::Kind::FocusLost : InputEvent::Kind::FocusGained;
            e.handleEvent(f);
            break;
        }
        // A push message the player taps: its link is the intent's from now on.
        case K::PushUrl: engine::OsServices::setLaunchUrl(c.text); break;
        case K::Type: {
            // Text typed into the field that has the focus, as a keyboard gives it.
            InputEvent t;
            t.kind = InputEvent::Kind::TextInput;
            t.key = c.text;
            e.handleEvent(t);
            break;
        }
        case K::Screenshot:
        case K::Dump:
        case K::Prefs: {
            // A callback that is not set fails like one that could not write, with the general
            // message because err is still empty.
            auto& fn = c.kind == K::Screenshot ? host_.screenshot : c.kind == K::Dump ? host_.dump : host_.prefs;
            std::string err;
            if (!fn || !fn(c.text, err)) {
                error = where(err.empty() ? "could not write '" + excerpt(c.text, kPathExcerptLength) + "'"
                                          : excerpt(err, kPathExcerptLength));
                return false;
            }
            break;
        }
        case K::Quit:
            quit_ = true;
            // Ends this frame's run, so commands after quit are not reached; from the next call
            // on, beforeFrame returns at once.
            wait = true;
            break;
    }
    return true;
}

// At most one kind of waiting is under way at a time, since step's callers stop after each command
// that starts one. True also covers a script that has quit or has run out of commands; false comes
// only from a failed command.
bool ScriptRunner::beforeFrame(Engine& e, std::string& error) {
    if (quit_) return true;
    if (tapUpPending_) {
        e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, tapAt_.x, tapAt_.y));
        tapUpPending_ = false;
        return true;  // the release gets its own frame
    }
    if (dragging_) {
        // The share of the drag that has passed: a 2-second drag begun at 10 is at 0.25 when the
        // clock shows 10.5, so from x 100 to x 300 the pointer is at 150. A time of 0 counts as
        // finished and avoids the division.
        double t = dragSeconds_ > 0 ? (engine::Time::unscaledTime - dragStart_) / dragSeconds_ : 1.0;
        if (t >= 1.0) {
            // Frames seldom fall exactly on the end, so the pointer is first moved to the exact
            // target and then released.
            e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerMove, dragTo_.x, dragTo_.y));
            e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerUp, dragTo_.x, dragTo_.y));
            dragging_ = false;
        } else {
            Vec2 p = dragFrom_ + (dragTo_ - dragFrom_) * float(t);
            e.handleEvent(InputEvent::pointer(InputEvent::Kind::PointerMove, p.x, p.y));
        }
        return true;
    }
    if (framesLeft_ > 0) {
        // "frames 3" counts 3, 2, 1, 0 over the next three calls; the third falls through and runs
        // the next command before its frame.
        --framesLeft_;
        if (framesLeft_ > 0) return true;
    }
    framesLeft_ = 0;
    if (waitUntil_ >= 0) {
        // The tiny allowance absorbs rounding in a clock summed from small steps; without it a
        // wait could last one frame too long.
        if (engine::Time::unscaledTime + 1e-9 < waitUntil_) return true;
        waitUntil_ = -1;
    }
    while (pc_ < script_.commands.size()) {
        bool wait = false;
        // pc_ moves on before the command runs, so a command that waits is not run again on the
        // next call. Commands that do not wait share a frame: down, move and up on three lines all
        // arrive before the same one.
        if (!step(e, script_.commands[pc_++], error, wait)) return false;
        if (wait) return true;
    }
    return true;
}

}  // namespace app
