#pragma once
// The menu scene built from content in a headless host, over a player's folder of its own with
// bike 1 owned and 1234 coins; the garage shows first. Shared by the menu's scene and key tests.
#include "tests/content/SceneFixture.h"

#include "game/menu/MainMenu.h"
#include "game/state/StoredKeys.h"
#include "platform/core/GameObject.h"
#include "platform/device/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Ui.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace content_test {

class MenuSceneFixture : public SceneFixture {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("flipline-menu-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        engine::Prefs::open(folder / "data");
        engine::Prefs::setInt(StoredKeys::BikeOwned(0), 1);
        engine::Prefs::setInt(StoredKeys::Coins, 1234);
    }
    void TearDown() override {
        engine::Clock::clearOverride();
        engine::Prefs::close();
        std::filesystem::remove_all(folder);
    }

    MainMenu& menu() const { return *MainMenu::Instance; }
    /// Loads the menu and lets its first frames run.
    void open() {
        load(SceneIndex::Menu);
        run(0.1f);
        ASSERT_TRUE(MainMenu::Instance) << "the menu scene has its controller";
    }
    /// A tap on the widget at `path`, as a finger's, then a tenth of a second.
    void tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::Ui::tap(path, error)) << error;
        run(0.1f);
    }
    /// Whether an active object lies at `path`.
    static bool shown(const std::string& path) { return engine::GameObject::find(path) != nullptr; }

    std::filesystem::path folder;
};

} // namespace content_test
