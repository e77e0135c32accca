#pragma once
// The game's build list by name: every scene load in the game, its content and
// its tests names the scene from here. content/scenes/SceneList registers the
// builders in this order; the engine itself knows scenes only by number.
struct SceneIndex {
    static constexpr int Splash = 0;
    static constexpr int Menu = 1;
    static constexpr int Gameplay = 2;
};
