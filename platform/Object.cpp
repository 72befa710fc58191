/*
 * Keeps the tree of scene objects and runs the life of their components. World poses are worked
 * out on each read by walking up the parents, while the active state is cached per object and
 * pushed down by refreshActive(). Components come to life through wake(), reached from attach(),
 * setEnabled() and propagateActive(), which runs awake(), then onEnable(), then lists them for
 * start. Delayed calls, tasks and the list of destroyed objects are held by the Engine.
 */
#include "platform/Object.h"

#include <algorithm>
#include <cmath>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Tween.h"
#include "platform/UI.h"

namespace engine {

namespace detail {
// Numbers run from 0 without gaps, so they can index the tables behind isA().
// componentClassIndex() asks once per class and keeps the answer.
std::uint32_t newComponentClassIndex() {
    static std::uint32_t next = 0;
    return next++;
}
}  // namespace detail

namespace {
// Height is left alone. At 90 degrees c is 0 and s is 1, so (0, 0, 1) becomes (1, 0, 0).
Vec3 turnY(Vec3 v, float deg) {
    float r = deg * kDeg2Rad;
    float c = std::cos(r), s = std::sin(r);
    // Clockwise seen from above: +z turns toward +x.
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}
}  // namespace

// ---- Transform ----

void Transform::touchPose() {
    ++poseVersion_;
    ++poseChanges_;
    // Children are marked too, because their world poses hang on this one.
    for (Transform* c : children_) c->touchPose();
}

void Transform::setAsLastSibling() {
    if (!parent_ || parent_->children_.back() == this) return;
    std::erase(parent_->children_, this);
    parent_->children_.push_back(this);
    touchPose();
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Read while the old parent is still linked; later these would give the pose under the new
    // one.
    Vec3 worldPos = position();
    Vec3 worldEuler = eulerAngles();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->refreshActive();
    // Position and angles are put back but scale is not, so a parent with another scale changes
    // the object's size. A screen element keeps its anchored position instead.
    if (worldPositionStays && !owner_->rect()) {
        setPosition(worldPos);
        setEulerAngles(worldEuler);
    }
    touchPose();
}

Transform* Transform::find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_->name() == head) {
            if (slash == std::string::npos) return c;
            // Among siblings of the same name, a branch that lacks the rest of the path does not
            // end the search; the next one is tried.
            if (Transform* t = c->find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

std::string Transform::path() const {
    return parent_ ? parent_->path() + "/" + owner_->name() : owner_->name();
}

void Transform::setLocalPosition(Vec3 p) {
    if (RectTransform* r = owner_->rect()) {
        r->anchoredPosition = {p.x, p.y};
    } else {
        localPosition_ = p;
    }
    touchPose();
}

void Transform::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    touchPose();
}

Vec3 Transform::position() const {
    if (RectTransform* r = owner_->rect()) {
        Vec2 p = r->pivotOnScreen();
        return {p.x, p.y, 0};
    }
    if (!parent_) return localPosition_;
    Vec3 ps = parent_->lossyScale();
    // With the parent at (10, 0, 0), scale 2 and turned 90 degrees, local (0, 0, 1) scales to (0,
    // 0, 2), turns to (2, 0, 0) and lands at (12, 0, 0).
    return parent_->position() + turnY(scaleBy(localPosition_, ps), parent_->eulerAngles().y);
}

void Transform::setPosition(Vec3 p) {
    if (RectTransform* r = owner_->rect()) {
        r->setPivotOnScreen({p.x, p.y});
        touchPose();
        return;
    }
    if (!parent_) {
        localPosition_ = p;
    } else {
        Vec3 ps = parent_->lossyScale();
        // Undoes position() in reverse order: take off the parent's position, turn back, divide by
        // its scale. An axis scaled to zero gets 0 to avoid dividing by it.
        Vec3 rel = turnY(p - parent_->position(), -parent_->eulerAngles().y);
        localPosition_ = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
    }
    touchPose();
}

// Converts as setPosition() does but leaves out touchPose(): a raised pose version would make the
// body follow a move that came from the physics itself.
void Transform::setPositionFromPhysics(Vec3 p) {
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vec3 ps = parent_->lossyScale();
    Vec3 rel = turnY(p - parent_->position(), -parent_->eulerAngles().y);
    localPosition_ = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0, ps.z != 0 ? rel.z / ps.z : 0};
}

Vec3 Transform::eulerAngles() const {
    if (!parent_) return localEuler_;
    Vec3 pe = parent_->eulerAngles();
    // Angles add up axis by axis, which is exact while all turns share one axis. The sum is not
    // wrapped: 300 under 100 gives 400.
    return {pe.x + localEuler_.x, pe.y + localEuler_.y, pe.z + localEuler_.z};
}

void Transform::setEulerAngles(Vec3 e) {
    if (!parent_) {
        localEuler_ = e;
    } else {
        Vec3 pe = parent_->eulerAngles();
        localEuler_ = {e.x - pe.x, e.y - pe.y, e.z - pe.z};
    }
    touchPose();
}

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    return scaleBy(parent_->lossyScale(), localScale_);
}

void Transform::rotateY(float degrees) {
    // fmod keeps the sign, so the angle stays between -360 and 360: 350 plus 20 gives 10, -350
    // minus 20 gives -10.
    localEuler_.y = std::fmod(localEuler_.y + degrees, 360.0f);
    touchPose();
}

// ---- Component ----

Transform* Component::transform() const { return owner_ ? owner_->transform() : nullptr; }

void Component::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    if (!e && enabledCalled_) {
        // onDisable() answers an earlier onEnable(). Clearing the flag first keeps a callback that
        // deactivates the object from setting it off again.
        enabledCalled_ = false;
        onDisable();
    } else if (e) {
        wake();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy_; }

// wake() sets awoken_ only when there is an owner, so the owner is read here without a null check.
bool Component::live() const { return enabled_ && awoken_ && owner_->activeInHierarchy_; }

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    Engine::current().invoke(this, name, delay, -1.0f, std::move(fn));
}
void Component::invokeRepeating(const std::string& name, float delay, float interval, std::function<void()> fn) {
    // Clamped to 0 or more, so a repeating call is not mistaken for a single one, which passes -1.
    Engine::current().invoke(this, name, delay, std::max(interval, 0.0f), std::move(fn));
}
void Component::cancelInvoke(const std::string& name) { Engine::current().cancelInvoke(this, name); }
void Component::cancelInvoke() { Engine::current().cancelAllInvokes(this); }
bool Component::isInvoking(const std::string& name) const { return Engine::current().isInvoking(this, name); }
bool Component::isInvoking() const { return Engine::current().isInvoking(this); }
std::uint64_t Component::startTask(TaskFn step) { return Engine::current().startTask(this, std::move(step)); }
void Component::stopTask(std::uint64_t id) { Engine::current().stopTask(id); }
void Component::stopAllTasks() { Engine::current().stopTasks(this); }

// ---- GameObject ----

GameObject::GameObject(Scene* scene, std::string name)
    : scene_(scene), name_(std::move(name)), id_(scene->engine().nextObjectId()), transform_(this) {
    scene->engine().byId_[id_] = this;
    walkRank_ = scene == &scene->engine().persistentScene() ? 0 : 1;
}

GameObject::~GameObject() {
    if (Engine::exists()) Engine::current().byId_.erase(id_);
}

void GameObject::setTag(const std::string& t) {
    tag_ = t;
    // The physics world is told the tag per body, so a change must be passed on; without a body
    // there is nothing to update.
    if (collider_ && collider_->world() && collider_->body() != kNoBody)
        collider_->world()->setTag(collider_->body(), t);
}

// Expects the parent's flag to be right already. If nothing changes here, nothing changes below,
// so the walk stops early. It calls no onEnable() or onDisable(); propagateActive() does that.
void GameObject::refreshActive() {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && !destroyed_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (now) {
        // Moved out from under an inactive parent: what already woke is walked again, and starts.
        Engine& e = scene_->engine();
        for (auto& c : components_)
            if (c->live() && !c->started_) e.waitForStart(c.get());
    }
    for (Transform* ch : transform_.children()) ch->gameObject()->refreshActive();
}

void Component::wake() {
    if (!owner_ || owner_->destroyed_) return;
    if (!awoken_) {
        // A disabled component still gets awake(); an inactive object or a scene not yet live
        // holds it back until a later wake().
        if (!owner_->scene_->live() || !owner_->activeInHierarchy_) return;
        awoken_ = true;
        awake();
    }
    if (isActiveAndEnabled() && !enabledCalled_) {
        enabledCalled_ = true;
        onEnable();
    }
    // Checked afresh, since awake() or onEnable() may have disabled the component or destroyed its
    // object.
    if (!started_ && live() && !owner_->destroyed_) owner_->scene_->engine().waitForStart(this);
}

void GameObject::propagateActive(bool wasActive) {
    bool now = activeInHierarchy();
    if (wasActive == now) return;
    // Index loop: a waking component may add components to its own object.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (now) {
            c->wake();
        } else if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->onDisable();
        }
    }
    // A copy, because callbacks may add or move children during the loop.
    auto children = transform_.children();
    for (Transform* ch : children) {
        GameObject* g = ch->gameObject();
        // A child switched off by its own flag was inactive before and still is, so its branch is
        // skipped.
        if (g->activeSelf_) g->propagateActive(wasActive);
    }
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    // The old state is taken first and the cache refreshed before the callbacks, so they see the
    // new state. Under an inactive parent only activeSelf_ changes and no callback runs.
    bool was = activeInHierarchy_;
    activeSelf_ = active;
    refreshActive();
    propagateActive(was);
}

void GameObject::attach(std::unique_ptr<Component> c) {
    c->owner_ = this;
    // isA() goes by classIndex_, which addComponent() fills in before it calls here.
    if (c->isA<RectTransform>()) rect_ = static_cast<RectTransform*>(c.get());
    if (c->isA<Collider>()) {
        // The scene is told once, at the first collider, though collider_ moves on to the latest.
        if (!collider_) scene_->addCollider(this);
        collider_ = static_cast<Collider*>(c.get());
    }
    if (!rigidbody_ && c->isA<Rigidbody>()) rigidbody_ = static_cast<Rigidbody*>(c.get());
    Component* raw = c.get();
    components_.push_back(std::move(c));
    scene_->engine().enlist(raw);
    // In a running scene a new component wakes at once; while a scene is being built, the
    // engine wakes everything together once it stands.
    raw->wake();
}

GameObject* GameObject::find(const std::string& name) { return Engine::current().findObject(name); }

std::vector<GameObject*> GameObject::findGameObjectsWithTag(const std::string& tag) {
    return Engine::current().findObjectsWithTag(tag);
}

void GameObject::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    Engine& e = obj->scene_->engine();
    std::vector<GameObject*> all{obj};
    // The list grows while it is walked, hence the index; parents come before their children.
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_.children()) all.push_back(c->gameObject());
    for (GameObject* g : all) {
        bool was = g->activeInHierarchy();
        if (was) {
            for (auto& c : g->components_)
                if (c->enabledCalled_) {
                    c->enabledCalled_ = false;
                    c->onDisable();
                }
        }
        for (auto& c : g->components_) {
            // A component that never woke gets no onDestroy(). Calls and tasks are cancelled
            // afterwards, so those started inside onDestroy() go too.
            if (c->awoken_) c->onDestroy();
            e.cancelAllInvokes(c.get());
            e.stopTasks(c.get());
        }
        e.tweens().killTarget(g->id_);
        g->destroyed_ = true;
        g->refreshActive();
        // Only queued: the object stays in memory here, marked destroyed, so pointers held by the
        // running callbacks remain good.
        e.toDestroy_.push_back(g);
    }
}

void GameObject::dontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // Works from the root, so passing a child keeps its parents and siblings as well.
    Transform* root = obj->transform();
    while (root->parent()) root = root->parent();
    Engine& e = obj->scene_->engine();
    std::vector<GameObject*> all{root->gameObject()};
    for (size_t i = 0; i < all.size(); ++i)
        for (Transform* c : all[i]->transform_.children()) all.push_back(c->gameObject());
    for (GameObject* g : all) {
        if (g->persistent_) continue;
        g->persistent_ = true;
        if (g->scene_ != &e.persistentScene()) {
            // Ownership moves from the old scene to the persistent one. An object already there
            // only gets its flag set.
            auto owned = g->scene_->release(g);
            g->scene_ = &e.persistentScene();
            if (owned) e.persistentScene().adopt(std::move(owned));
            e.walkOrderChanged();
        }
    }
}

}  // namespace engine
