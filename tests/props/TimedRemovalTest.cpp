// The explosive crate and the two timers, on frame time.
#include "tests/props/PropsFixture.h"

#include "game/props/Destroyer.h"
#include "game/props/DisableGameObj.h"
#include "game/props/TNTScripts.h"
#include "platform/core/Ref.h"

#include <vector>

namespace props_test {
namespace {

class TimedRemovalTest : public PropsFixture {
protected:
    /// How many root objects carry this name.
    int countNamed(const std::string& name) {
        int n = 0;
        Scene& scene = engine.activeScene();
        for (size_t i = 0; i < scene.rootCount(); ++i) n += scene.root(i)->name() == name;
        return n;
    }
};

TEST_F(TimedRemovalTest, TheCrateGoesOneAndAHalfSecondsAfterTheTouchLeavingOneBlast) {
    // The template stays outside the scene, so countNamed never sees it. The unique_ptr below owns
    // it until the test ends, while the crate's script holds a plain pointer to it.
    GameObject* blast = GameObject::createDetached("Blast").release();
    std::unique_ptr<GameObject> blastTemplate(blast);
    GameObject* crate = GameObject::create("Crate");
    crate->transform().setPosition(Vector3(3, 1, 0));
    auto* tnt = crate->addComponent<TNTScripts>();
    tnt->blast = blast;
    Ref<GameObject> alive = crate;
    runFor(5);
    EXPECT_TRUE(alive) << "an armed crate stays";
    tnt->isDestroy = true;
    // 72 steps reach 1.44 s and five more reach 1.54 s, on either side of the 1.5 s limit.
    runFor(1.44f);
    EXPECT_TRUE(alive);
    EXPECT_EQ(countNamed("Blast(Clone)"), 0);
    runFor(0.1f);
    EXPECT_FALSE(alive) << "gone 1.5 s after the touch";
    EXPECT_EQ(countNamed("Blast(Clone)"), 1) << "one blast, though the crate stayed set off for 90 frames";
    // The last root is taken to be the newest object, the blast. It must stand where the crate
    // stood.
    GameObject* made = engine.activeScene().root(engine.activeScene().rootCount() - 1);
    EXPECT_EQ(made->transform().position(), Vector3(3, 1, 0));
}

// One way for the object to go, or to stay. A negative callAt means no direct call.
struct DestroyerCase {
    bool isDestructable;
    float after;         // seconds
    float callAt;        // seconds at which Destruct is called directly, or < 0
    float goneBy;        // seconds, or < 0 for never (within the 10 s watched)
    const char* name;
};

TEST_F(TimedRemovalTest, DestroyerRemovesItsObjectOnTimeOrWhenAsked) {
    const std::vector<DestroyerCase> cases = {
        {true, 2, -1, 2, "after DestroyAfter"},
        {false, 2, -1, -1, "never unless asked"},
        {false, 2, 3, 3, "asked directly"},
        {true, 0, -1, 0, "at once"},
    };
    for (const DestroyerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* o = GameObject::create("Temporary");
        auto* d = o->addComponent<Destroyer>();
        d->isDestructable = c.isDestructable;
        d->DestroyAfter = c.after;
        Ref<GameObject> alive = o;
        float gone = -1;
        // 500 steps are the 10 s watched; the loop ends early once the object has gone.
        for (int i = 1; i <= 500 && gone < 0; ++i) {
            // Comparing within half a step picks a single frame despite float rounding: callAt 3
            // matches i = 150. Testing alive keeps Destruct from being called on a destroyed
            // component.
            if (c.callAt >= 0 && std::abs(i * kStep - c.callAt) < kStep / 2 && alive) d->Destruct();
            steps(1);
            if (!alive) gone = i * kStep;
        }
        if (c.goneBy < 0) {
            EXPECT_LT(gone, 0);
        } else {
            // The margin is 0.05 s, so the case that goes at once passes when it is gone after the
            // first step, at 0.02 s.
            EXPECT_NEAR(gone, c.goneBy, 2.5f * kStep) << "within the frames around it";
        }
        // The object that is never removed would otherwise stay on into the next case.
        clearScene();
    }
}

TEST_F(TimedRemovalTest, DisableGameObjHidesAfterItsDelayCountedFromEachShowing) {
    GameObject* o = GameObject::create("Notice");
    o->addComponent<DisableGameObj>(); // oldTime 1 s
    runFor(0.9f);
    EXPECT_TRUE(o->activeSelf());
    runFor(0.2f);
    EXPECT_FALSE(o->activeSelf()) << "hidden after 1 s";
    o->setActive(true);
    // This showing is cut off halfway. If the delay carried on from it, 0.5 + 0.9 s would exceed 1
    // s and the notice would already be hidden at the next check.
    runFor(0.5f);
    o->setActive(false);
    runFor(0.2f);
    o->setActive(true);
    runFor(0.9f);
    EXPECT_TRUE(o->activeSelf()) << "shown again: the delay starts over";
    runFor(0.2f);
    EXPECT_FALSE(o->activeSelf());
}

} // namespace
} // namespace props_test
