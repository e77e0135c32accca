#pragma once
// The smallest gameplay scene a ride can end in: a GameManager wired to the
// HUD, the result panel (with its star display, count object, end marker and
// texts), the fail panel with its plain view and revive offer, the doubling
// confirmation, the rate-us prompt, the try-bike offer and a bike; and level
// templates "Level/LevelN" of a start point and a finish. The ad stand-in
// serves every ad at once and closes one only when the test says so.
#include "tests/game/GameFixture.h"

#include "game/play/GameManager.h"
#include "platform/math/Vector3.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class StateBehaviour;
} // namespace engine
class ResultPanel;
class FailPanelControler;

namespace ending_test {

class EndingFixture : public game_test::GameFixture {
protected:
    void SetUp() override;

    /// Loads the gameplay scene with this level and bike; returns once the level has started.
    void startLevel(int level, int bike = 0);
    /// Runs frames for about that many seconds of game frames.
    void run(float seconds);
    /// Lets the ad stand-in deliver what it has queued (a frame or two).
    void settleAds() { frames(2); }

    GameManager& gm() const { return *GameManager::instance; }
    ResultPanel& result() const;
    FailPanelControler& offer() const;
    engine::GameObject* failView() const;
    engine::GameObject* offerObject() const;
    engine::GameObject* countObject() const;
    engine::GameObject* endMarker() const;
    /// The shown text of one of the GameManager's texts.
    static std::string shown(const GameManager::TextRef& text);
    static bool active(const GameManager::ObjectRef& object);
    /// Analytics event names logged since the run began, in order.
    std::vector<std::string> events() const;
    int eventCount(const std::string& name) const;
    /// States the count object's animator entered, each with how often ("One", "Two", "Three" for "_1".."_3").
    const std::map<std::string, int>& countStates() const;

    std::vector<float> threeStarTimes{20, 60, 100, 40, 30, 50}; // seconds, levels 1..6
    std::vector<int> loads; // build indices loaded since the level started

private:
    void buildGameplay();
    std::shared_ptr<engine::StateBehaviour> countRecorder_;
};

} // namespace ending_test
