// The order in which the frame calls components, and how objects, components and activation
// changes made in the middle of a frame take effect. Scenes and the game rely on this order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/Backends.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/UI.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// Shared by every test here. Callbacks made outside frame(), as in loadScene or setActive, are
// added to what is already there, so clear it before checking them.
std::vector<std::string> g_log;

// Logs every frame callback with its name; optional hooks act in the middle of a callback.
struct Rec : Component {
    std::string id;
    // Hooks may be left empty. Each callback logs its own line before it runs its hook, so
    // whatever the hook causes appears after that line.
    std::function<void()> onUpdate, onStart, onFixed, onLate;
    explicit Rec(std::string n) : id(std::move(n)) {}
    void awake() override { g_log.push_back(id + ".awake"); }
    void onEnable() override { g_log.push_back(id + ".enable"); }
    void onDisable() override { g_log.push_back(id + ".disable"); }
    void start() override {
        g_log.push_back(id + ".start");
        if (onStart) onStart();
    }
    void fixedUpdate() override {
        g_log.push_back(id + ".fixed");
        if (onFixed) onFixed();
    }
    void update() override {
        g_log.push_back(id + ".update");
        if (onUpdate) onUpdate();
    }
    void lateUpdate() override {
        g_log.push_back(id + ".late");
        if (onLate) onLate();
    }
    void onDestroy() override { g_log.push_back(id + ".destroy"); }
};

// Only an update: lists of one callback must not call the others.
struct UpdateOnly : Component {
    std::string id;
    explicit UpdateOnly(std::string n) : id(std::move(n)) {}
    void update() override { g_log.push_back(id + ".update"); }
};

// Takes a place in an object's component list but logs nothing, to show that it does not disturb
// its neighbours.
struct Quiet : Component {};

// Returns a copy of only what this one tick logged. The log is cleared first, so lines from setup
// between two frames do not show up.
std::vector<std::string> frame(Engine& e) {
    g_log.clear();
    e.tick(kFrame);
    return g_log;
}

using Lines = std::vector<std::string>;
}  // namespace

TEST(EngineOrder, PersistentObjectsFirstThenTheSceneInCreationOrderComponentsInOrder) {
    Engine e;
    Rec *a = nullptr, *b2 = nullptr;
    e.registerScene("One", [&](Scene& s) {
        a = s.createObject("a")->addComponent<Rec>("a");
        GameObject* b = s.createObject("b");
        b->addComponent<Rec>("b1");
        b->addComponent<Quiet>();
        b2 = b->addComponent<Rec>("b2");
        s.createObject("c")->addComponent<UpdateOnly>("c");
    });
    g_log.clear();
    e.loadScene("One");
    // Awake and enable run as a pair for each component during the load, before any tick. Start is
    // left to the first frame.
    EXPECT_EQ(g_log, (Lines{"a.awake", "a.enable", "b1.awake", "b1.enable", "b2.awake", "b2.enable"}));
    EXPECT_EQ(frame(e), (Lines{"a.start", "b1.start", "b2.start", "a.update", "b1.update", "b2.update", "c.update",
                               "a.late", "b1.late", "b2.late"}));
    // "b" survives into the next scene and is walked before that scene's objects, though newer.
    GameObject::dontDestroyOnLoad(b2->gameObject());
    e.registerScene("Two", [&](Scene& s) { s.createObject("d")->addComponent<UpdateOnly>("d"); });
    e.loadScene("Two");
    // The first frame after the change of scene is not checked; the next one shows the settled
    // order. b1 and b2 started long ago and do not start again.
    frame(e);
    EXPECT_EQ(frame(e), (Lines{"b1.update", "b2.update", "d.update", "b1.late", "b2.late"}));
}

TEST(EngineOrder, ChangesMadeDuringUpdateTakeEffectAsTheWalkReachesThem) {
    Engine e;
    Rec *first = nullptr, *second = nullptr, *third = nullptr;
    GameObject* sleeper = nullptr;
    e.registerScene("S", [&](Scene& s) {
        first = s.createObject("first")->addComponent<Rec>("first");
        second = s.createObject("second")->addComponent<Rec>("second");
        sleeper = s.createObject("sleeper");
        sleeper->addComponent<Rec>("sleeper");
        // Turned off while the scene is still being built, before its component has been woken.
        // Its awake therefore comes with the first activation, in the middle of a later frame.
        sleeper->setActive(false);
        third = s.createObject("third")->addComponent<Rec>("third");
    });
    e.loadScene("S");
    frame(e);

    // During first's update: a component on its own object and one on "third", further on (both
    // called in this walk, before their start), a new object (left out of this walk, but not of
    // the late one), the sleeper woken (called at once), "second" turned off.
    GameObject* fresh = nullptr;
    bool once = true;
    first->onUpdate = [&] {
        // std::exchange returns the old value and leaves false behind, so the hook acts in one
        // frame only, though it stays installed for the frames after it.
        if (!std::exchange(once, false)) return;
        first->gameObject()->addComponent<Rec>("first+");
        third->gameObject()->addComponent<Rec>("third+");
        fresh = first->gameObject()->scene()->createObject("fresh");
        fresh->addComponent<Rec>("fresh");
        sleeper->setActive(true);
        second->gameObject()->setActive(false);
    };
    // The log shows three rules. Awake, enable and disable run at once, inside the call that
    // causes them. An update can come before a start, since this frame's starts are already done.
    // Each walk sets its own limit: "fresh" misses the update walk that was running when it was
    // created, but the late walk begins afterwards and includes it.
    EXPECT_EQ(frame(e), (Lines{"first.update", "first+.awake", "first+.enable", "third+.awake", "third+.enable",
                               "fresh.awake", "fresh.enable", "sleeper.awake", "sleeper.enable", "second.disable",
                               "first+.update", "sleeper.update", "third.update", "third+.update", "first.late",
                               "first+.late", "sleeper.late", "third.late", "third+.late", "fresh.late"}));
    // Starts follow the order of the walk, not the order in which things were added: sleeper
    // starts before third+, though third+ was added first.
    EXPECT_EQ(frame(e), (Lines{"first+.start", "sleeper.start", "third+.start", "fresh.start", "first.update",
                               "first+.update", "sleeper.update", "third.update", "third+.update", "fresh.update",
                               "first.late", "first+.late", "sleeper.late", "third.late", "third+.late",
                               "fresh.late"}));

    // Turned off, destroyed or disabled further on in the walk: skipped from then on.
    once = true;
    first->onUpdate = [&] {
        if (!std::exchange(once, false)) return;
        GameObject::destroy(sleeper);
        // This turns off one component, not its object, so third+ on the same object goes on being
        // called. Destroying sleeper stops all of it, with disable and destroy logged at once.
        third->setEnabled(false);
    };
    EXPECT_EQ(frame(e), (Lines{"first.update", "sleeper.disable", "sleeper.destroy", "third.disable", "first+.update",
                               "third+.update", "fresh.update", "first.late", "first+.late", "third+.late",
                               "fresh.late"}));
}

TEST(EngineOrder, StartsComeBeforeTheFirstUpdateAndAfterPhysicsForWhatWokeThere) {
    Engine e;
    // Set before the scene loads. With a physics world the frame runs fixed updates; a test
    // further down shows a frame without one.
    e.setPhysicsFactory(app::makePhysicsWorld);
    Rec* a = nullptr;
    GameObject* late = nullptr;
    e.registerScene("S", [&](Scene& s) {
        a = s.createObject("a")->addComponent<Rec>("a");
        late = s.createObject("late");
        late->addComponent<Rec>("late");
        late->setActive(false);
        s.createObject("u")->addComponent<UpdateOnly>("u");
    });
    e.loadScene("S");
    // Here a is awake before the frame begins, so its start comes ahead of the first fixed update.
    Lines f1 = frame(e);
    // Five physics steps a frame, each with a fixed update.
    EXPECT_EQ(f1, (Lines{"a.start", "a.fixed", "a.fixed", "a.fixed", "a.fixed", "a.fixed", "a.update", "u.update",
                         "a.late"}));
    bool once = true;
    a->onFixed = [&] {
        if (!std::exchange(once, false)) return;
        late->setActive(true);
    };
    // "late" wakes in the first of five steps. It stands after a in the walk, so it still gets
    // that step's fixed update, five in all. Its start follows once the steps are over and before
    // any update, so a fixedUpdate can run on a component that has not started.
    EXPECT_EQ(frame(e), (Lines{"a.fixed", "late.awake", "late.enable", "late.fixed", "a.fixed", "late.fixed", "a.fixed",
                               "late.fixed", "a.fixed", "late.fixed", "a.fixed", "late.fixed", "late.start", "a.update",
                               "late.update", "u.update", "a.late", "late.late"}));
}

// Without a physics factory the frame goes from start straight to update, so game logic in
// fixedUpdate would not run at all.
TEST(EngineOrder, NoPhysicsWorldNoFixedUpdate) {
    Engine e;
    e.registerScene("S", [&](Scene& s) { s.createObject("a")->addComponent<Rec>("a"); });
    e.loadScene("S");
    EXPECT_EQ(frame(e), (Lines{"a.start", "a.update", "a.late"}));
}

// An object is active in the hierarchy only if it and its parents are active. The result is
// checked through the query and through the walk, as the two must agree after each change.
TEST(EngineOrder, ActiveInHierarchyFollowsParentsReparentingAndDestruction) {
    Engine e;
    GameObject *root = nullptr, *mid = nullptr, *leaf = nullptr, *other = nullptr;
    e.registerScene("S", [&](Scene& s) {
        root = s.createObject("root");
        mid = s.createObject("mid", root->transform());
        leaf = s.createObject("leaf", mid->transform());
        leaf->addComponent<Rec>("leaf");
        other = s.createObject("other");
        other->addComponent<Rec>("other");
    });
    e.loadScene("S");
    frame(e);
    EXPECT_TRUE(leaf->activeInHierarchy());

    g_log.clear();
    // mid has no component of its own, so the single disable comes from leaf below it. leaf's own
    // flag stays true, which is why it can come back without being set again.
    mid->setActive(false);
    EXPECT_EQ(g_log, (Lines{"leaf.disable"}));
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_TRUE(leaf->activeSelf());
    EXPECT_EQ(frame(e), (Lines{"other.update", "other.late"}));

    // Moved out from under the inactive parent, it is walked again (no enable call on a move).
    g_log.clear();
    leaf->transform()->setParent(other->transform());
    EXPECT_TRUE(leaf->activeInHierarchy());
    EXPECT_TRUE(g_log.empty());
    // The order is still that of creation: leaf is now a child of other but is called before it.
    EXPECT_EQ(frame(e), (Lines{"leaf.update", "other.update", "leaf.late", "other.late"}));

    // A component that wakes under an inactive parent and is moved out starts at the next frame.
    GameObject* newcomer = e.activeScene()->createObject("newcomer", mid->transform());
    newcomer->addComponent<Rec>("newcomer");
    // newcomer is missing here because its parent is inactive, so its start is still owed.
    EXPECT_EQ(frame(e), (Lines{"leaf.update", "other.update", "leaf.late", "other.late"}));
    mid->setActive(true);
    EXPECT_TRUE(newcomer->activeInHierarchy());
    mid->setActive(false);
    EXPECT_FALSE(newcomer->activeInHierarchy());
    // Drops what turning mid on and off logged, so that the next check sees only the move.
    g_log.clear();
    newcomer->transform()->setParent(nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(frame(e), (Lines{"newcomer.start", "leaf.update", "other.update", "newcomer.update", "leaf.late",
                               "other.late", "newcomer.late"}));

    // Destroying a parent: its own components are disabled and destroyed; children only destroyed.
    g_log.clear();
    GameObject::destroy(other);
    EXPECT_EQ(g_log, (Lines{"other.disable", "other.destroy", "leaf.destroy"}));
    // The pointer is still read after destroy, so the object must stay in memory until the frame
    // moves on. Do not put a tick before this check.
    EXPECT_FALSE(leaf->activeInHierarchy());
    EXPECT_EQ(frame(e), (Lines{"newcomer.update", "newcomer.late"}));
}

TEST(EngineOrder, ComponentsFoundByTheirOwnClassOrABaseClass) {
    Engine e;
    GameObject* g = nullptr;
    e.registerScene("S", [&](Scene& s) {
        g = s.createObject("g");
        g->addComponent<Quiet>();
        // Added before the box, which decides the answer when a collider of no particular kind is
        // asked for below.
        g->addComponent<CapsuleCollider>(0.1f, 0.2f);
        g->addComponent<Rec>("r1");
        g->addComponent<BoxCollider>(Vec3{1, 1, 1});
        g->addComponent<Rec>("r2");
        s.createObject("canvas")->addComponent<Canvas>();
        GameObject* label = s.createObject("label");
        label->addComponent<RectTransform>();
        label->addComponent<Text>()->text = "hi";
        label->addComponent<Button>();
    });
    e.loadScene("S");
    EXPECT_EQ(g->getComponent<Rec>()->id, "r1");
    // A lookup by base class returns the first match in the order of adding: the capsule, not the
    // box.
    EXPECT_EQ(g->getComponent<Collider>(), g->getComponent<CapsuleCollider>());
    EXPECT_NE(g->getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(g->getComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(g->getComponent<Text>(), nullptr);
    auto recs = g->getComponents<Rec>();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1]->id, "r2");
    EXPECT_EQ(g->getComponents<Collider>().size(), 2u);
    // Quiet, two colliders and two Recs make five. The transform is not counted among the
    // components.
    EXPECT_EQ(g->getComponents<Component>().size(), 5u);
    GameObject* label = e.findObject("label");
    EXPECT_EQ(static_cast<Graphic*>(label->getComponent<Text>()), label->getComponent<Graphic>());
    EXPECT_EQ(static_cast<Selectable*>(label->getComponent<Button>()), label->getComponent<Selectable>());
    EXPECT_EQ(label->getComponent<Slider>(), nullptr);
    // A lookup stays on its own object and does not reach the canvas that sits elsewhere in the
    // scene.
    EXPECT_EQ(label->getComponent<Canvas>(), nullptr);
    EXPECT_NE(e.findObject("canvas")->getComponent<Canvas>(), nullptr);
}

// The counterpart to adding further on: first's components have already been passed when second's
// update adds one there.
TEST(EngineOrder, AComponentAddedBehindTheWalkWaitsForTheNextWalk) {
    Engine e;
    Rec *first = nullptr, *second = nullptr;
    e.registerScene("S", [&](Scene& s) {
        first = s.createObject("first")->addComponent<Rec>("first");
        second = s.createObject("second")->addComponent<Rec>("second");
    });
    e.loadScene("S");
    frame(e);
    bool once = true;
    second->onUpdate = [&] {
        if (std::exchange(once, false)) first->gameObject()->addComponent<Rec>("behind");
    };
    // behind wakes at once but has no update in this frame. The late walk starts from the
    // beginning, so it is called there, in its place after first and ahead of second.
    EXPECT_EQ(frame(e), (Lines{"first.update", "second.update", "behind.awake", "behind.enable", "first.late",
                               "behind.late", "second.late"}));
    // From now on it has its full place: a start, then an update between first and second.
    EXPECT_EQ(frame(e), (Lines{"behind.start", "first.update", "behind.update", "second.update", "first.late",
                               "behind.late", "second.late"}));
}
