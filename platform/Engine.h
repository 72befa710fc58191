#pragma once
// Scenes, the frame loop and the engine's shared services.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/AudioDevice.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Renderer.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

class Engine;
class Camera;
class TweenManager;

class Scene {
public:
    Scene(Engine& engine, std::string name, std::unique_ptr<PhysicsWorld> physics);
    ~Scene();
    const std::string& name() const { return name_; }
    Engine& engine() const { return engine_; }
    PhysicsWorld* physics() const { return physics_.get(); }

    GameObject* createObject(const std::string& name, Transform* parent = nullptr);
    // Every object of the scene in creation order, destroyed ones excluded.
    std::vector<GameObject*> objects() const;
    size_t objectCount() const { return objects_.size(); }
    // Built and running: components added now wake at once.
    bool live() const { return live_; }

private:
    friend class Engine;
    friend class GameObject;
    std::unique_ptr<GameObject> release(GameObject* obj);
    void adopt(std::unique_ptr<GameObject> obj);
    void addCollider(GameObject* obj);

    Engine& engine_;
    std::string name_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
    std::vector<GameObject*> colliders_;                 // the objects with a collider, creation order
    std::uint64_t collidersVersion_ = 0;                 // counts colliders coming and going
    bool live_ = false;
};

// A scene loading in the background; it becomes active once allowed and ready.
struct SceneLoad {
    std::string scene;
    float progress = 0.0f;  // 0.9 while activation is held back, 1 when done
    bool allowSceneActivation = true;
    bool isDone = false;
};

struct SoundRecord {
    double time = 0;
    std::string clip;
    float volume = 0;
    bool loop = false;
    std::string object;
};

class Engine {
public:
    struct Config {
        int width = 540;
        int height = 960;
    };
    Engine() : Engine(Config{}) {}
    explicit Engine(Config config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    static Engine& current();
    static bool exists();

    // Scenes
    using SceneBuilder = std::function<void(Scene&)>;
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Takes effect at the end of the frame (at once when no scene runs yet).
    void loadScene(const std::string& name);
    std::shared_ptr<SceneLoad> loadSceneAsync(const std::string& name);
    void reloadScene();
    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    // Off: nothing of this run is ever drawn, so the frame skips the callbacks of components
    // that only draw. Set before the first scene is built.
    void setDrawn(bool drawn) { drawn_ = drawn; }
    bool drawn() const { return drawn_; }
    void setPhysicsFactory(std::function<std::unique_ptr<PhysicsWorld>()> f) { physicsFactory_ = std::move(f); }
    const std::function<std::unique_ptr<PhysicsWorld>()>& physicsFactory() const { return physicsFactory_; }

    // One frame: physics steps, input, update, delayed calls, tasks, tweens, late update.
    void tick(float frameSeconds);
    void handleEvent(const InputEvent& ev);
    // Seconds of the wall clock until a frame has anything to do: 0 while a tween, a task, a held
    // pointer, a scene load, moving bodies or a live component that animates need every frame;
    // else until the next frame of a slower animation or the next delayed call on the game clock,
    // whichever comes first; infinite when nothing is.
    double idleFor() const;
    // The live components whose frames keep the loop awake (see Component::animates()).
    std::vector<Component*> animating() const;
    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    // Objects
    GameObject* findObject(const std::string& name) const;
    std::vector<GameObject*> findObjectsWithTag(const std::string& tag) const;
    GameObject* objectById(std::uint64_t id) const;
    std::vector<GameObject*> allObjects() const;  // persistent first, then the scene's
    std::uint64_t nextObjectId() { return ++lastId_; }

    // Delayed calls and tasks (used through Component)
    void invoke(Component* owner, const std::string& name, float delay, float interval, std::function<void()> fn);
    void cancelInvoke(Component* owner, const std::string& name);
    void cancelAllInvokes(Component* owner);
    bool isInvoking(const Component* owner, const std::string& name) const;
    bool isInvoking(const Component* owner) const;
    size_t pendingInvokes() const { return invokes_.size(); }
    std::uint64_t startTask(Component* owner, TaskFn fn);
    void stopTask(std::uint64_t id);
    void stopTasks(Component* owner);

    // Screen
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }
    void setScreenSize(int w, int h);
    // Pixels along the bottom edge kept for what is drawn over the game there (an ad banner).
    // Cameras and canvases lay the game out in the view above them; a full-screen canvas still
    // covers everything.
    void setBottomInset(int pixels);
    int bottomInset() const { return bottomInset_; }
    int viewHeight() const;
    Camera* mainCamera() const;
    void registerCamera(Camera* c);
    void unregisterCamera(Camera* c);

    Input& input() { return input_; }
    TweenManager& tweens() { return *tweens_; }

    // Audio
    AudioDevice& audio() { return *audio_; }
    void setAudioDevice(std::unique_ptr<AudioDevice> device);
    std::vector<SoundRecord>& soundLog() { return soundLog_; }
    void recordSound(SoundRecord r);

    // Drawing
    DrawList buildDrawList() const;

    // The frame walks, kept up to date by objects and components as they change.
    void enlist(Component* c);         // a new component, into the walks of its callbacks
    void waitForStart(Component* c);   // live and not started yet
    void walkOrderChanged();           // an object joined the persistent ones

private:
    friend class GameObject;
    friend class Scene;
    // One walk's components in the order the frame calls them: the persistent objects first, then
    // the scene's, each in creation order, and an object's components in the order added.
    struct WalkEntry {
        std::uint8_t rank;
        std::uint64_t object;
        std::uint64_t seq;
        Component* component;
        bool operator<(const WalkEntry& o) const {
            if (rank != o.rank) return rank < o.rank;
            if (object != o.object) return object < o.object;
            return seq < o.seq;
        }
    };
    struct WalkList {
        std::vector<WalkEntry> entries;
        std::uint64_t version = 0;  // counts insertions, so a walk notices them
        void insert(const WalkEntry& e);
    };
    template <class F> void walk(WalkList& list, F&& call);
    void reorderWalks();
    void dropDestroyedFromWalks();
    template <class F> void forEachObject(F&& fn) const;

    void switchScene(const std::string& name);
    void runPhysicsStep(float dt);
    bool syncBodiesToPhysics();  // true when a pose was pushed
    void dispatchPointer(const InputEvent& ev);
    void callAwakeStart();
    void runInvokes();
    void runTasks(float dt);
    void flushDestroyed();
    void forEachLiveComponent(const std::function<void(Component*)>& fn);

    struct Invocation {
        std::uint64_t seq;
        Component* owner;
        std::string name;
        double due;
        float interval;  // < 0: once
        std::function<void()> fn;
    };
    struct Task {
        std::uint64_t id;
        Component* owner;
        std::shared_ptr<TaskFn> fn;  // shared: the step keeps its own state between frames
        bool done = false;
    };

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingLoad_;
    std::function<std::unique_ptr<PhysicsWorld>()> physicsFactory_;
    std::uint64_t lastId_ = 0;
    std::unordered_map<std::uint64_t, GameObject*> byId_;

    WalkList fixedUpdates_, updates_, lateUpdates_, starts_;
    bool drawn_ = true;
    std::uint64_t componentSeq_ = 0;
    int walking_ = 0;
    bool walkOrderDirty_ = false;
    std::vector<ContactEvent> contacts_;

    std::vector<Invocation> invokes_;
    double nextInvokeDue_ = 0;  // no call is due before this
    std::uint64_t invokeSeq_ = 0;
    std::vector<Task> tasks_;
    std::uint64_t taskSeq_ = 0;
    std::vector<GameObject*> toDestroy_;
    double physicsAccumulator_ = 0;
    std::uint64_t syncedPoseChanges_ = ~0ull;  // Transform::poseChanges() at the last sync
    std::uint64_t syncedColliders_ = 0;  // the scene's collidersVersion_ then
    const Scene* syncedScene_ = nullptr;

    int width_;
    int height_;
    int bottomInset_ = 0;
    std::vector<Camera*> cameras_;
    Input input_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<AudioDevice> audio_;
    std::vector<SoundRecord> soundLog_;
    bool quit_ = false;
    bool inFrame_ = false;
};

}  // namespace engine
