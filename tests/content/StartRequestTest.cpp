// A start request sets up the shared state a game starts from. Several games can start one after
// another in one process (a run of replays, the ride bot's tries): what one start asked for must
// not carry over into the next, above all the prop gallery standing in for level 1.
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/menu/MainMenu.h"
#include "game/state/SceneIndex.h"

#include <gtest/gtest.h>

namespace content_test {
namespace {

using content::LevelLibrary;

TEST(StartRequestTest, AStartAfterAGalleryRideRidesTheLevelItself) {
    content::StartRequest gallery;
    gallery.level = 1;
    gallery.scene = SceneIndex::Gameplay;
    gallery.gallery = true;
    content::applyStartRequest(gallery);
    ASSERT_EQ(LevelLibrary::fileOf(LevelLibrary::shippedFolder(), 1).filename(), "Gallery.json");
    ASSERT_NE(LevelLibrary::shipped(1), nullptr) << "the gallery reads"; // and is kept as level 1's file

    content::StartRequest level = gallery;
    level.gallery = false;
    content::applyStartRequest(level);
    EXPECT_EQ(LevelLibrary::galleryLevel(), 0);
    EXPECT_EQ(LevelLibrary::fileOf(LevelLibrary::shippedFolder(), 1).filename(), "Level1.json");
    ASSERT_NE(LevelLibrary::shipped(1), nullptr);
    EXPECT_EQ(LevelLibrary::shipped(1)->title, "First Hills") << "level 1 read again, not the gallery kept from before";
    MainMenu::CurrentLevel = 0;
}

} // namespace
} // namespace content_test
