#pragma once
// The smallest menu scene the menu controller runs in: panels, backdrops and
// waters, a garage of `bikes` models with price labels, detail images and
// price groups, a level row of `levels` tiles (each with its "stars", "arow"
// and "phao" children), the coin and star labels, the message and reward
// popups and a click sound. Each test shapes `layout` and the stored settings
// before loadMenu(); the ad stand-in serves videos after a short countdown.
#include "tests/game/GameFixture.h"

#include "game/menu/MainMenu.h"
#include "game/services/AdsManager.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace menu_test {

struct MenuLayout {
    int bikes = 7;
    int levels = 6;
    /// Extra objects or components a test adds to the menu scene after the controller.
    std::function<void(MainMenu&)> extras;
};

class MenuFixture : public game_test::GameFixture {
protected:
    void SetUp() override;

    /// Loads the menu scene and returns after the controller's start ran.
    void loadMenu();
    MainMenu& menu() const { return *MainMenu::Instance; }
    /// The object of a MainMenu field by its name in the scene ("garragePanel").
    bool shown(const engine::Ref<engine::GameObject>& object) const { return object && object->activeSelf(); }
    /// The names of the panels and backdrops shown now, in the field order of MainMenu.
    std::vector<std::string> shownLayers() const;
    /// The tile of a level and its three markers and lock as "next", "done", "selected", "lock" (shown ones).
    std::string tileState(int level) const;
    /// How many star icons of a tile are shown.
    int starsShown(int level) const;
    /// The message popup's line when it is shown, else "".
    std::string message() const;
    /// Lets the ad stand-in finish its loads; then rewarded videos are ready.
    void startAds();
    /// Runs until the open video closes by itself (watched to the end), or closes it early.
    void finishVideo(bool watched);
    /// Build indices loaded since the menu came in.
    std::vector<int> loads;
    MenuLayout layout;

private:
    void buildMenu();
};

} // namespace menu_test
