#pragma once
// The level row of the menu scene: one tile per level file Level1..LevelN
// that exists (a file that does not read gives a tile marked unavailable),
// laid out in one or two rows so the row's camera shows every tile within its
// travel on a 16:9 and a 20:9 screen; its backdrop, its camera and its panel
// (start, the arrow buttons that step along the row, unlock all levels, back).

namespace engine {
class GameObject;
}
class MainMenu;

namespace content::menu {

/// Where the tiles of `count` levels stand and how far the row's camera must travel to show them all.
struct RowLayout {
    int columns = 1;
    int rows = 1;
    float cameraTravel = 0.8f; // metres either side of the row's middle

    static RowLayout of(int count);
    /// The centre of tile `index` (0-based), metres, in the row's frame.
    float tileX(int index) const;
    float tileY(int index) const;
};

/// Builds the level backdrop (hidden) and the level selection panel under `canvas`.
void buildLevelRow(MainMenu& menu, engine::GameObject* canvas);

} // namespace content::menu
