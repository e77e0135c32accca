#pragma once
// The level row's buttons for the player's kept ride of the selected level:
// "Watch best ride" loads the level to play it in the replay viewer
// (KeptRideWatch), "Export best ride" copies it to the data folder's exports/
// and says where. Both show only while the level has a kept ride: the fastest
// over the bikes, which is what the label promises (the best ride of the level,
// whatever bike stands in the garage now).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <filesystem>
#include <optional>

class MainMenu;

class KeptRideButtons : public engine::Component {
public:
    engine::Ref<engine::GameObject> watchButton;  // hidden where there is nothing to watch
    engine::Ref<engine::GameObject> exportButton; // ...or to export
    engine::Ref<MainMenu> menu;

    /// A kept ride: its file, bike and time.
    struct Kept {
        std::filesystem::path file;
        int bike = 0;
        float seconds = 0;
    };
    /// The fastest kept ride of `level` among bikes 0..bikes-1 in `dataDir`, if there is one.
    static std::optional<Kept> fastest(const std::filesystem::path& dataDir, int level, int bikes);

    void onEnable() override;
    void update() override;
    /// Loads the selected level to play its best ride.
    void Watch();
    /// Copies the selected level's best ride to exports/ and says where (or why not).
    void Export();

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

private:
    void look();

    std::optional<Kept> kept_;
    int lookedAt_ = -1; // the level last looked at
};
