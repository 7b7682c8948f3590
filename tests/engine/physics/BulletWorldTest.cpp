// The Bullet world: trigger enter/exit rules, solid contacts, held bodies and teardown.
#include <functional>
#include <string>
#include <vector>

#include "engine/EngineFixture.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/BulletWorld.h"

namespace {

using namespace engine;

// Writes every physics callback its object hears, as "enter B", "exit B", "hit B".
class Spy : public Component {
public:
    // Keeps order and repeats, so comparing the whole log also catches a doubled or missing event.
    std::vector<std::string> log;
    // Names the object that holds the other collider, which need not be the one that holds its
    // Rigidbody.
    void onTriggerEnter(Collider& o) override { log.push_back("enter " + o.gameObject().name); }
    void onTriggerExit(Collider& o) override { log.push_back("exit " + o.gameObject().name); }
    void onCollisionEnter(Collision& c) override { log.push_back("hit " + c.gameObject->name); }
};

using Log = std::vector<std::string>;

// `size` is the full edge length, so the default box reaches 1 to each side of `pos`. The object
// is static until body() gives it a Rigidbody.
GameObject& boxObject(Scene& s, const char* name, glm::vec3 pos, bool trigger, glm::vec3 size = glm::vec3(2.0f)) {
    GameObject& g = s.create(name);
    g.transform.localPosition = pos;
    auto& c = g.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    g.addComponent<Spy>();
    return g;
}

// Returns the new Rigidbody so that a caller can set its velocity in the same statement.
Rigidbody& body(GameObject& g, bool kinematic, bool gravity = true) {
    auto& rb = g.addComponent<Rigidbody>();
    rb.setKinematic(kinematic);
    rb.useGravity = gravity;
    return rb;
}

// The object must carry a Spy, as those from boxObject do. The reference points into the component
// and is good only while that object lives.
const Log& logOf(GameObject* g) { return g->getComponent<Spy>()->log; }

class BulletWorldTest : public testing_support::EngineFixture {
protected:
    GameObject* a = nullptr;
    GameObject* b = nullptr;
    PhysicsWorld& world() { return *engine.physics(); }
    // Moves `g` by `step` per frame for `n` frames.
    void slide(GameObject* g, glm::vec3 step, int n) {
        // A frame runs after each small step, so the world sees the positions in between and not
        // just the end. 100 steps of 0.1 cover 10 units.
        for (int i = 0; i < n; ++i) {
            g->transform.translate(step);
            frames(1);
        }
    }
};

TEST_F(BulletWorldTest, EngineStepsOnBulletByDefault) { EXPECT_STREQ(engine.physics()->name(), "bullet"); }

// Each case: A and B are built, then `act` drives them; the logs are what each object heard.
class TriggerTable;
// `build` sets the two pointers through its reference parameters and `act` then gets them by
// value. `a` and `b` are the complete logs expected, so an empty one means silence.
struct TriggerCase {
    const char* name;
    std::function<void(Scene&, GameObject*&, GameObject*&)> build;
    std::function<void(TriggerTable&, GameObject*, GameObject*)> act;
    Log a, b;
};

// Found by GoogleTest through argument lookup; a failing case is then shown by its name and not as
// raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* os) { *os << c.name; }

// The table's functions are not members, so the protected helpers they need are made public here.
class TriggerTable : public BulletWorldTest, public ::testing::WithParamInterface<TriggerCase> {
public:
    using BulletWorldTest::frames;
    using BulletWorldTest::slide;
    PhysicsWorld& phys() { return world(); }
    void ignore(GameObject* x, GameObject* y, bool on = true) {
        world().ignoreCollision(*x->getComponent<Collider>(), *y->getComponent<Collider>(), on);
    }
};

// A static trigger A at the origin and a kinematic solid B at `bAt`.
auto triggerAndKinematic(glm::vec3 bAt) {
    // Takes `bAt` by value, because the lambda is stored in the table and runs long after the
    // parameter is gone.
    return [bAt](Scene& s, GameObject*& a, GameObject*& b) {
        a = &boxObject(s, "A", {0, 0, 0}, true);
        b = &boxObject(s, "B", bAt, false);
        body(*b, true);
    };
}
// For cases that need no push: the frames run by the test body are enough.
void nothing(TriggerTable&, GameObject*, GameObject*) {}

const TriggerCase kTriggerCases[] = {
    {"DynamicBodyFallsThroughStaticTrigger",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, true);
         // With half sizes of 1 and 0.5 the boxes overlap while B's centre is between y 1.5 and
         // -1.5, so B starts clear of the trigger and falls out below it.
         b = &boxObject(s, "B", {0, 2, 0}, false, glm::vec3(1.0f));
         body(*b, false);
     },
     nothing,
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"KinematicIntoKinematic",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, true);
         body(*a, true);
         b = &boxObject(s, "B", {-5, 0, 0}, false);
         body(*b, true);
     },
     [](TriggerTable& t, GameObject*, GameObject* b) {
         // B goes from x -5 to 5. Boxes 2 wide overlap while their centres are less than 2 apart,
         // so it enters near -2 and leaves near 2.
         t.slide(b, {0.1f, 0, 0}, 100);
     },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"TriggerMovedByItsTransformOverKinematicBody",
     triggerAndKinematic({0, 0, 5}),
     [](TriggerTable& t, GameObject* a, GameObject*) {
         // A has no Rigidbody, so writes to its transform are all that moves it. It travels from z
         // 0 to 10 and passes B at 5.
         t.slide(a, {0, 0, 0.1f}, 100);
     },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"TriggerHandedToAMovingCarrierAfterItsFirstStep",
     triggerAndKinematic({0, 0, 5}),
     [](TriggerTable& t, GameObject* a, GameObject*) {
         // The world first holds A as an object without a parent; after that, only Carrier's
         // transform is moved.
         t.frames(2);
         GameObject& carrier = a->scene().create("Carrier");
         a->setParent(&carrier);
         t.slide(&carrier, {0, 0, 0.1f}, 100);
     },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"StaticTriggerCarriedByAPlainParent",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         GameObject& carrier = s.create("Carrier");
         carrier.transform.localPosition = {0, 0, -5};
         a = &boxObject(s, "A", {0, 0, 0}, true);
         // A keeps its local position of zero and so lands on Carrier at z -5, clear of B, before
         // the slide carries it across.
         a->setParent(&carrier);
         b = &boxObject(s, "B", {0, 0, 0}, false);
         body(*b, true);
     },
     [](TriggerTable& t, GameObject* a, GameObject*) {
         t.slide(a->parent(), {0, 0, 0.1f}, 100);
     },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"StaticTriggerWhoseCentreMoves",
     triggerAndKinematic({0, 0, 0}),
     [](TriggerTable& t, GameObject* a, GameObject*) {
         t.frames(5);
         // The transform stays put and the box alone moves 10 along z, which is enough to end the
         // overlap.
         a->getComponent<Collider>()->center = {0, 0, 10};
         t.frames(5);
     },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
    {"StaticTriggerNeverMeetsStaticGeometry",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, true);
         // They overlap from the start, and the slide of 1.5 in all ends at x 2, so the empty logs
         // do not come from the boxes being apart.
         b = &boxObject(s, "B", {0.5f, 0, 0}, false);
     },
     [](TriggerTable& t, GameObject*, GameObject* b) {
         t.slide(b, {0.05f, 0, 0}, 30);
     },
     {},
     {}},
    // The bus's volumes ride over the road: scenery inside a moving trigger is never news.
    {"TriggerOnABodyNeverMeetsStaticGeometry",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {-5, 0, 0}, true);
         body(*a, true);
         b = &boxObject(s, "B", {0, 0, 0}, false);
     },
     [](TriggerTable& t, GameObject* a, GameObject*) {
         t.slide(a, {0.1f, 0, 0}, 100);
     },
     {},
     {}},
    // Written once the world holds it, and seen without anything else changing.
    {"SolidTurnedTriggerIsHeard",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, false);
         b = &boxObject(s, "B", {0.5f, 0, 0}, false);
         body(*b, true);
     },
     [](TriggerTable& t, GameObject* a, GameObject*) {
         t.frames(5);
         // The overlap is already there and lasts to the end, hence one enter on each side and no
         // exit.
         a->getComponent<Collider>()->isTrigger = true;
     },
     {"enter B"},
     {"enter A"}},
    {"RestingInsideEntersOnce",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, true, glm::vec3(4.0f));
         b = &boxObject(s, "B", {0, 0, 0}, false, glm::vec3(1.0f));
         body(*b, false, false);  // floats inside and falls asleep there
     },
     [](TriggerTable& t, GameObject*, GameObject*) { t.frames(300); },
     {"enter B"},
     {"enter A"}},
    {"DisabledColliderExitsAndReenters",
     triggerAndKinematic({0.5f, 0, 0}),
     [](TriggerTable& t, GameObject*, GameObject* b) {
         t.frames(5);
         b->getComponent<Collider>()->enabled = false;
         // These frames let the world report the exit before the collider is switched on again;
         // without them the two writes would fall in the same step.
         t.frames(5);
         b->getComponent<Collider>()->enabled = true;
         t.frames(5);
     },
     {"enter B", "exit B", "enter B"},
     {"enter A", "exit A", "enter A"}},
    {"HiddenWhileOverlappingExits",
     triggerAndKinematic({0.5f, 0, 0}),
     [](TriggerTable& t, GameObject*, GameObject* b) {
         t.frames(5);
         b->hide();  // B's own components are not live any more, so only A hears the exit
         t.frames(5);
     },
     {"enter B", "exit B"},
     {"enter A"}},
    // A plain volume hidden through its parent: only the parent's flag is written.
    {"StaticTriggerHiddenWithItsCarrierLeavesAndComesBack",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         // Calls the shared builder on the spot to fill `a` and `b`, then adds the parent.
         triggerAndKinematic({0.5f, 0, 0})(s, a, b);
         a->setParent(&s.create("Carrier"));
     },
     [](TriggerTable& t, GameObject* a, GameObject*) {
         t.frames(5);
         // A is hidden along with its parent and hears no exit, so its log shows two enters in a
         // row, while B hears the exit as well.
         a->parent()->hide();
         t.frames(5);
         a->parent()->show();
         t.frames(5);
     },
     {"enter B", "enter B"},
     {"enter A", "exit A", "enter A"}},
    {"IgnoredPairIsSilent",
     triggerAndKinematic({-5, 0, 0}),
     [](TriggerTable& t, GameObject* a, GameObject* b) {
         t.ignore(a, b);
         t.slide(b, {0.1f, 0, 0}, 100);
     },
     {},
     {}},
    {"IgnoringWhileInsideEndsSilentlyAndUnignoringReenters",
     triggerAndKinematic({0.5f, 0, 0}),
     [](TriggerTable& t, GameObject* a, GameObject* b) {
         t.frames(3);
         // Ends the overlap without an exit. When the pair is allowed again it counts as new, so
         // each log holds two enters and nothing between them.
         t.ignore(a, b);
         t.frames(3);
         t.ignore(a, b, false);
         t.frames(3);
     },
     {"enter B", "enter B"},
     {"enter A", "enter A"}},
    {"TwoTriggersOnBodiesMeetOnce",
     [](Scene& s, GameObject*& a, GameObject*& b) {
         a = &boxObject(s, "A", {0, 0, 0}, true);
         body(*a, true);
         b = &boxObject(s, "B", {-5, 0, 0}, true);
         // B drifts without gravity from x -5 and overlaps A from -2 to 2. Both boxes are
         // triggers, yet each side must hear the meeting once, not once per trigger.
         body(*b, false, false).setVelocity({6, 0, 0});
     },
     [](TriggerTable& t, GameObject*, GameObject*) { t.frames(120); },
     {"enter B", "exit B"},
     {"enter A", "exit A"}},
};

// The first frame brings the objects into the world before `act` touches them. The 60 at the end
// give falling bodies time and let any late or repeated event reach the logs.
TEST_P(TriggerTable, Case) {
    const TriggerCase& c = GetParam();
    build([&](Scene& s) { c.build(s, a, b); });
    frames(1);
    c.act(*this, a, b);
    frames(60);
    EXPECT_EQ(logOf(a), c.a);
    EXPECT_EQ(logOf(b), c.b);
}

// GoogleTest accepts letters, digits and underscores in these names and needs them unique, so a
// new row's name must keep to that.
INSTANTIATE_TEST_SUITE_P(Physics, TriggerTable, ::testing::ValuesIn(kTriggerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BulletWorldTest, TriggerOnAChildReachesTheBodysObjectToo) {
    GameObject* carrier = nullptr;
    GameObject* sensor = nullptr;
    GameObject* gate = nullptr;
    build([&](Scene& s) {
        carrier = &s.create("Carrier");
        carrier->transform.localPosition = {-5, 0, 0};
        body(*carrier, true);
        carrier->addComponent<Spy>();
        sensor = &boxObject(s, "Sensor", {0, 0, 0}, true);
        // Sensor rides on Carrier from here on. It has the collider and Carrier has the body, so
        // the two roles can be told apart in the logs.
        sensor->setParent(carrier);
        gate = &boxObject(s, "Gate", {0, 0, 0}, true);  // a volume: no trigger meets static geometry
    });
    frames(1);
    slide(carrier, {0.1f, 0, 0}, 100);
    EXPECT_EQ(logOf(carrier), (Log{"enter Gate", "exit Gate"}));
    EXPECT_EQ(logOf(sensor), (Log{"enter Gate", "exit Gate"}));
    // Gate hears the name of the collider's object, not of the body's.
    EXPECT_EQ(logOf(gate), (Log{"enter Sensor", "exit Sensor"}));
}

TEST_F(BulletWorldTest, SolidContactIsReportedOnceToBothSides) {
    build([&](Scene& s) {
        // One unit thick and centred at -0.5, so its top is at y 0 and a crate of size 1 comes to
        // rest with its centre at 0.5.
        a = &boxObject(s, "Ground", {0, -0.5f, 0}, false, {20, 1, 20});
        b = &boxObject(s, "Crate", {0, 3, 0}, false, glm::vec3(1.0f));
        body(*b, false);
    });
    frames(180);
    // The crate goes on lying there for the remaining frames, but the lasting contact must not be
    // logged again.
    EXPECT_EQ(logOf(a), (Log{"hit Crate"}));
    EXPECT_EQ(logOf(b), (Log{"hit Ground"}));
    EXPECT_NEAR(b->transform.position().y, 0.5f, 0.05f);  // resting on the ground
}

TEST_F(BulletWorldTest, GoingKinematicHoldsTheBodyWhereItIsWithNoVelocity) {
    build([&](Scene& s) {
        b = &boxObject(s, "Puck", {0, 0, 0}, false, glm::vec3(1.0f));
        body(*b, false, false).setVelocity({10, 0, 0});
    });
    frames(30);
    auto* rb = b->getComponent<Rigidbody>();
    glm::vec3 heldAt = b->transform.position();
    // Makes sure the puck has really travelled; if it were still at the origin, holding its place
    // would prove nothing.
    ASSERT_GT(heldAt.x, 3.0f);
    rb->setKinematic(true);
    frames(1);
    // Compared exactly, since a held body may not drift at all.
    EXPECT_EQ(b->transform.position(), heldAt);
    EXPECT_EQ(rb->velocity(), glm::vec3(0.0f));
    frames(60);
    EXPECT_EQ(b->transform.position(), heldAt);
    // Released again it starts from rest, not with the speed it had before.
    rb->setKinematic(false);
    frames(30);
    // With its old speed of 10 the puck would be far outside this tolerance after 30 frames.
    EXPECT_NEAR(b->transform.position().x, heldAt.x, 1e-3f);
}

TEST_F(BulletWorldTest, DynamicBodyMovedByItsTransformTeleports) {
    build([&](Scene& s) {
        b = &boxObject(s, "Puck", {0, 0, 0}, false, glm::vec3(1.0f));
        body(*b, false, false);
    });
    // The world must already hold the body at the origin, or the write below would merely set its
    // starting place.
    frames(5);
    b->transform.setPosition({50, 2, -3});
    frames(5);
    EXPECT_NEAR(glm::length(b->transform.position() - glm::vec3(50, 2, -3)), 0.0f, 1e-3f);
}

TEST_F(BulletWorldTest, HiddenBodiesLeaveTheWorldAndComeBack) {
    build([&](Scene& s) {
        a = &boxObject(s, "Ground", {0, -0.5f, 0}, false, {20, 1, 20});
        b = &boxObject(s, "Crate", {0, 0.5f, 0}, false, glm::vec3(1.0f));
        body(*b, false);
        // Hidden before the first frame, so the count of 0 covers a body that was never shown.
        // Ground has no Rigidbody and is not counted either way.
        b->hide();
    });
    frames(2);
    auto* bw = static_cast<BulletWorld*>(engine.physics());
    EXPECT_EQ(bw->counts().bodies, 0);
    b->show();
    frames(2);
    EXPECT_EQ(bw->counts().bodies, 1);
}

// Colliders taken out in any order leave the others where they were: the survivors still
// collide, switch and count, whatever slots the removals freed.
TEST_F(BulletWorldTest, ManyCollidersDestroyedLeaveTheRestWorking) {
    std::vector<GameObject*> gates;
    build([&](Scene& s) {
        for (int i = 0; i < 300; ++i)
            gates.push_back(&boxObject(s, "G", {4.0f * static_cast<float>(i), 0, 0}, true, glm::vec3(1.0f)));
        b = &boxObject(s, "B", {-4, 0, 0}, false, glm::vec3(1.0f));
        body(*b, true);
    });
    frames(1);
    // Keeps gates 0, 3, 6 and so on, 100 of them, with freed places between. The other pointers in
    // `gates` are dead afterwards, so only multiples of 3 may be used below.
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) scene().destroy(*gates[i]);
    frames(1);
    auto& bw = static_cast<BulletWorld&>(world());
    EXPECT_EQ(bw.counts().volumes, 100);  // the body's own collider is part of its compound
    gates[3]->getComponent<Collider>()->enabled = false;
    // Gate i stands at x 4i. Boxes 1 wide overlap for 2 units of travel, so steps of 0.5 cannot
    // jump over a gate.
    slide(b, {0.5f, 0, 0}, 64);  // from x -4 to 28: through gates 0, 3 and 6
    EXPECT_EQ(logOf(gates[0]), (Log{"enter B", "exit B"}));
    EXPECT_EQ(logOf(gates[3]), Log{}) << "switched off";
    EXPECT_EQ(logOf(gates[6]), (Log{"enter B", "exit B"}));
}

// Destroying, reloading and switching scenes while bodies overlap must leave nothing dangling
// (the sanitizer build turns any slip here into a failure).
TEST_F(BulletWorldTest, DestroyAndReloadWhileOverlappingIsSafe) {
    // Counts the runs of the builder: one for the first build, one for the reload and one for
    // loading "Test".
    int built = 0;
    build([&](Scene& s) {
        ++built;
        a = &boxObject(s, "A", {0, 0, 0}, true);
        b = &boxObject(s, "B", {0.5f, 0, 0}, false);
        body(*b, true);
        boxObject(s, "C", {-0.5f, 0, 0}, false);
        body(*s.findByName("C"), false, false);
    });
    frames(3);
    scene().destroy(*b);
    frames(3);
    EXPECT_EQ(logOf(a), (Log{"enter B", "enter C"}));  // a destroyed collider ends its overlap silently
    // Runs the builder again, which points `a` and `b` at new objects. The log read next is a
    // fresh one and not the old log carried over.
    engine.reloadScene();
    frames(3);
    EXPECT_EQ(built, 2);
    EXPECT_EQ(logOf(a), (Log{"enter B", "enter C"}));
    engine.loadScene("Test");
    // A goes after the load has been asked for and before a frame has run, so the removal and the
    // scene change meet.
    scene().destroy(*a);
    frames(3);
    EXPECT_EQ(built, 3);
}

}  // namespace
