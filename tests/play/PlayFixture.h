#pragma once
// The smallest gameplay scene the level play controller runs in: a GameManager
// wired to panels, texts, sounds, waters, a camera and a bike container, and
// level templates "Level/LevelN" made of a start point, a finish tagged
// "Complete" and checkpoints. Each test shapes the scene through `scene` and
// `levelsMade` before it loads the gameplay scene.
#include "tests/game/GameFixture.h"

#include "game/play/CameraSwitcher.h"
#include "game/play/GameManager.h"
#include "game/play/SpeedDisplay.h"
#include "game/state/SceneIndex.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/RenderFrame.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace play_test {

/// What one level template holds.
struct LevelLayout {
    bool startPoint = true;
    bool finish = true;
    engine::Vector3 start{0, 1, 0.5f};          // metres
    engine::Vector3 startEuler{0, 90, 0};       // degrees
    engine::Vector3 finishAt{120, 1, 0.5f};     // metres
    std::vector<engine::Vector3> checkpoints;   // metres
};

/// What the gameplay scene holds.
struct SceneLayout {
    std::vector<float> threeStarTimes{20, 60, 100, 40, 30, 50}; // seconds, levels 1..6
    int bikes = 2;
    int musicClips = 3;
    bool skyForEveryThirdLevel = true;
};

/// A camera switcher that remembers what it was told.
class RecordingSwitcher : public CameraSwitcher {
public:
    void cameraTarget(engine::GameObject* bike) override { target = bike; }
    engine::Ref<engine::GameObject> target;
};

/// A speed display that remembers the bike it was linked to.
class RecordingSpeedDisplay : public SpeedDisplay {
public:
    void linkToBike(BikeController* bike) override { linked = bike; }
    BikeController* linked = nullptr;
};

class PlayFixture : public game_test::GameFixture {
protected:
    void SetUp() override;

    /// Registers the level templates and loads the gameplay scene with this level and bike;
    /// returns after the controller's level start ran.
    void startLevel(int level, int bike = 0);
    /// Runs frames for about that many seconds of unscaled time.
    void run(float seconds);

    GameManager& gm() const { return *GameManager::instance; }
    engine::GameObject* bike(int index) const;
    /// Active objects named `name` under the effect anchor's parent.
    int activeEffects(const std::string& name) const;
    /// The level's checkpoint objects in template order.
    std::vector<engine::GameObject*> checkpoints() const;
    /// Presses the button as the scene's button would.
    void press(const std::string& button) { gm().Buttonsargs(button); }

    SceneLayout scene;
    std::map<int, LevelLayout> levelsMade{{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
    std::vector<int> loads;              // build indices loaded since the gameplay scene came in
    std::vector<engine::AudioClipPtr> clips;
    engine::SkySettings everyThirdSky;

private:
    void buildGameplay();
    void registerLevels();
};

} // namespace play_test
