#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
// The board is flat, so world objects turn about y only; screen elements turn about the view axis.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"

namespace engine {

class GameObject;
class Component;
class Scene;
class RectTransform;
class Collider;
class Rigidbody;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    GameObject* gameObject() const { return owner_; }

    Transform* parent() const { return parent_; }
    // The object keeps its world position unless told otherwise.
    void setParent(Transform* parent, bool worldPositionStays = true);
    // Last among its siblings: drawn over them and hit first.
    void setAsLastSibling();
    const std::vector<Transform*>& children() const { return children_; }
    // A direct child by name, or a path "a/b/c" of children.
    Transform* find(const std::string& path) const;
    Transform* child(size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
    size_t childCount() const { return children_.size(); }
    std::string path() const;  // "root/child/…"

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e);
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) { localScale_ = s; }

    // World values. A screen element's position is its pivot in screen pixels.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    Vec3 lossyScale() const;
    // World direction of the object's +z (its facing on the board).
    Vec3 forward() const { return headingToDirection(eulerAngles().y); }
    // Turn about the object's own vertical axis.
    void rotateY(float degrees);

    // Counts changes of position made by code (not by the physics), so bodies follow them.
    std::uint64_t poseVersion() const { return poseVersion_; }
    // Counts such changes of every transform: unchanged, no body needs to follow anything.
    static std::uint64_t poseChanges() { return poseChanges_; }

private:
    friend class GameObject;
    friend class RectTransform;
    friend class Scene;
    friend class Engine;
    friend class Collider;
    void touchPose();
    void setPositionFromPhysics(Vec3 p);

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    std::uint64_t poseVersion_ = 0;
    static inline std::uint64_t poseChanges_ = 0;  // the main thread's only
};

// What a contact or trigger event tells about the other side.
struct ColliderHit {
    GameObject* gameObject = nullptr;
    Collider* collider = nullptr;
    std::string tag;
    std::string name;
    Vec3 velocity{};  // of the other body, as it came into contact
};

using TaskFn = std::function<bool(float dt)>;  // per-frame step; return false when finished

// The frame callbacks a component class overrides, found when it is added; the engine only walks
// the components that have each one.
enum CallbackBits : std::uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

namespace detail {
// Each component class gets a small number of its own, so finding a component by class compares
// numbers: whether class A is a B is worked out once per pair of classes and remembered.
std::uint32_t newComponentClassIndex();
template <class T> std::uint32_t componentClassIndex() {
    static const std::uint32_t index = newComponentClassIndex();
    return index;
}
// Per requested class B: by class index of A, -1 not yet known, 0 no, 1 yes.
template <class B> inline std::vector<std::int8_t> isATable;
}  // namespace detail

class Component {
public:
    virtual ~Component() = default;
    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;
    template <class T> T* getComponent() const;

    virtual void awake() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool) {}
    virtual void onApplicationPause(bool) {}
    // Whether its frame callbacks may change what is shown or what happens next, frame after
    // frame. One that only follows changes made elsewhere (a slider's fill after its value) says
    // no, and a window whose components all say no sleeps until input or the next delayed call.
    virtual bool animates() const { return true; }
    // For one that animates: the frames a second it needs, 0 for every frame the screen can show.
    // A decoration (a line of tips scrolling by, a bobbing icon) looks the same at fewer, and the
    // window sleeps in between.
    virtual float animationRate() const { return 0.0f; }
    // Whether its frame callbacks change nothing but how things are drawn. A run that never draws
    // (headless self-play) skips them; what happens is the same either way.
    virtual bool drawsOnly() const { return false; }

    virtual void onTriggerEnter(const ColliderHit&) {}
    virtual void onTriggerStay(const ColliderHit&) {}
    virtual void onTriggerExit(const ColliderHit&) {}
    virtual void onCollisionEnter(const ColliderHit&) {}

    // A pointer pressed on this object's collider, dragged (each frame while held) and released.
    virtual void onPointerDown() {}
    virtual void onPointerDrag() {}
    virtual void onPointerUp() {}

    // Named delayed calls on the game clock, per component; cancelled when it is destroyed.
    // Scheduling a name that is still pending replaces it: it runs once, at the later time.
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float interval, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    void cancelInvoke();
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // A per-frame task on the game clock, owned by this component. Started during a frame, it takes
    // its first step at once.
    std::uint64_t startTask(TaskFn step);
    void stopTask(std::uint64_t id);
    void stopAllTasks();

    bool started() const { return started_; }

    // Whether this component is a B (its own class or one derived from it).
    template <class B> bool isA() const;

private:
    friend class GameObject;
    friend class Scene;
    friend class Engine;
    void wake();
    bool live() const;  // awoken, enabled and on an active object
    template <class B> bool learnIsA() const;
    GameObject* owner_ = nullptr;
    std::uint64_t seq_ = 0;         // order of creation, for the frame walks
    std::uint32_t classIndex_ = 0;
    std::uint8_t callbacks_ = 0;    // CallbackBits
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool waitingForStart_ = false;  // listed for its start call
};

namespace detail {
// Whether T declares (overrides) the callback; one it declares out of reach counts too.
#define TIVOLAN_OVERRIDES(fn)                                                        \
    template <class T> constexpr bool overrides_##fn() {                          \
        if constexpr (requires { &T::fn; })                                       \
            return !std::is_same_v<decltype(&T::fn), void (Component::*)()>;      \
        else                                                                      \
            return true;                                                          \
    }
TIVOLAN_OVERRIDES(fixedUpdate)
TIVOLAN_OVERRIDES(update)
TIVOLAN_OVERRIDES(lateUpdate)
#undef TIVOLAN_OVERRIDES
template <class T> constexpr std::uint8_t callbacksOf() {
    return std::uint8_t((overrides_fixedUpdate<T>() ? kFixedUpdate : 0) | (overrides_update<T>() ? kUpdate : 0) |
                        (overrides_lateUpdate<T>() ? kLateUpdate : 0));
}
}  // namespace detail

class GameObject {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(const std::string& t);
    bool compareTag(const std::string& t) const { return tag_ == t; }
    std::uint64_t id() const { return id_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date on every change of the object, its parents or their active flags.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        c->classIndex_ = detail::componentClassIndex<T>();
        c->callbacks_ = detail::callbacksOf<T>();
        attach(std::move(c));
        return raw;
    }
    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (T* t = cast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (T* t = cast<T>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    bool isDestroyed() const { return destroyed_; }
    bool persistent() const { return persistent_; }

    // Active objects of the running scene (and persistent ones) by name; nullptr if none.
    static GameObject* find(const std::string& name);
    // Active objects with the tag, in creation order.
    static std::vector<GameObject*> findGameObjectsWithTag(const std::string& tag);
    static void destroy(GameObject* obj);
    // Keeps the object (and its children) through scene changes.
    static void dontDestroyOnLoad(GameObject* obj);

    RectTransform* rect() const { return rect_; }

private:
    friend class Scene;
    friend class Engine;
    friend class Transform;
    friend class RectTransform;
    friend class Collider;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    void propagateActive(bool wasActive);
    // Recomputes activeInHierarchy here and below after a change of the flags or the parent.
    void refreshActive();
    template <class T> static T* cast(Component* c) {
        if constexpr (std::is_base_of_v<Component, T>)
            return c->isA<T>() ? static_cast<T*>(c) : nullptr;
        else
            return dynamic_cast<T*>(c);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool persistent_ = false;
    std::uint8_t walkRank_ = 1;  // 0 with the persistent objects, which the frame walks first
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform* rect_ = nullptr;
    Collider* collider_ = nullptr;      // the last collider added
    Rigidbody* rigidbody_ = nullptr;    // the first body added
};

template <class B> bool Component::isA() const {
    if constexpr (std::is_same_v<B, Component>) {
        return true;
    } else {
        const std::vector<std::int8_t>& table = detail::isATable<B>;
        if (classIndex_ < table.size() && table[classIndex_] >= 0) return table[classIndex_] != 0;
        return learnIsA<B>();
    }
}

template <class B> bool Component::learnIsA() const {
    std::vector<std::int8_t>& table = detail::isATable<B>;
    if (table.size() <= classIndex_) table.resize(classIndex_ + 1, -1);
    const bool yes = dynamic_cast<const B*>(this) != nullptr;
    table[classIndex_] = yes ? 1 : 0;
    return yes;
}

template <class T> T* Component::getComponent() const { return owner_ ? owner_->getComponent<T>() : nullptr; }

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (Transform* c : transform_.children())
        if (auto* t = c->gameObject()->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

}  // namespace engine
