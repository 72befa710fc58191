/*
 * Runs the game's frame: tick() advances the clock, starts components, steps physics in fixed
 * slices, walks the updates, runs tasks, delayed calls and tweens, then frees destroyed objects
 * and switches scenes last. Input comes in through handleEvent() and is turned into pointer, touch
 * and key state that the next tick reads. A persistent scene lives beside the active one, and
 * components of both share sorted walk lists. Those lists hold raw pointers, so destroyed objects
 * must leave them before being freed. buildDrawList() reads the resulting state without changing
 * it.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <stdexcept>

#include "platform/Components.h"
#include "platform/Debug.h"
#include "platform/Particles.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace engine {

namespace {
Engine* g_engine = nullptr;
}

// ---- Scene ----

Scene::Scene(Engine& engine, std::string name, std::unique_ptr<PhysicsWorld> physics)
    : engine_(engine), name_(std::move(name)), physics_(std::move(physics)) {}

Scene::~Scene() {
    // Objects go before the physics world their colliders live in.
    objects_.clear();
    physics_.reset();
}

// With a parent from another scene the object is made in the parent's scene, so the result may
// belong to a scene other than this one. Appending it relies on a new object having the highest
// id: release() finds objects by binary search, which needs the list in ascending id order.
GameObject* Scene::createObject(const std::string& name, Transform* parent) {
    Scene* home = this;
    if (parent && parent->gameObject()->scene() != this) home = parent->gameObject()->scene();
    auto obj = std::make_unique<GameObject>(home, name);
    GameObject* raw = obj.get();
    home->objects_.push_back(std::move(obj));
    if (parent) {
        raw->transform()->setParent(parent, false);
        raw->persistent_ = parent->gameObject()->persistent();
    }
    return raw;
}

// A copy without the objects already marked destroyed, so callers can run code that makes or
// destroys objects while they go through it.
std::vector<GameObject*> Scene::objects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    for (auto& o : objects_)
        if (!o->isDestroyed()) out.push_back(o.get());
    return out;
}

namespace {
bool earlierObject(const GameObject* a, const GameObject* b) { return a->id() < b->id(); }
}  // namespace

// Hands ownership to the caller, or null when the object is not in this scene. A collider also
// leaves the collider list, and the raised version makes syncBodiesToPhysics() look at the list
// again.
std::unique_ptr<GameObject> Scene::release(GameObject* obj) {
    auto it = std::lower_bound(objects_.begin(), objects_.end(), obj->id(),
                               [](const std::unique_ptr<GameObject>& o, std::uint64_t id) { return o->id() < id; });
    if (it == objects_.end() || it->get() != obj) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    if (obj->collider_) {
        std::erase(colliders_, obj);
        ++collidersVersion_;
    }
    return owned;
}

void Scene::adopt(std::unique_ptr<GameObject> obj) {
    // Keep creation order so tag searches stay stable.
    if (obj->collider_) addCollider(obj.get());
    // Finds the first object with a higher id: adopting id 5 among 3, 7 and 9 puts it before 7. An
    // object coming from another scene can be older than those here, so appending would break the
    // order release() searches by.
    auto pos = std::upper_bound(objects_.begin(), objects_.end(), obj->id(),
                                [](std::uint64_t id, const std::unique_ptr<GameObject>& o) { return id < o->id(); });
    objects_.insert(pos, std::move(obj));
}

// Colliders are kept in id order too, so bodies are made and posed in creation order whatever
// order the colliders came in.
void Scene::addCollider(GameObject* obj) {
    colliders_.insert(std::upper_bound(colliders_.begin(), colliders_.end(), obj, earlierObject), obj);
    ++collidersVersion_;
}

// ---- Engine ----

Engine::Engine(Config config) : width_(config.width), height_(config.height) {
    if (g_engine) throw std::logic_error("only one engine at a time");
    // Set before the members are made, so current() already answers while they are being built.
    g_engine = this;
    Time::reset();
    tweens_ = std::make_unique<TweenManager>();
    audio_ = std::make_unique<SilentAudioDevice>();
    // This scene has no physics world and no builder, so it is live from the start, while a loaded
    // scene becomes live once its builder is done.
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", nullptr);
    persistent_->live_ = true;
}

// Objects go first, while tweens, audio and the global pointer still exist, because component
// teardown uses them: AudioSource::onDestroy() stops its voice. The walk lists hold raw component
// pointers and are emptied before the scenes that own the components. The global pointer is
// cleared last, which allows another engine to be made.
Engine::~Engine() {
    inFrame_ = true;
    if (active_) {
        for (GameObject* g : active_->objects()) GameObject::destroy(g);
    }
    for (GameObject* g : persistent_->objects()) GameObject::destroy(g);
    flushDestroyed();
    for (WalkList* l : {&fixedUpdates_, &updates_, &lateUpdates_, &starts_}) l->entries.clear();
    tweens_->killAll();
    invokes_.clear();
    tasks_.clear();
    active_.reset();
    persistent_.reset();
    audio_->stopAll();
    g_engine = nullptr;
}

Engine& Engine::current() {
    assert(g_engine && "no engine");
    return *g_engine;
}
bool Engine::exists() { return g_engine != nullptr; }

void Engine::registerScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

// Switches at once only when no scene is active and no frame is running. Otherwise the name waits
// for the end of the next or current tick, since switching destroys the very objects whose
// components may be making this call. A later request before then replaces an earlier one.
void Engine::loadScene(const std::string& name) {
    if (!active_ && !inFrame_) {
        switchScene(name);
        return;
    }
    pendingScene_ = name;
}

// There is one slot for a load: a second call takes it over, and the handle given out before no
// longer advances. tick() moves the progress on and does the switch.
std::shared_ptr<SceneLoad> Engine::loadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_shared<SceneLoad>();
    pendingLoad_->scene = name;
    return pendingLoad_;
}

void Engine::reloadScene() {
    if (active_) loadScene(active_->name());
}

// An unknown name is logged and leaves the current scene running. The old scene is torn down
// completely before the new physics world is made and the builder runs.
void Engine::switchScene(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Debug::log("Scene not found: " + name);
        return;
    }
    bool wasInFrame = inFrame_;
    inFrame_ = true;
    if (active_) {
        // Only roots are destroyed here; their children are left to go with them.
        for (GameObject* g : active_->objects())
            if (!g->transform()->parent()) GameObject::destroy(g);
        flushDestroyed();
        active_.reset();
    }
    active_ = std::make_unique<Scene>(*this, name, physicsFactory_ ? physicsFactory_() : nullptr);
    it->second(*active_);
    // Components wake after the whole scene is built, so one that looks for another object on
    // waking finds it whatever the order of building. The inner loop goes by index and asks for
    // the size again because waking may add components.
    active_->live_ = true;
    for (GameObject* g : active_->objects())
        for (size_t i = 0; i < g->components().size(); ++i) g->components()[i]->wake();
    inFrame_ = wasInFrame;
}

void Engine::setScreenSize(int w, int h) {
    width_ = std::max(1, w);
    height_ = std::max(1, h);
}

void Engine::setBottomInset(int pixels) { bottomInset_ = std::max(0, pixels); }

// Never less than half the screen: an inset is a strip, not a cover.
int Engine::viewHeight() const { return std::max(std::max(1, height_ / 2), height_ - bottomInset_); }

void Engine::registerCamera(Camera* c) { cameras_.push_back(c); }
void Engine::unregisterCamera(Camera* c) { std::erase(cameras_, c); }

// The first active camera tagged MainCamera wins, whatever its place. Without one it is the first
// active camera in order of registration, and null if there is none, which callers have to handle.
Camera* Engine::mainCamera() const {
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->compareTag("MainCamera")) return c;
        if (!best) best = c;
    }
    return best;
}

void Engine::setAudioDevice(std::unique_ptr<AudioDevice> device) {
    // A null device is ignored, so audio_ can be used without a check from the constructor on.
    if (device) audio_ = std::move(device);
}

void Engine::recordSound(SoundRecord r) {
    r.time = Time::time;
    soundLog_.push_back(std::move(r));
    // Drops the oldest half in one go: the 20001st record leaves 10001. Erasing one record per
    // sound would move the whole vector every time.
    if (soundLog_.size() > 20000) soundLog_.erase(soundLog_.begin(), soundLog_.begin() + 10000);
}

// The active scene is searched before the persistent one, so its object wins when both have the
// name. Within a scene the earliest created match is returned; inactive and destroyed objects do
// not count.
GameObject* Engine::findObject(const std::string& name) const {
    if (active_)
        for (auto& o : active_->objects_)
            if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
    for (auto& o : persistent_->objects_)
        if (!o->isDestroyed() && o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (GameObject* g : allObjects())
        if (g->tag() == tag && g->activeInHierarchy()) out.push_back(g);
    // The list has persistent objects first, and an object moved there may be newer than those of
    // the scene, so the ids have to be sorted to give creation order.
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) { return a->id() < b->id(); });
    return out;
}

// Also null for an object that is marked destroyed but not yet freed. Keeping an id and asking
// here is how the pointer code holds on to an object across frames without touching freed memory.
GameObject* Engine::objectById(std::uint64_t id) const {
    auto it = byId_.find(id);
    return it == byId_.end() || it->second->isDestroyed() ? nullptr : it->second;
}

// Goes through the live lists without copying them, so fn must not make, destroy or move objects.
// Use allObjects() where the called code may do that.
template <class F> void Engine::forEachObject(F&& fn) const {
    for (auto& o : persistent_->objects_)
        if (!o->isDestroyed()) fn(o.get());
    if (active_)
        for (auto& o : active_->objects_)
            if (!o->isDestroyed()) fn(o.get());
}

std::vector<GameObject*> Engine::allObjects() const {
    std::vector<GameObject*> out = persistent_->objects();
    if (active_) {
        auto s = active_->objects();
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

// ---- delayed calls and tasks ----

void Engine::invoke(Component* owner, const std::string& name, float delay, float interval, std::function<void()> fn) {
    // One call per owner and name: asking again replaces the waiting one and restarts its delay. A
    // negative delay counts as zero.
    cancelInvoke(owner, name);
    const double due = Time::time + std::max(0.0f, delay);
    if (invokes_.empty() || due < nextInvokeDue_) nextInvokeDue_ = due;
    invokes_.push_back({++invokeSeq_, owner, name, due, interval, std::move(fn)});
}

// nextInvokeDue_ is left alone. It may then be earlier than the calls that remain, which costs
// runInvokes() one needless scan before it is worked out again; it must never be later than the
// earliest call.
void Engine::cancelInvoke(Component* owner, const std::string& name) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.owner == owner && i.name == name; });
}

void Engine::cancelAllInvokes(Component* owner) {
    std::erase_if(invokes_, [&](const Invocation& i) { return i.owner == owner; });
}

bool Engine::isInvoking(const Component* owner, const std::string& name) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](const Invocation& i) { return i.owner == owner && i.name == name; });
}

bool Engine::isInvoking(const Component* owner) const {
    return std::any_of(invokes_.begin(), invokes_.end(), [&](const Invocation& i) { return i.owner == owner; });
}

void Engine::runInvokes() {
    if (invokes_.empty()) return;
    // The small allowance lets a call fire in the frame meant for it when adding up frame times
    // falls a hair short.
    const double now = Time::time + 1e-9;
    if (nextInvokeDue_ > now) return;  // most frames: nothing due yet
    // Its destructor works out the next due time on each way out below, after the calls have
    // added, cancelled or moved entries.
    struct Recompute {
        Engine& e;
        ~Recompute() {
            e.nextInvokeDue_ = std::numeric_limits<double>::infinity();
            for (const Invocation& i : e.invokes_) e.nextInvokeDue_ = std::min(e.nextInvokeDue_, i.due);
        }
    } recompute{*this};
    // Collects time and sequence number, not pointers, because a call may change invokes_. Sorting
    // runs them by due time, with ties in the order they were asked for. A call added during this
    // pass is not in the list and waits for a later tick, even with no delay.
    std::vector<std::pair<double, std::uint64_t>> due;
    for (auto& i : invokes_)
        if (i.due <= now) due.push_back({i.due, i.seq});
    if (due.empty()) return;
    std::sort(due.begin(), due.end());
    for (auto& [t, seq] : due) {
        auto it = std::find_if(invokes_.begin(), invokes_.end(), [&](const Invocation& i) { return i.seq == seq; });
        if (it == invokes_.end()) continue;  // cancelled by an earlier call
        // Copied out because the entry is erased just below for a single call, and a call that
        // invokes or cancels others can move the vector while the function runs.
        std::function<void()> fn = it->fn;
        if (it->interval < 0) {
            invokes_.erase(it);
        } else {
            // The next time counts from the last due time, so repeats do not drift: with interval
            // 0.1, due 1.0 and now 1.05 it becomes 1.1. If that is past as well, the missed
            // repeats are skipped: at now 1.35 it becomes 1.45. So a repeating call fires at most
            // once per pass.
            it->due += std::max(it->interval, 1e-6f);
            if (it->due <= now) it->due = now + it->interval;
        }
        if (fn) fn();
    }
}

std::uint64_t Engine::startTask(Component* owner, TaskFn fn) {
    // Like a coroutine, a task takes its first step at once, with this frame's time.
    std::uint64_t id = ++taskSeq_;
    // Outside a frame, or while game time stands still, there is no step to take and the task is
    // just queued. One that finishes in its first step is never queued, yet still gets an id.
    if (inFrame_ && Time::deltaTime > 0) {
        if (!fn(Time::deltaTime)) return id;
    }
    // Held by shared pointer so that runTasks() calls this very function object; a copy would lose
    // whatever progress the function keeps inside itself.
    tasks_.push_back({id, owner, std::make_shared<TaskFn>(std::move(fn))});
    return id;
}

// Only marks the task. runTasks() may be going through the vector by index, so the entry is erased
// at the end of that pass.
void Engine::stopTask(std::uint64_t id) {
    for (auto& t : tasks_)
        if (t.id == id) t.done = true;
}

void Engine::stopTasks(Component* owner) {
    for (auto& t : tasks_)
        if (t.owner == owner) t.done = true;
}

void Engine::runTasks(float dt) {
    if (tasks_.empty()) return;
    // Tasks started during this pass begin next frame.
    size_t n = tasks_.size();
    // Entries are reached by index each time, because a task that starts others can make the
    // vector reallocate. The done flag is read just before the step, so a task stopped by an
    // earlier one in the same pass does not run.
    for (size_t i = 0; i < n; ++i) {
        if (tasks_[i].done) continue;
        auto fn = tasks_[i].fn;  // the task may start others and move the vector
        bool more = (*fn)(dt);
        if (!more) tasks_[i].done = true;
    }
    std::erase_if(tasks_, [](const Task& t) { return t.done; });
}

// ---- the frame walks ----

void Engine::WalkList::insert(const WalkEntry& e) {
    // Keeps the list sorted as it grows. The raised version tells a walk under way that its index
    // may be off.
    auto it = std::upper_bound(entries.begin(), entries.end(), e);
    entries.insert(it, e);
    ++version;
}

void Engine::enlist(Component* c) {
    // Numbered before the entry is made, since the entry carries the number: components of one
    // object are walked in the order they were enlisted. When drawn_ is false, components that
    // only draw get no callbacks at all.
    c->seq_ = ++componentSeq_;
    const WalkEntry e{c->owner_->walkRank_, c->owner_->id_, c->seq_, c};
    if (!drawn_ && c->drawsOnly()) return;
    if (c->callbacks_ & kFixedUpdate) fixedUpdates_.insert(e);
    if (c->callbacks_ & kUpdate) updates_.insert(e);
    if (c->callbacks_ & kLateUpdate) lateUpdates_.insert(e);
}

void Engine::waitForStart(Component* c) {
    // The flag keeps a component from being listed twice when it goes to sleep and wakes again
    // before its start; callAwakeStart() clears it when the entry leaves the list.
    if (c->waitingForStart_) return;
    c->waitingForStart_ = true;
    starts_.insert({c->owner_->walkRank_, c->owner_->id_, c->seq_, c});
}

void Engine::walkOrderChanged() { walkOrderDirty_ = true; }

void Engine::reorderWalks() {
    // Objects that joined the persistent ones move to the front of every walk; a walk under way
    // keeps the order it started with.
    walkOrderDirty_ = false;
    for (auto& o : persistent_->objects_) o->walkRank_ = 0;
    for (WalkList* l : {&fixedUpdates_, &updates_, &lateUpdates_, &starts_}) {
        // Entries hold their own copy of the rank and are sorted by it, so the copies have to be
        // refreshed first.
        for (WalkEntry& e : l->entries) e.rank = e.component->owner_->walkRank_;
        std::stable_sort(l->entries.begin(), l->entries.end());
        ++l->version;
    }
}

// Has to run before the objects are freed, because each entry is judged by following its component
// to the owner.
void Engine::dropDestroyedFromWalks() {
    for (WalkList* l : {&fixedUpdates_, &updates_, &lateUpdates_, &starts_}) {
        const std::size_t before = l->entries.size();
        std::erase_if(l->entries, [](const WalkEntry& e) { return e.component->owner_->isDestroyed(); });
        if (l->entries.size() != before) ++l->version;
    }
}

// Calls every live component of the list, in order. What changes during the walk takes effect as
// the walk reaches it: a component added further on is called, one behind is not, and objects
// made during the walk wait for the next one.
template <class F> void Engine::walk(WalkList& list, F&& call) {
    // Reordering waits until no walk is running, nested ones included: a walk finds its place
    // again by comparing entries, and changed ranks would make it skip or repeat some.
    if (walkOrderDirty_ && walking_ == 0) reorderWalks();
    // Ids grow with creation, so a higher id than this marks an object made during the walk.
    const std::uint64_t newest = lastId_;
    ++walking_;
    std::uint64_t seen = list.version;
    for (std::size_t i = 0; i < list.entries.size();) {
        Component* c = list.entries[i].component;
        if (c->owner_->id_ > newest || !c->live()) {
            ++i;
            continue;
        }
        // Copied before the call, which may insert into the list and move the entry.
        const WalkEntry at = list.entries[i];
        call(c);
        if (list.version == seen) {
            ++i;
            continue;
        }
        seen = list.version;
        // Continues with the first entry that sorts after the one just called. If B was called in
        // A, B, C and X was added in front of A, this gives index 3, which is C again and not B a
        // second time.
        i = std::size_t(std::upper_bound(list.entries.begin(), list.entries.end(), at) - list.entries.begin());
    }
    --walking_;
}

// ---- the frame ----

void Engine::forEachLiveComponent(const std::function<void(Component*)>& fn) {
    // Works on a copy of the object list, and checks each component again right before its call,
    // because an earlier call may have disabled, put to sleep or destroyed it.
    auto objs = allObjects();
    for (GameObject* g : objs) {
        if (g->isDestroyed() || !g->activeInHierarchy()) continue;
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            if (c->enabled() && c->awoken_ && g->activeInHierarchy() && !g->isDestroyed()) fn(c);
        }
    }
}

void Engine::callAwakeStart() {
    if (starts_.entries.empty()) return;
    walk(starts_, [](Component* c) {
        if (!c->started_) {
            // Set before the call, so a walk begun from inside start() cannot start the component
            // twice.
            c->started_ = true;
            c->start();
        }
    });
    // What started leaves the list; so does what went to sleep unstarted: it comes back on waking.
    std::erase_if(starts_.entries, [](const WalkEntry& e) {
        Component* c = e.component;
        // What stays is live but unstarted, such as a component of an object made during this
        // walk; the next call starts it.
        if (!c->started_ && c->live()) return false;
        c->waitingForStart_ = false;
        return true;
    });
    ++starts_.version;
}

// Returns whether any body was moved to follow its transform. The scene pointer is compared as
// well as the two counters, because a new scene's collider version may happen to equal the old
// one's.
bool Engine::syncBodiesToPhysics() {
    if (!active_ || !active_->physics()) return false;
    // Nothing was moved by code and no collider came since the last sync: nothing to push.
    if (Transform::poseChanges() == syncedPoseChanges_ && active_->collidersVersion_ == syncedColliders_ &&
        active_.get() == syncedScene_)
        return false;
    // Noted before the loop, so a change made while pushing still counts as new at the next sync.
    syncedPoseChanges_ = Transform::poseChanges();
    syncedColliders_ = active_->collidersVersion_;
    syncedScene_ = active_.get();
    bool pushed = false;
    for (GameObject* o : active_->colliders_) {
        if (o->isDestroyed()) continue;
        o->collider_->ensureBody();
        // The |= calls pushPose() for every collider; a short-circuiting || would stop pushing
        // after the first one that moved.
        pushed |= o->collider_->pushPose();
    }
    return pushed;
}

void Engine::runPhysicsStep(float dt) {
    PhysicsWorld* w = active_ ? active_->physics() : nullptr;
    if (!w) return;
    // fixedUpdate() comes before the sync and the step, so forces and positions set there count in
    // this very step.
    if (!fixedUpdates_.entries.empty()) walk(fixedUpdates_, [](Component* c) { c->fixedUpdate(); });
    const bool pushed = syncBodiesToPhysics();
    w->step(dt);
    // A skipped step moved nothing: bodies of root objects already match their transforms.
    const bool still = !pushed && w->lastStepSkipped();
    for (GameObject* o : active_->colliders_)
        if (!o->isDestroyed() && (!still || o->transform()->parent())) o->collider_->pullPose();
    contacts_.clear();
    w->drainEvents(contacts_);
    for (std::size_t k = 0; k < contacts_.size(); ++k) {
        // Copied, so no reference into contacts_ is held while the handlers run.
        const ContactEvent ev = contacts_[k];
        // The body's user value is its Collider pointer; a contact with a body that has none is
        // dropped.
        auto* ca = reinterpret_cast<Collider*>(w->user(ev.a));
        auto* cb = reinterpret_cast<Collider*>(w->user(ev.b));
        if (!ca || !cb) continue;
        GameObject* ga = ca->gameObject();
        GameObject* gb = cb->gameObject();
        auto tell = [&](GameObject* self, GameObject* other, Collider* otherCol, Vec3 otherVel) {
            // Checked anew for each side: when a handler of the first object destroys either of
            // the two, the second is not told.
            if (self->isDestroyed() || other->isDestroyed()) return;
            ColliderHit hit{other, otherCol, other->tag(), other->name(), otherVel};
            for (size_t i = 0; i < self->components().size(); ++i) {
                Component* c = self->components()[i].get();
                if (!c->enabled() || !c->awoken_) continue;
                switch (ev.kind) {
                    case ContactKind::CollisionEnter: c->onCollisionEnter(hit); break;
                    case ContactKind::TriggerEnter: c->onTriggerEnter(hit); break;
                    case ContactKind::TriggerStay: c->onTriggerStay(hit); break;
                    case ContactKind::TriggerExit: c->onTriggerExit(hit); break;
                }
            }
        };
        // Each side is given the velocity of the other, as recorded in the event.
        tell(ga, gb, cb, ev.velocityB);
        tell(gb, ga, ca, ev.velocityA);
    }
}

void Engine::handleEvent(const InputEvent& ev) {
    using K = InputEvent::Kind;
    // Feeds the time of the last input. Gaining focus counts as input, losing it does not. Real
    // time is used, so it goes on while game time is paused.
    if (ev.kind != K::Quit && ev.kind != K::Resized && ev.kind != K::FocusLost) input_.lastInput_ = Time::unscaledTime;
    switch (ev.kind) {
        case K::Quit: quit_ = true; break;
        case K::Resized: setScreenSize(ev.width, ev.height); break;
        case K::KeyDown: input_.keysThisFrame_.insert(ev.key); break;
        case K::FocusLost:
        case K::FocusGained: {
            bool focus = ev.kind == K::FocusGained;
            forEachLiveComponent([&](Component* c) {
                c->onApplicationFocus(focus);
                c->onApplicationPause(!focus);
            });
            break;
        }
        case K::FingerDown:
        case K::FingerMove:
        case K::FingerUp: {
            auto& ts = input_.touches_;
            auto it = std::find_if(ts.begin(), ts.end(), [&](const Touch& t) { return t.finger == ev.finger; });
            // Worked out before the list changes, since adding or erasing a touch makes the
            // iterator invalid. The primary finger is the one at the front: with fingers 1 and 2
            // down only finger 1 drives the pointer, and once it is lifted finger 2 moves to the
            // front and takes over.
            bool primary = ts.empty() || (it != ts.end() && it == ts.begin());
            if (ev.kind == K::FingerDown) {
                if (it == ts.end()) ts.push_back({ev.finger, {ev.x, ev.y}, false});
            } else if (it != ts.end()) {
                it->moved = it->moved || it->position.x != ev.x || it->position.y != ev.y;
                it->position = {ev.x, ev.y};
                if (ev.kind == K::FingerUp) ts.erase(it);
            }
            // The first finger also drives the pointer, as a mouse would.
            if (primary) {
                InputEvent p = ev;
                p.kind = ev.kind == K::FingerDown ? K::PointerDown : ev.kind == K::FingerMove ? K::PointerMove : K::PointerUp;
                dispatchPointer(p);
            }
            break;
        }
        case K::TextInput:
        case K::PointerDown:
        case K::PointerMove:
        case K::PointerUp: dispatchPointer(ev); break;
    }
    if (ev.kind == K::KeyDown) {
        // Handles the editing keys only; typed characters arrive separately as TextInput events.
        for (GameObject* g : allObjects()) {
            auto* f = g->getComponent<InputField>();
            if (!f || !f->isFocused()) continue;
            if (ev.key == "backspace") f->backspace();
            if (ev.key == "return" || ev.key == "escape" || ev.key == "keypad enter") f->endEdit();
        }
    }
}

namespace {
// The roots must have passed isCanvasRoot(), as the Canvas is used without a check. Equal orders
// keep their incoming order, and both callers list persistent objects before the scene's, so hit
// testing and drawing agree on what lies on top.
void sortCanvases(std::vector<GameObject*>& roots) {
    std::stable_sort(roots.begin(), roots.end(), [](GameObject* a, GameObject* b) {
        return a->getComponent<Canvas>()->sortingOrder < b->getComponent<Canvas>()->sortingOrder;
    });
}
bool isCanvasRoot(GameObject* g) {
    return !g->transform()->parent() && g->activeInHierarchy() && g->getComponent<Canvas>();
}
std::vector<GameObject*> canvasRoots(const std::vector<GameObject*>& all) {
    std::vector<GameObject*> roots;
    for (GameObject* g : all)
        if (isCanvasRoot(g)) roots.push_back(g);
    sortCanvases(roots);
    return roots;
}
}  // namespace

void Engine::dispatchPointer(const InputEvent& ev) {
    using K = InputEvent::Kind;
    auto all = allObjects();
    if (ev.kind == K::TextInput) {
        for (GameObject* g : all)
            if (auto* f = g->getComponent<InputField>(); f && f->isFocused()) f->typeText(ev.key);
        return;
    }
    Vec2 p{ev.x, ev.y};
    if (p.x != input_.pointer_.x || p.y != input_.pointer_.y) input_.movedThisFrame_ = true;
    input_.pointer_ = p;
    // The control is looked up by id, as its pointer may already be freed; a press on a control
    // that is gone is forgotten.
    if (input_.pressedControl_ && !objectById(input_.pressedControlId_)) input_.pressedControl_ = nullptr;

    if (ev.kind == K::PointerDown) {
        input_.held_ = true;
        UiHit hit = uiHitTest(canvasRoots(all), p);
        // A tap anywhere else ends the editing of a text field.
        for (GameObject* g : all)
            if (auto* f = g->getComponent<InputField>(); f && f->isFocused() && f != hit.control) f->endEdit();
        if (hit.element) {
            // A disabled control, or an element without one, gets no press but still stops the
            // touch from reaching the board.
            if (hit.control && hit.control->isInteractable()) {
                input_.pressedControl_ = hit.control;
                input_.pressedControlId_ = hit.control->gameObject()->id();
                hit.control->pointerDown(p);
            }
            return;  // the screen element takes the touch, the board does not
        }
        Camera* cam = mainCamera();
        if (!cam) return;
        // Distance 0 gives a point at the camera itself, from where the ray below goes straight
        // down.
        Vec3 wp = cam->screenToWorldPoint(p, 0.0f);
        GameObject* g = nullptr;
        float best = 1e30f;
        // Picks the nearest touch area whose circle holds the point, measured on the board with
        // height ignored. Squared values save the root: a press 0.3 away from an area of radius
        // 0.5 compares 0.09 with 0.25 and hits.
        for (GameObject* o : all) {
            auto* ta = o->getComponent<TouchArea>();
            if (!ta || !ta->isActiveAndEnabled()) continue;
            Vec3 d = o->transform()->position() - wp;
            float d2 = d.x * d.x + d.z * d.z;
            if (d2 <= ta->radius * ta->radius && d2 < best) {
                best = d2;
                g = o;
            }
        }
        PhysicsWorld* w = active_ ? active_->physics() : nullptr;
        // Colliders are tried only when no touch area was hit. The sync comes first because code
        // may have moved objects since the last physics step, and the ray would meet the bodies at
        // their old places.
        if (!g && w) {
            syncBodiesToPhysics();
            if (auto rh = w->raycast(wp, {0, -1, 0}, 100.0f))
                if (auto* col = reinterpret_cast<Collider*>(w->user(rh->body))) g = col->gameObject();
        }
        if (!g) return;
        // Remembered for the drag calls in tick() and for the release. The id is what those trust;
        // the pointer only says that something is pressed.
        input_.pressed_ = g;
        input_.pressedId_ = g->id();
        for (size_t i = 0; i < g->components().size(); ++i) {
            Component* c = g->components()[i].get();
            if (c->isActiveAndEnabled()) c->onPointerDown();
        }
    } else if (ev.kind == K::PointerMove) {
        if (input_.pressedControl_ && input_.held_) input_.pressedControl_->pointerDrag(p);
    } else if (ev.kind == K::PointerUp) {
        input_.held_ = false;
        if (input_.pressedControl_) {
            Selectable* c = input_.pressedControl_;
            // Cleared before the call, so code run by the release no longer sees the control as
            // pressed. Releasing outside its rectangle is reported as such; a control without a
            // rectangle counts as outside.
            input_.pressedControl_ = nullptr;
            RectTransform* r = c->gameObject()->rect();
            c->pointerUp(p, r && r->screenRect().contains(p));
        }
        if (input_.pressed_) {
            GameObject* g = objectById(input_.pressedId_);
            input_.pressed_ = nullptr;
            if (g) {
                for (size_t i = 0; i < g->components().size(); ++i) {
                    Component* c = g->components()[i].get();
                    if (c->isActiveAndEnabled()) c->onPointerUp();
                }
            }
        }
    }
}

// Tells in real seconds how long the next frame can wait: 0 when something is under way, infinity
// when nothing is expected to change by itself. New input is not foreseen here, so whoever waits
// has to wake for it.
double Engine::idleFor() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (pendingLoad_ || !pendingScene_.empty() || input_.pressed_ || tweens_->count() > 0 || !starts_.entries.empty())
        return 0.0;
    for (const Task& t : tasks_)
        if (!t.done) return 0.0;
    if (active_ && active_->physics() && Time::timeScale > 0.0f && !active_->physics()->lastStepSkipped()) return 0.0;
    double next = kNever;
    for (const WalkList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
        for (const WalkEntry& e : list->entries) {
            const Component* c = e.component;
            if (!c->live() || !c->animates()) continue;
            const float rate = c->animationRate();
            // A rate of 0 or less, or not a number, asks for every frame. Otherwise it is frames
            // per second: a rate of 4 allows a wait of 0.25 seconds.
            if (!(rate > 0.0f)) return 0.0;
            next = std::min(next, 1.0 / double(rate));
        }
    // With game time stopped no delayed call can come due, so only the animations count.
    if (invokes_.empty() || Time::timeScale <= 0.0f) return next;
    double due = kNever;
    for (const Invocation& i : invokes_) due = std::min(due, i.due);
    // Due times are in game time, so the rest is divided by the scale: 2 seconds ahead at scale
    // 0.5 is a wait of 4 real seconds. An overdue call gives 0.
    return std::min(next, std::max(0.0, (due - Time::time) / double(Time::timeScale)));
}

// A component can be in several walk lists, so each is looked for in the result before being
// added.
std::vector<Component*> Engine::animating() const {
    std::vector<Component*> out;
    for (const WalkList* list : {&fixedUpdates_, &updates_, &lateUpdates_})
        for (const WalkEntry& e : list->entries)
            if (e.component->live() && e.component->animates() && std::find(out.begin(), out.end(), e.component) == out.end())
                out.push_back(e.component);
    return out;
}

void Engine::tick(float frameSeconds) {
    inFrame_ = true;
    Time::unscaledDeltaTime = frameSeconds;
    Time::deltaTime = frameSeconds * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += frameSeconds;
    ++Time::frameCount;

    callAwakeStart();
    if (Time::deltaTime > 0) {
        physicsAccumulator_ += Time::deltaTime;
        const double step = Time::fixedDeltaTime;
        // Physics runs in equal steps whatever the frame rate, and the rest carries over: a frame
        // of 0.05 with steps of 0.02 makes two steps and keeps 0.01. The small allowance stops
        // rounding from putting off a step that is due.
        while (physicsAccumulator_ + 1e-9 >= step) {
            physicsAccumulator_ -= step;
            runPhysicsStep(Time::fixedDeltaTime);
        }
    }

    // Held pointer on a collider: a drag every frame.
    if (input_.pressed_) {
        GameObject* g = objectById(input_.pressedId_);
        if (!g) {
            input_.pressed_ = nullptr;
        } else {
            for (size_t i = 0; i < g->components().size(); ++i) {
                Component* c = g->components()[i].get();
                if (c->isActiveAndEnabled()) c->onPointerDrag();
            }
        }
    }

    // Called again because physics callbacks and drags may have made or woken components, which
    // have to start before their first update.
    callAwakeStart();
    walk(updates_, [](Component* c) { c->update(); });
    // Tasks before delayed calls: a one-second glide and a call due one second later end in
    // that order within the frame.
    if (Time::deltaTime > 0) runTasks(Time::deltaTime);
    runInvokes();
    tweens_->update(Time::deltaTime, Time::unscaledDeltaTime);
    walk(lateUpdates_, [](Component* c) { c->lateUpdate(); });
    // Freed once all walks of the frame are over, so none of them is left holding an entry to a
    // freed component.
    flushDestroyed();

    if (pendingLoad_) {
        auto load = pendingLoad_;
        // From a progress of 0 this gives 0.3, 0.6 and 0.9, so the switch comes in the third tick
        // at the earliest. If activation is held back, the progress stays at 0.9 until it is
        // allowed.
        load->progress = std::min(0.9f, load->progress + 0.3f);
        if (load->allowSceneActivation && load->progress >= 0.9f) {
            // Given up before the switch, so that a load begun by the new scene's builder or
            // waking components is kept and not wiped afterwards.
            pendingLoad_.reset();
            switchScene(load->scene);
            load->progress = 1.0f;
            load->isDone = true;
        }
    }
    if (!pendingScene_.empty()) {
        std::string next;
        // Emptied before the switch for the same reason: a scene asked for while this one is being
        // built stays pending for the next tick. As this comes after the asynchronous load, a
        // plain request wins when both fall in one frame.
        next.swap(pendingScene_);
        switchScene(next);
    }
    // Events handled between ticks fill these, so they are cleared only at the end, once the frame
    // has read them.
    input_.keysThisFrame_.clear();
    input_.movedThisFrame_ = false;
    for (auto& t : input_.touches_) t.moved = false;
    inFrame_ = false;
}

void Engine::flushDestroyed() {
    if (toDestroy_.empty()) return;
    // Taken out of the member first, so anything destroyed from here on is collected for the next
    // flush and does not change the list being worked through.
    auto doomed = std::move(toDestroy_);
    toDestroy_.clear();
    for (GameObject* g : doomed) {
        Transform* t = g->transform();
        if (t->parent_ && !t->parent_->gameObject()->isDestroyed()) std::erase(t->parent_->children_, t);
    }
    for (GameObject* g : doomed) {
        g->transform()->parent_ = nullptr;
        g->transform()->children_.clear();
        if (input_.pressed_ == g) input_.pressed_ = nullptr;
    }
    dropDestroyedFromWalks();
    std::vector<std::unique_ptr<GameObject>> owned;
    // The objects leave their scenes first and are freed together afterwards, when no scene or
    // walk list names them any more. Should one be listed twice, the second release() returns null
    // while the object is still held here and readable.
    for (GameObject* g : doomed)
        if (auto o = g->scene()->release(g)) owned.push_back(std::move(o));
    owned.clear();
}

// Commands are in painting order: sprites, then board effects, then canvases. Without a camera the
// sprites are left out, but the other two are still collected.
DrawList Engine::buildDrawList() const {
    DrawList list;
    list.width = width_;
    list.height = height_;
    Camera* cam = mainCamera();
    if (cam) list.clear = cam->backgroundColor;
    if (cam) {
        struct Item {
            int order;
            std::uint64_t id;
            const SpriteRenderer* s;
        };
        std::vector<Item> items;
        forEachObject([&](GameObject* g) {
            if (!g->activeInHierarchy()) return;
            if (auto* s = g->getComponent<SpriteRenderer>(); s && s->enabled()) items.push_back({s->sortingOrder, g->id(), s});
        });
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            // The id settles equal orders, with newer objects on top. std::sort is not stable, so
            // without it overlapping sprites could swap places between frames.
            return a.order != b.order ? a.order < b.order : a.id < b.id;
        });
        float ppu = cam->pixelsPerUnit();
        float camHeading = cam->heading();
        for (auto& it : items) {
            const Transform* t = it.s->transform();
            Vec3 sc = t->lossyScale();
            DrawCmd cmd;
            cmd.picture = it.s->picture;
            Vec2 c = cam->worldToScreenPoint(t->position());
            cmd.cx = c.x;
            cmd.cy = c.y;
            // A mirrored object has a negative scale, but the size must stay positive. A width of
            // 2 at scale 1.5 and 40 pixels per unit gives 120 pixels. The height comes from the z
            // scale, as pictures lie flat.
            cmd.w = it.s->size.x * std::abs(sc.x) * ppu;
            cmd.h = it.s->size.y * std::abs(sc.z) * ppu;
            // The camera's turn is taken off: an object at 90 degrees under a camera at 30 is
            // drawn at 60.
            cmd.rotationDeg = t->eulerAngles().y - camHeading;
            cmd.color = it.s->color;
            list.cmds.push_back(std::move(cmd));
        }
    }
    // Board effects draw above the pieces, below the screen.
    std::vector<GameObject*> roots;
    forEachObject([&](GameObject* g) {
        if (!g->rect() && g->activeInHierarchy())
            if (auto* ps = g->getComponent<ParticleSystem>(); ps && ps->enabled()) ps->drawWorld(list);
        if (isCanvasRoot(g)) roots.push_back(g);
    });
    sortCanvases(roots);
    collectUiDrawing(roots, list);
    return list;
}

}  // namespace engine
