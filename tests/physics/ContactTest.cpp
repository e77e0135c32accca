// Collision and trigger callbacks: what they carry, how often they come, the
// layer matrix, and objects that vanish while touching.
#include "PhysicsFixture.h"

#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace physics_test {
namespace {

// Writes every contact callback it receives, and keeps the last collision.
class ContactLog : public Component {
public:
    // The journal is borrowed, not owned, and must outlive this component.
    explicit ContactLog(std::vector<std::string>* journal) : journal_(journal) {}
    void onCollisionEnter(const Collision& c) override { note("CollisionEnter", c); }
    void onCollisionStay(const Collision& c) override { note("CollisionStay", c); }
    void onCollisionExit(const Collision& c) override { note("CollisionExit", c); }
    void onTriggerEnter(Collider& other, Collider&) override { noteTrigger("TriggerEnter", other); }
    // Only counted: a stay can repeat on step after step and would bury the enters and exits that
    // the tests compare.
    void onTriggerStay(Collider&, Collider&) override { ++triggerStays; }
    void onTriggerExit(Collider& other, Collider&) override { noteTrigger("TriggerExit", other); }

    // Overwritten by each collision call, stays included, which is why the enter is kept in a
    // field of its own.
    Collision last;
    bool lastWasEnter = false;
    Collision enter;
    int stays = 0;
    int triggerStays = 0;
    bool deactivateOnEnter = false;

private:
    void note(const char* what, const Collision& c) {
        // Compared as a string, since what is a plain character pointer.
        if (std::string(what) == "CollisionStay") {
            ++stays;
        } else {
            journal_->push_back(gameObject()->name() + "." + what + "(" + c.gameObject->name() + ")");
        }
        if (std::string(what) == "CollisionEnter") enter = c;
        last = c;
        // Comes last, so the enter has been written down and stored before the object switches
        // itself off.
        if (deactivateOnEnter && std::string(what) == "CollisionEnter") gameObject()->setActive(false);
    }
    void noteTrigger(const char* what, Collider& other) {
        journal_->push_back(gameObject()->name() + "." + what + "(" + other.gameObject()->name() + ")");
    }
    std::vector<std::string>* journal_;
};

// Contacts still end (Exit) while the host tears the scene down, so the journal
// is a base of its own: made before the engine and gone after it.
struct ContactJournal {
    std::vector<std::string> journal;
};

// Bases are built in the order they are named and destroyed in reverse, so the journal must be
// named first.
class ContactTest : public ContactJournal, public PhysicsFixture {
protected:
    ContactLog* listen(GameObject* o) { return o->addComponent<ContactLog>(&journal); }
};

TEST_F(ContactTest, LandingBallGetsImpulseAndNormalPointingAtItself) {
    // Without a mass the box is static. Centred at -0.5 and 1 high, it has its top at y = 0, and
    // the ball of radius 0.5 falls half a metre from y = 1.
    GameObject* ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* ballObject = ball("Ball", Vector3(0, 1.0f, 0), 0.5f, 2.0f);
    ContactLog* ballLog = listen(ballObject);
    // Made after the ball's log, yet the ground is expected to hear first: the order follows the
    // colliders, not the listeners.
    ContactLog* groundLog = listen(ground);
    steps(60);
    ASSERT_EQ(journal, (std::vector<std::string>{"Ground.CollisionEnter(Ball)", "Ball.CollisionEnter(Ground)"}))
        << "one Enter on each side; the side whose collider joined the world first hears first";
    const Collision& hit = ballLog->enter;
    ASSERT_FALSE(hit.contacts.empty());
    EXPECT_GT(hit.contacts[0].normal.y, 0.99f) << "the normal points from the ground to the ball";
    EXPECT_GT(hit.impulse.y, 0.0f) << "the ground pushed the ball up";
    // The velocity is that of the other object as seen by the receiver. The ball falls, so to it
    // the ground comes up and y is positive.
    EXPECT_GT(hit.relativeVelocity.y, 1.0f) << "the ground approached the ball from below at impact";
    EXPECT_EQ(hit.collider, ground->getComponent<Collider>());
    EXPECT_EQ(hit.rigidbody, nullptr) << "the ground is static";
    // Both sides describe one hit, so impulse and normal have the opposite sign in the ground's
    // copy.
    EXPECT_LT(groundLog->enter.impulse.y, 0.0f) << "the ground got the opposite push";
    EXPECT_LT(groundLog->enter.contacts[0].normal.y, -0.99f);
    EXPECT_GT(ballLog->stays, 30) << "resting contact stays without flickering";
}

TEST_F(ContactTest, TriggerReportsEnterAndExitOncePerPass) {
    // Reaches from y = -0.5 to 0.5. The rock, with a radius of 0.25, is clear of it once its
    // centre is below -0.75, and the last check asks for less than -1.
    GameObject* gate = box("Gate", Vector3(0, 0, 0), Vector3(4, 1, 4));
    gate->getComponent<Collider>()->setIsTrigger(true);
    GameObject* rock = ball("Rock", Vector3(0, 3, 0), 0.25f, 1.0f);
    listen(gate);
    ContactLog* rockLog = listen(rock);
    steps(80);  // falls straight through: the trigger pushes nothing
    // Stays are left out of the journal, so exactly one enter and one exit per side remain.
    EXPECT_EQ(journal, (std::vector<std::string>{"Gate.TriggerEnter(Rock)", "Rock.TriggerEnter(Gate)",
                                                 "Gate.TriggerExit(Rock)", "Rock.TriggerExit(Gate)"}));
    EXPECT_GT(rockLog->triggerStays, 0);
    EXPECT_LT(rock->transform().position().y, -1.0f);
}

TEST_F(ContactTest, TriggerRidingOnABodyMeetsWhatItPasses) {
    // A bike's box sensor: a trigger child of a moving body sweeps over a static piece.
    GameObject* piece = box("Piece", Vector3(0, 0, 0), Vector3(0.5f, 0.5f, 0.5f));
    GameObject* cart = GameObject::create("Cart");
    cart->transform().setPosition(Vector3(-5, 0, 0));
    Rigidbody* rb = cart->addComponent<Rigidbody>();
    // Without gravity the cart keeps the height of the piece and passes straight through it.
    rb->setUseGravity(false);
    GameObject* sensor = GameObject::create("Sensor", &cart->transform());
    // The sensor has no body of its own and moves with the cart's, yet its own listener gets the
    // calls.
    sensor->addComponent<BoxCollider>()->setIsTrigger(true);
    listen(sensor);
    listen(piece);
    steps(1);
    rb->setVelocity(Vector3(5, 0, 0));
    steps(100);
    EXPECT_EQ(journal, (std::vector<std::string>{"Piece.TriggerEnter(Sensor)", "Sensor.TriggerEnter(Piece)",
                                                 "Piece.TriggerExit(Sensor)", "Sensor.TriggerExit(Piece)"}));
    // Compared with a very small tolerance, so even a slight push from the overlap would show.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-4f) << "a trigger pushes nothing";
    EXPECT_GT(cart->transform().position().x, 4.0f);
}

TEST_F(ContactTest, LayerSwitchTakesEffectOnTheNextStepAndWakesSleepers) {
    constexpr int kBikeLayer = 8, kRiderLayer = 9;
    // No mass, so the bike is a static slab with its top at y = 0, and the rider starts resting on
    // it.
    GameObject* bike = box("Bike", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    bike->setLayer(kBikeLayer);
    GameObject* rider = box("Rider", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    rider->setLayer(kRiderLayer);
    Rigidbody& riderBody = *rider->getComponent<Rigidbody>();
    steps(200);
    // The rest of the test depends on this: a body still awake would fall without having been
    // woken by the switch.
    ASSERT_TRUE(riderBody.isSleeping());
    const float resting = rider->transform().position().y;

    Physics::ignoreLayerCollision(kBikeLayer, kRiderLayer, true);
    // Asked with the layers the other way round, as the rule holds for the pair and not for an
    // order.
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(kRiderLayer, kBikeLayer));
    steps(1);
    EXPECT_FALSE(riderBody.isSleeping()) << "the switch wakes the pair";
    EXPECT_LT(rider->transform().position().y, resting) << "and it falls on the very next step";
    steps(10);
    EXPECT_LT(rider->transform().position().y, resting - 0.2f);

    Physics::ignoreLayerCollision(kBikeLayer, kRiderLayer, false);
    // By now the rider has sunk into the bike, so it is lifted clear before it can land again.
    rider->transform().setPosition(Vector3(0, 2, 0));
    steps(100);
    EXPECT_NEAR(rider->transform().position().y, resting, 0.05f) << "colliding again: it lands on the bike";
}

TEST_F(ContactTest, ObjectDeactivatedInsideItsCallbackGetsNothingMore) {
    GameObject* ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* egg = ball("Egg", Vector3(0, 1, 0), 0.5f, 1.0f);
    ContactLog* eggLog = listen(egg);
    // Only the egg switches itself off; the ground keeps listening and so can record the exit.
    eggLog->deactivateOnEnter = true;
    listen(ground);
    steps(60);
    EXPECT_EQ(journal, (std::vector<std::string>{"Ground.CollisionEnter(Egg)", "Egg.CollisionEnter(Ground)",
                                                 "Ground.CollisionExit(Egg)"}))
        << "the egg switched itself off: the ground hears the Exit, the egg hears nothing more";
    // The object went off inside its first enter, so not even one stay may follow.
    EXPECT_EQ(eggLog->stays, 0);
}

TEST_F(ContactTest, DisablingOrDestroyingATouchingColliderSendsExit) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to this plain function pointer.
        void (*remove)(GameObject&);
    };
    const Case cases[] = {
        {"collider disabled", [](GameObject& o) { o.getComponent<Collider>()->setEnabled(false); }},
        {"object destroyed", [](GameObject& o) { destroy(&o); }},
    };
    for (const Case& c : cases) {
        // Also drops whatever the clean-up of the previous case wrote.
        journal.clear();
        GameObject* ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
        GameObject* crate = box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
        // Tells at the end whether the crate still exists: it does after being disabled, and no
        // longer does after being destroyed.
        Ref<GameObject> left(crate);
        listen(ground);
        steps(10);
        // Only the ground listens, so a single enter is expected before the crate is taken away.
        ASSERT_EQ(journal.size(), 1u) << c.name;
        c.remove(*crate);
        steps(1);
        EXPECT_EQ(journal, (std::vector<std::string>{"Ground.CollisionEnter(Crate)", "Ground.CollisionExit(Crate)"}))
            << c.name;
        destroy(ground);
        if (left) destroy(left.get());
        // Lets the removal finish before the next case builds in the same place.
        steps(1);
    }
}

TEST_F(ContactTest, CompoundBodyReportsTheChildColliderThatTouched) {
    box("Ground", Vector3(0, -0.5f, 0), Vector3(10, 1, 10));
    GameObject* cart = GameObject::create("Cart");
    cart->transform().setPosition(Vector3(0, 1.0f, 0));
    // The root has a body but no collider; both shapes are on its children.
    cart->addComponent<Rigidbody>()->setMass(5);
    GameObject* wheel = GameObject::create("LowPart", &cart->transform());
    // With the cart at y = 1 the sphere's lowest point is 1 - 0.5 - 0.25 = 0.25, far below the
    // roof at 1.5, so it touches first.
    wheel->transform().setLocalPosition(Vector3(0, -0.5f, 0));
    wheel->addComponent<SphereCollider>()->setRadius(0.25f);
    GameObject* roof = GameObject::create("Roof", &cart->transform());
    roof->transform().setLocalPosition(Vector3(0, 0.5f, 0));
    roof->addComponent<BoxCollider>()->setSize(Vector3(0.5f, 0.1f, 0.5f));
    ContactLog* cartLog = listen(cart);
    steps(60);
    ASSERT_FALSE(cartLog->enter.contacts.empty());
    EXPECT_EQ(cartLog->enter.contacts[0].thisCollider, wheel->getComponent<Collider>())
        << "the body hears about its child's contact";
    // The child's collider counts as part of the root's body, which is how the root comes to hear
    // of the contact.
    EXPECT_EQ(cart->getComponent<Rigidbody>(), wheel->getComponent<Collider>()->attachedRigidbody());
}

// Writes every call as "receiver: Phase own-part/other", each run of Stays once.
class PartLog : public Component {
public:
    explicit PartLog(std::vector<std::string>* journal) : journal_(journal) {}
    void onCollisionEnter(const Collision& c) override { note("Enter", c); }
    void onCollisionStay(const Collision& c) override { note("Stay", c); }
    void onCollisionExit(const Collision& c) override {
        // An exit names the two colliders but carries no contact points.
        EXPECT_TRUE(c.contacts.empty());
        note("Exit", c);
    }
    void onTriggerEnter(Collider& other, Collider& self) override { note("TriggerEnter", self, other); }
    void onTriggerStay(Collider& other, Collider& self) override { note("TriggerStay", self, other); }
    void onTriggerExit(Collider& other, Collider& self) override { note("TriggerExit", self, other); }

private:
    void note(const std::string& phase, const Collision& c) {
        // Ends the call on failure, so the null pointer is not dereferenced below.
        ASSERT_NE(c.thisCollider, nullptr) << phase << " names no receiving collider";
        EXPECT_FALSE(c.wheelProbe);
        note(phase, *c.thisCollider, *c.collider);
    }
    // Keeps the journal short but exact. An enter is written, the first stay is written and its
    // pair remembered, and further stays of that pair are dropped. The exit removes the pair, so a
    // later touch would write its stay again.
    void note(const std::string& phase, Collider& self, Collider& other) {
        const std::string pair = self.gameObject()->name() + "/" + other.gameObject()->name();
        // Matches both Stay and TriggerStay. The two share one list, which is keyed by the names
        // of the objects.
        const bool stay = phase.ends_with("Stay");
        if (stay && std::find(staying_.begin(), staying_.end(), pair) != staying_.end()) return;
        if (stay) staying_.push_back(pair);
        if (!stay) std::erase(staying_, pair);
        journal_->push_back(gameObject()->name() + ": " + phase + " " + pair);
    }
    std::vector<std::string>* journal_;
    std::vector<std::string> staying_;
};

class PartContactTest : public PhysicsFixture {
protected:
    // A cart resting on 6 m of ground: its one Rigidbody on the root, two spheres 1 m apart as
    // child parts (frictionless when `ice`); tipping is frozen.
    void build(bool ice) {
        ground = box("Ground", Vector3(0, -0.5f, 0), Vector3(6, 1, 4));
        cart = GameObject::create("Cart");
        // The height equals the radius of the spheres, so they start just touching the ground's
        // top at y = 0.
        cart->transform().setPosition(Vector3(0, 0.25f, 0));
        body = cart->addComponent<Rigidbody>();
        body->setMass(10);
        // With rotation frozen the cart stays level when one part is already past the edge;
        // tipping would change which part lets go and when.
        body->setConstraints(FreezeRotation | FreezePositionZ);
        front = part("Front", 0.5f, ice);
        rear = part("Rear", -0.5f, ice);
        // Only the root and the front part listen, so the rear part's contacts show up in the
        // cart's lines alone.
        cart->addComponent<PartLog>(&journal);
        front->gameObject()->addComponent<PartLog>(&journal);
    }
    Collider* part(const char* name, float x, bool ice) {
        GameObject* o = GameObject::create(name, &cart->transform());
        o->transform().setLocalPosition(Vector3(x, 0, 0));
        auto* sphere = o->addComponent<SphereCollider>();
        sphere->setRadius(0.25f);
        if (ice) {
            PhysicMaterial m;
            m.dynamicFriction = m.staticFriction = 0;
            // The smaller of the two frictions is used, so the sphere's zero wins whatever the
            // ground has.
            m.frictionCombine = PhysicMaterialCombine::Minimum;
            sphere->setMaterial(m);
        }
        return sphere;
    }
    std::vector<std::string> journal;
    GameObject* ground = nullptr;
    GameObject* cart = nullptr;
    Rigidbody* body = nullptr;
    Collider* front = nullptr;
    Collider* rear = nullptr;
};

TEST_F(PartContactTest, EachPartOfABodyIsNamedAsItTouchesStaysAndLetsGo) {
    // For one contact the touching part hears before the root. Front comes before rear, and the
    // stays follow once both enters are out.
    const std::vector<std::string> landing = {
        "Front: Enter Front/Ground", "Cart: Enter Front/Ground", "Cart: Enter Rear/Ground",
        "Front: Stay Front/Ground",  "Cart: Stay Front/Ground",  "Cart: Stay Rear/Ground",
    };
    // Selects what is done to the cart after it has landed.
    enum How { SlideForward, SlideBack, Lift, DisableRear, DeactivateFront };
    struct Case {
        const char* name;
        How how;
        std::vector<std::string> after;  // the calls that follow the landing
    };
    // The slides are frictionless at 2 m/s along 6 m of ground: each part stays touching all the
    // way to the edge, with no Exit and Enter in between.
    const Case cases[] = {
        {"slides forward off the edge: the front part lets go first", SlideForward,
         {"Front: Exit Front/Ground", "Cart: Exit Front/Ground", "Cart: Exit Rear/Ground"}},
        {"slides back off the other edge: the rear part lets go first", SlideBack,
         {"Cart: Exit Rear/Ground", "Front: Exit Front/Ground", "Cart: Exit Front/Ground"}},
        {"thrown up: both parts let go on one step, each named", Lift,
         {"Front: Exit Front/Ground", "Cart: Exit Front/Ground", "Cart: Exit Rear/Ground"}},
        {"rear part disabled: its Exit comes at once, the front stays", DisableRear,
         {"Cart: Exit Rear/Ground", "-- switched off"}},
        {"front part's object switched off: the root hears it let go, the part hears nothing", DeactivateFront,
         {"Cart: Exit Front/Ground", "-- switched off"}},
    };
    for (const Case& c : cases) {
        // The previous case's objects were destroyed after its check and may have written more
        // lines.
        journal.clear();
        // Only the slides need ice; friction would slow the cart before it reached the edge.
        build(c.how == SlideForward || c.how == SlideBack);
        steps(10);
        ASSERT_EQ(journal, landing) << c.name;
        // The ground ends at x = 3 and x = -3. Sliding forward, the front part starts at 0.5 and
        // has 2.5 m to go, the rear 3.5 m; sliding back, the rear part is the nearer one.
        if (c.how == SlideForward || c.how == SlideBack) body->setVelocity(Vector3(c.how == SlideForward ? 2 : -2, 0, 0));
        if (c.how == Lift) body->setVelocity(Vector3(0, 10, 0));  // in the air for 100 steps
        if (c.how == DisableRear) rear->setEnabled(false);
        if (c.how == DeactivateFront) front->gameObject()->setActive(false);
        // Written right after the switching off and before any step. An exit that stands ahead of
        // this mark was therefore sent from inside the call itself.
        if (c.how == DisableRear || c.how == DeactivateFront) journal.push_back("-- switched off");
        // Fewer than the 100 steps the thrown cart is in the air, so no second landing gets into
        // the journal.
        steps(95);
        // The landing lines are still in the journal, so the expected list is the landing plus
        // what the case adds.
        std::vector<std::string> expected = landing;
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(journal, expected) << c.name;
        destroy(ground);
        destroy(cart);
        // Clears the old cart and ground out of the world before the same places are used again.
        steps(1);
    }
}

TEST_F(ContactTest, BodyHearsWhichOfItsTriggerPartsMetWhat) {
    GameObject* post = box("Post", Vector3(0, 0, 0), Vector3(0.2f, 0.2f, 0.2f));
    GameObject* cart = GameObject::create("Cart");
    cart->transform().setPosition(Vector3(-3, 0, 0));
    Rigidbody* rb = cart->addComponent<Rigidbody>();
    rb->setUseGravity(false);
    // The parts start at x = -2.5 and -3.5. They are 0.2 wide with 0.8 between them, and the post
    // is only 0.2 wide, so the nose has left it before the tail arrives.
    for (auto [name, x] : {std::pair{"Nose", 0.5f}, std::pair{"Tail", -0.5f}}) {
        GameObject* o = GameObject::create(name, &cart->transform());
        o->transform().setLocalPosition(Vector3(x, 0, 0));
        auto* sensor = o->addComponent<BoxCollider>();
        sensor->setSize(Vector3(0.2f, 0.2f, 0.2f));
        sensor->setIsTrigger(true);
    }
    std::vector<std::string> heard;
    // This log sits on the root and hears for both parts, so the part's name in each line is what
    // tells them apart.
    cart->addComponent<PartLog>(&heard);
    post->addComponent<PartLog>(&heard);
    steps(1);
    rb->setVelocity(Vector3(2, 0, 0));
    // The tail has 3.7 m to travel before it is clear of the post: 3.5 to its centre and 0.1 for
    // each half width.
    steps(150);
    // Each side names its own part first, so the post writes Post/Nose where the cart writes
    // Nose/Post.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "Post: TriggerEnter Post/Nose", "Cart: TriggerEnter Nose/Post",
                         "Post: TriggerStay Post/Nose",  "Cart: TriggerStay Nose/Post",
                         "Post: TriggerExit Post/Nose",  "Cart: TriggerExit Nose/Post",
                         "Post: TriggerEnter Post/Tail", "Cart: TriggerEnter Tail/Post",
                         "Post: TriggerStay Post/Tail",  "Cart: TriggerStay Tail/Post",
                         "Post: TriggerExit Post/Tail",  "Cart: TriggerExit Tail/Post",
                     }));
}

TEST(PhysicsSystemLifetime, EachHostRunStartsWithAFreshWorld) {
    Log::setEcho(false);
    for (int run = 0; run < 2; ++run) {
        // Built and destroyed inside the loop, so the second run gets an engine of its own within
        // the same process.
        EngineHost host{EngineHostOptions::bare()};
        GameObject* ground = GameObject::create("Ground");
        ground->addComponent<BoxCollider>()->setSize(Vector3(10, 1, 10));
        EXPECT_FALSE(Physics::getIgnoreLayerCollision(8, 9)) << "run " << run << " starts with everything colliding";
        // Left switched on purposely: if it outlived the host, the check above would fail in the
        // second run.
        Physics::ignoreLayerCollision(8, 9, true);
        GameObject* rock = GameObject::create("Rock");
        rock->transform().setPosition(Vector3(0, 2, 0));
        rock->addComponent<SphereCollider>()->setRadius(0.5f);
        rock->addComponent<Rigidbody>();
        for (int i = 0; i < 60; ++i) host.engine().tick(kStep);
        // The ground is centred at y = 0 and 1 high, so its top is at 0.5, and the radius of 0.5
        // puts the rock's centre at 1.0.
        EXPECT_NEAR(rock->transform().position().y, 1.0f, 0.05f) << "run " << run << ": the system steps this engine";
    }
}

} // namespace
} // namespace physics_test
