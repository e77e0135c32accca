// The crash ragdoll of the real scene 2: a body for each limb, tied by joints,
// thrown at the bike's speed in the skin of the bike being ridden; through the
// tumble every limb stays on its joint, and the rider comes to rest on the track.
#include "SceneFixture.h"

#include "content/bikes/BikeLibrary.h"
#include "game/bike/BikeController.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <string>
#include <vector>

namespace content_test {
namespace {

using engine::GameObject;
using engine::Vector3;

constexpr int kLimbBodies = 11; // hips, back, head, both upper arms, forearms, thighs and shins
constexpr float kRestSpeed = 0.1f;         // m/s
constexpr float kRestSpin = 0.3f;          // rad/s
constexpr float kJointGap = 0.2f;          // metres a limb may be pulled off its joint for a moment by a hard
                                           // landing; a joint that lets go leaves it metres away
constexpr float kRestingGap = 0.02f;       // metres off its joint once the rider lies still
constexpr float kSettleSeconds = 12;       // game seconds the rider may tumble before lying still

// Where a joint sits on the limb above, held in that limb's frame from the moment of the crash.
struct Attachment {
    const engine::Joint* joint;
    GameObject* limb;
    GameObject* above;
    Vector3 onAbove; // metres, in the limb above's local space
};

class RagdollTest : public SceneFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        MainMenu::CurrentLevel = 1;
        MainMenu::CurrentBike = GetParam();
        load(SceneIndex::Gameplay);
        run(0.1f);
        manager = GameManager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(bike(), nullptr);
    }
    void TearDown() override { BikeController::crashed = false; }

    // Rides flat out for a while, then crashes; the ragdoll it throws.
    GameObject* crashAtSpeed() {
        manager->isThrottledefine(true);
        run(2);
        bikeVelocity = bike()->m_body->velocity();
        BikeController::crashed = true;
        if (!manager->endRide(GameManager::RideEnding::Crash)) return nullptr;
        engine.tick(kFrame);
        return GameObject::find("Ragdoll(Clone)");
    }

    static std::vector<Attachment> attachments(const GameObject& ragdoll) {
        std::vector<Attachment> out;
        for (const engine::Joint* j : ragdoll.getComponentsInChildren<engine::Joint>()) {
            GameObject* limb = j->gameObject();
            GameObject* above = j->connectedBody() ? j->connectedBody()->gameObject() : nullptr;
            if (!above) continue;
            out.push_back({j, limb, above, above->transform().inverseTransformPoint(limb->transform().position())});
        }
        return out;
    }

    static float widestGap(const std::vector<Attachment>& ties, std::string& where) {
        float widest = 0;
        for (const Attachment& a : ties) {
            const float gap = Vector3::distance(a.above->transform().transformPoint(a.onAbove), a.limb->transform().position());
            if (gap > widest) {
                widest = gap;
                where = a.limb->path();
            }
        }
        return widest;
    }

    static bool atRest(const std::vector<engine::Rigidbody*>& bodies) {
        return std::all_of(bodies.begin(), bodies.end(), [](const engine::Rigidbody* b) {
            return b->velocity().magnitude() < kRestSpeed && b->angularVelocity().magnitude() < kRestSpin;
        });
    }

    GameManager* manager = nullptr;
    Vector3 bikeVelocity;
};

TEST_P(RagdollTest, EveryLimbIsABodyOnAJointThrownAtTheBikesSpeedInItsSkin) {
    GameObject* ragdoll = crashAtSpeed();
    ASSERT_NE(ragdoll, nullptr) << "a crash throws the ragdoll";
    const std::vector<engine::Rigidbody*> bodies = ragdoll->getComponentsInChildren<engine::Rigidbody>();
    EXPECT_EQ(static_cast<int>(bodies.size()), kLimbBodies);
    const std::vector<Attachment> ties = attachments(*ragdoll);
    EXPECT_EQ(static_cast<int>(ties.size()), kLimbBodies - 1) << "every limb but the hips hangs on the one above";
    for (const Attachment& a : ties) {
        EXPECT_TRUE(a.limb->transform().isChildOf(a.above->transform())) << a.limb->path() << " is tied to a limb above it";
    }
    ASSERT_GT(bikeVelocity.magnitude(), 5.0f) << "the crash happens at speed";
    for (const engine::Rigidbody* b : bodies) {
        EXPECT_GT(Vector3::dot(b->velocity(), bikeVelocity.normalized()), bikeVelocity.magnitude() * 0.7f)
            << b->gameObject()->path() << " flies on with the bike";
    }
    const engine::Color suit = content::BikeLibrary::shipped(GetParam())->rider.suit;
    for (const char* limb : {"Hips/Spine/Look", "Hips/ThighL/Look", "Hips/Spine/UpperArmR/Look"}) {
        const GameObject* look = ragdoll->findChild(limb);
        ASSERT_NE(look, nullptr) << limb;
        const engine::Color worn = look->getComponent<engine::MeshRenderer>()->sharedMaterial()->color;
        EXPECT_NEAR(worn.r, suit.r, 1e-3f) << limb;
        EXPECT_NEAR(worn.g, suit.g, 1e-3f) << limb;
        EXPECT_NEAR(worn.b, suit.b, 1e-3f) << limb;
    }
}

TEST_P(RagdollTest, TheLimbsStayOnTheirJointsAndTheRiderComesToRest) {
    GameObject* ragdoll = crashAtSpeed();
    ASSERT_NE(ragdoll, nullptr);
    const std::vector<engine::Rigidbody*> bodies = ragdoll->getComponentsInChildren<engine::Rigidbody>();
    const std::vector<Attachment> ties = attachments(*ragdoll);
    ASSERT_FALSE(ties.empty());
    const Vector3 thrownFrom = ragdoll->findChild("Hips")->transform().position();
    float widest = 0;
    std::string where;
    float still = 0; // seconds every limb has been at rest
    float t = 0;
    for (; t < kSettleSeconds && still < 0.5f; t += kFrame) {
        engine.tick(kFrame);
        std::string at;
        const float gap = widestGap(ties, at);
        if (gap > widest) {
            widest = gap;
            where = at + " at " + std::to_string(t) + " s";
        }
        still = atRest(bodies) ? still + kFrame : 0;
    }
    EXPECT_LT(widest, kJointGap) << "the widest a limb came off its joint: " << widest << " m, " << where;
    EXPECT_GE(still, 0.5f) << "the ragdoll still moves after " << kSettleSeconds << " s";
    std::string loosest;
    EXPECT_LT(widestGap(ties, loosest), kRestingGap) << "at rest, " << loosest << " lies off its joint";
    const Vector3 restsAt = ragdoll->findChild("Hips")->transform().position();
    EXPECT_GT(restsAt.x - thrownFrom.x, 1.0f) << "it slid on along the track before stopping";
    EXPECT_GT(restsAt.y, thrownFrom.y - 3.0f) << "on the track, not fallen through it";
    for (const engine::Rigidbody* b : bodies) {
        EXPECT_LT(Vector3::distance(b->transform().position(), restsAt), 1.5f) << b->gameObject()->path() << " is still with the rider";
    }
}

// The first bike and the best: the smallest and the fastest rider.
INSTANTIATE_TEST_SUITE_P(Bikes, RagdollTest, ::testing::Values(0, 6),
                         [](const ::testing::TestParamInfo<int>& info) { return "Bike" + std::to_string(info.param); });

} // namespace
} // namespace content_test
