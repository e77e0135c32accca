// Spinning obstacles and the jumping creature.
#include "tests/props/PropsFixture.h"

#include "game/props/MoasavrRun.h"
#include "game/props/torque.h"
#include "platform/physics/MeshCollider.h"

#include <cmath>
#include <memory>
#include <vector>

namespace props_test {
namespace {

/// The triangles of a box of `size` centred on the origin.
std::shared_ptr<CollisionMesh> boxMesh(const Vector3& size) {
    auto mesh = std::make_shared<CollisionMesh>();
    const Vector3 h = size * 0.5f;
    // The bits of i pick the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5, binary 101,
    // is (+x, -y, +z). The index list relies on this numbering.
    for (int i = 0; i < 8; ++i) mesh->vertices.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Two triangles per face, in the order -z, +z, -y, +y, -x, +x, all wound the same way round.
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

class ObstacleTest : public PropsFixture {
protected:
    /// A weightless 1 m drum of 100 kg with a torque component, hanging where it is put.
    torque* drum(const Vector3& at, float speed, bool isRight, bool isBack, uint32_t constraints = FreezeNone) {
        GameObject* o = box("Drum", at, Vector3(1, 1, 1), "Untagged", 100);
        auto* body = o->getComponent<Rigidbody>();
        body->setUseGravity(false);
        // With neither drag nor gravity, the spin rate is simply speed times time, which lets the
        // tests expect plain numbers.
        body->setAngularDrag(0);
        body->setConstraints(constraints);
        auto* t = o->addComponent<torque>();
        t->speed = speed;
        t->isRight = isRight;
        t->isBack = isBack;
        return t;
    }
};

struct SpinCase {
    bool isRight, isBack;
    uint32_t sceneConstraints;
    uint32_t constraints;  // after start
    Vector3 spinSense;     // world axis and sense it turns about
    const char* name;
};

TEST_F(ObstacleTest, TheSpinFollowsTheAxisFlagsAndOnlyTheSpinAxisStaysFree) {
    // A constraint set before the component starts, so that the isBack cases can show it left
    // untouched while the others show it replaced.
    const uint32_t scene = FreezePositionY;
    const std::vector<SpinCase> cases = {
        {false, false, scene, torque::kForwardConstraints, {0, 0, -1}, "about forward, backwards"},
        {true, false, scene, torque::kRightConstraints, {-1, 0, 0}, "about right, backwards"},
        {false, true, scene, scene, {0, 0, 1}, "isBack: about forward, constraints as the scene set them"},
        {true, true, scene, scene, {0, 0, 1}, "isBack overrides isRight"},
    };
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        torque* t = drum(Vector3(0, 5, 0), 2, c.isRight, c.isBack, c.sceneConstraints);
        steps(25); // 0.5 s at 2 rad/s^2: about 1 rad/s
        Rigidbody* body = t->rigid.get();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->constraints(), c.constraints);
        const Vector3 w = body->angularVelocity();
        // The dot product is the signed rate about the expected axis, so a spin the wrong way
        // would give about -1 and fail. Taking that part away in the next check leaves the rate
        // about other axes.
        EXPECT_NEAR(Vector3::dot(w, c.spinSense), 1.0f, 0.05f);
        EXPECT_NEAR((w - c.spinSense * Vector3::dot(w, c.spinSense)).magnitude(), 0, 0.01f) << "no other axis";
        clearScene();
    }
}

TEST_F(ObstacleTest, ARigidObjectStopsItForGoodAndComesLoose) {
    torque* t = drum(Vector3(0, 5, 0), 2, false, false);
    steps(25);
    // A "rigid" plank touching the drum's side; a second one further down touched later.
    GameObject* plank = GameObject::create("Plank");
    // The plank's near face lies at 0.9 - 0.4 = 0.5, where the side of an unturned drum is. The
    // drum has already turned by about a quarter of a radian, so its side reaches a little past
    // that and the two meet.
    plank->transform().setPosition(Vector3(0.9f, 5, 0));
    plank->setTag("rigid");
    auto* mesh = plank->addComponent<MeshCollider>();
    mesh->setMesh(boxMesh(Vector3(0.8f, 0.4f, 1)));
    steps(2);
    EXPECT_EQ(t->speed, 0);
    EXPECT_EQ(plank->tag(), "Hurdle");
    EXPECT_TRUE(mesh->convex());
    ASSERT_NE(plank->getComponent<Rigidbody>(), nullptr);
    // A drum still driven at 2 rad/s^2 would gain about 2 rad/s in this second, so a stop that did
    // not last would show.
    steps(50);
    EXPECT_NEAR(t->rigid->angularVelocity().magnitude(), 0, 1e-3f) << "stopped for good";
}

struct KickCase {
    float speed;
    bool kicked;
    const char* name;
};

TEST_F(ObstacleTest, APunchKicksOnlyASpinningObstacle) {
    const std::vector<KickCase> cases = {
        {2, true, "spinning"},
        {0, false, "stopped"},
    };
    for (const KickCase& c : cases) {
        SCOPED_TRACE(c.name);
        // isBack leaves every axis free, so the kick about world up shows.
        torque* t = drum(Vector3(0, 5, 0), c.speed, false, true);
        steps(5);
        // The pad's top is at 4.1 + 0.4 = 4.5, level with the drum's underside at 5 - 0.5. It is
        // added only after five steps, so the spinning drum is already turning when it is punched.
        box("Pad", Vector3(0, 5 - 0.9f, 0), Vector3(1, 0.8f, 1), "punch");
        steps(2);
        const Vector3 w = t->rigid->angularVelocity();
        // The checks that follow read only y; this one also catches an infinite or undefined rate
        // on x and z.
        EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y) && std::isfinite(w.z));
        if (c.kicked) {
            EXPECT_LT(w.y, -1.0f) << "kicked about world down";
        } else {
            EXPECT_NEAR(w.y, 0, 1e-3f);
        }
        clearScene();
    }
}

TEST_F(ObstacleTest, TheKickStaysFiniteAndWithinOneStepOfTopSpeed) {
    torque* t = drum(Vector3(0, 5, 0), 0, false, true);
    // One step lets the component start, since its rigid is read on the next line.
    steps(1);
    // The acceleration that reaches top speed within a single step: a top speed of 7 rad/s and a
    // step of 0.02 s would give 350 rad/s^2.
    const float limit = t->rigid->maxAngularVelocity() / kStep;
    // The kick opposes the sign of speed. A tiny speed gets the unclamped value, 1e-20 * 1e14 =
    // 1e-6, while 3 already hits the limit. 1e30 would overflow a float when scaled and must still
    // end at the limit. NaN and infinity give no kick at all.
    const std::vector<std::pair<float, float>> speeds = {{1e-20f, -1e-20f * 1e14f}, {3, -limit}, {1e30f, -limit},
                                                         {-1e30f, limit}, {NAN, 0}, {INFINITY, 0}};
    for (const auto& [speed, expected] : speeds) {
        t->speed = speed;
        EXPECT_FLOAT_EQ(t->punchKick().y, expected) << "speed " << speed;
    }
}

TEST_F(ObstacleTest, TheCreatureJumpsAtFiveSecondsThenEveryTen) {
    GameObject* creature = GameObject::create("Creature");
    Animator* anim = animator(*creature);
    anim->setEnabled(true);
    creature->addComponent<MoasavrRun>()->anim1 = anim;
    // Samples sit 0.1 s either side of most edges: a jump runs from 5 to 6 s, the next from 15 to
    // 16 s. Times are absolute, so the loop runs only the difference from the previous entry.
    const std::vector<std::pair<float, bool>> timeline = {{4.9f, false}, {5.1f, true},  {5.9f, true},
                                                          {6.1f, false}, {14.9f, false}, {15.1f, true},
                                                          {16.1f, false}, {25.1f, true}};
    float now = 0;
    for (const auto& [at, jumping] : timeline) {
        runFor(at - now);
        now = at;
        EXPECT_EQ(anim->getBool("isJump"), jumping) << "at " << at << " s";
    }
    // Paused, the rhythm stands still.
    Time::setTimeScale(0);
    // The pause falls at 25.1 s, inside a jump, and lasts 12 s of ticks. Had they counted, the
    // jump would be long over; as they do not, 0.8 s more leads to 25.9 s, just before its end.
    for (int i = 0; i < 600; ++i) engine.tick(kStep);
    Time::setTimeScale(1);
    runFor(0.8f);
    EXPECT_TRUE(anim->getBool("isJump")) << "a paused jump lasts its second of game time";
}

} // namespace
} // namespace props_test
