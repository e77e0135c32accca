// Checkpoints: which pass records the respawn point, what shows and sounds,
// and what a respawn inside a checkpoint looks like.
#include "PlayFixture.h"

#include "game/play/Checkpoint.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

using engine::GameObject;
using engine::Vector3;

namespace play_test {
namespace {

// Calls the checkpoint's trigger handler directly, so no test has to ride a bike there and the
// physics step plays no part.
class CheckpointTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // The index in this list is the one pass() and markerActivated() take. It has to be filled
        // before startLevel, which builds the level from it. The third point sits at x = 0 on
        // purpose, for the test of that special value.
        levelsMade[1].checkpoints = {{30, 2, 0.5f}, {60, 4, 0.5f}, {0, 3, 0.5f}};
    }
    /// A collider with this tag entering checkpoint `index`.
    void pass(int index, const std::string& tag = "Player") {
        // A throwaway object carries the tag and collider the handler looks at, and is destroyed
        // again once the handler returns.
        GameObject* rider = GameObject::create("Rider");
        rider->setTag(tag);
        auto* body = rider->addComponent<engine::BoxCollider>();
        GameObject* point = checkpoints().at(static_cast<size_t>(index));
        point->getComponent<Checkpoint>()->onTriggerEnter(*body, *point->getComponent<engine::BoxCollider>());
        engine::destroy(rider);
    }
    // Pure opaque green is the activated look; any other colour counts as not activated.
    bool markerActivated(int index) const {
        const GameObject* point = checkpoints().at(static_cast<size_t>(index));
        const auto* marker = point->getComponentInChildren<engine::MeshRenderer>();
        return marker->sharedMaterial()->color == engine::Color{0, 1, 0, 1};
    }
};

TEST_F(CheckpointTest, TheLastCheckpointPassedIsTheRespawnPoint) {
    startLevel(1);
    struct Step {
        int checkpoint;
        Vector3 recorded;
        // A running total, not the number added by the step: no time passes between steps, so the
        // first two effects are still up at the third, which must leave the count at 2.
        int effects;   // checkpoint effects on screen after the pass
        const char* name;
    };
    const std::vector<Step> steps = {
        {0, {30, 2, 0.5f}, 1, "the first checkpoint"},
        {1, {60, 4, 0.5f}, 2, "the second"},
        {0, {30, 2, 0.5f}, 2, "back through the first: it wins again, with no new effect"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // Silenced before each pass, so a playing sound can only come from this one.
        gm().chechkpointsound->stop();
        pass(s.checkpoint);
        EXPECT_EQ(GameManager::lastPointPosition, s.recorded);
        EXPECT_TRUE(markerActivated(s.checkpoint));
        EXPECT_TRUE(gm().chechkpointsound->isPlaying());
        EXPECT_EQ(activeEffects("CheckpointFx(Clone)"), s.effects);
    }
    run(1.2f);
    EXPECT_EQ(activeEffects("CheckpointFx(Clone)"), 0) << "effects last a second";
}

// The tag comparison is exact, and "player" in lower case is refused like any other tag.
TEST_F(CheckpointTest, OtherTagsPassThroughWithoutEffect) {
    startLevel(1);
    for (const char* tag : {"Wheel", "Untagged", "player"}) {
        pass(0, tag);
        EXPECT_EQ(GameManager::lastPointPosition, Vector3::zero()) << tag;
        EXPECT_FALSE(markerActivated(0)) << tag;
        EXPECT_FALSE(gm().chechkpointsound->isPlaying()) << tag;
        EXPECT_EQ(activeEffects("CheckpointFx(Clone)"), 0) << tag;
    }
}

// checkpointReached() goes by x alone: {30, 2, 0.5} counts, while {0, 3, 0.5} is recorded in full
// and still reads as none.
TEST_F(CheckpointTest, ACheckpointAtXZeroCountsAsNoCheckpoint) {
    startLevel(1);
    EXPECT_FALSE(GameManager::checkpointReached());
    pass(0);
    EXPECT_TRUE(GameManager::checkpointReached());
    pass(2);
    EXPECT_EQ(GameManager::lastPointPosition, (Vector3{0, 3, 0.5f}));
    EXPECT_FALSE(GameManager::checkpointReached());
}

TEST_F(CheckpointTest, ARespawnInsideACheckpointRecordsItButShowsNoCheckpointEffect) {
    GameManager::isRespawn = true;
    // The z of 0 differs from the checkpoint's 0.5, so finding 0.5 afterwards shows that the pass
    // wrote the point anew.
    GameManager::lastPointPosition = {60, 4, 0};
    startLevel(1);
    ASSERT_EQ(activeEffects("ReviveFx(Clone)"), 1);
    pass(1);
    EXPECT_EQ(GameManager::lastPointPosition, (Vector3{60, 4, 0.5f}));
    EXPECT_TRUE(markerActivated(1));
    EXPECT_TRUE(gm().chechkpointsound->isPlaying());
    EXPECT_EQ(activeEffects("CheckpointFx(Clone)"), 0);
    // Long enough for the revive effect, which lasts a second, to end; while it is up it holds
    // back the checkpoint effect.
    run(1.2f);
    pass(0);
    EXPECT_EQ(activeEffects("CheckpointFx(Clone)"), 1) << "once the revive effect is gone, checkpoints show theirs";
}

TEST_F(CheckpointTest, CheckpointsStartUnactivatedOnEveryLoad) {
    startLevel(1);
    pass(0);
    // Makes the second start a respawn, which keeps the recorded point. The green marker belongs
    // to the previous load and must not come along.
    GameManager::isRespawn = true;
    startLevel(1);
    EXPECT_FALSE(markerActivated(0));
    EXPECT_EQ(GameManager::lastPointPosition, (Vector3{30, 2, 0.5f})) << "only the point carries over";
}

} // namespace
} // namespace play_test
