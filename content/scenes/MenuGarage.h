#pragma once
// The garage of the menu scene: its 3D backdrop (a floor by the water, the
// turntable with one model per bike file, the gift box, the garage camera)
// and its panel (browse, details, price, buy, try, ride, unlock all, back).
namespace engine {
class GameObject;
}
class MainMenu;

namespace content::menu {

/// Builds the garage backdrop and panel under `canvas` and sets the menu's garage fields.
void buildGarage(MainMenu& menu, engine::GameObject* canvas);

} // namespace content::menu
