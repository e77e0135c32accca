#pragma once
// What the menu scene's builders share: plain 3D shapes for the backdrops,
// the dimmed box every overlay panel uses, buttons that send a name to the
// menu's dispatcher, and one-colour sprites for images whose look follows a state.
#include "content/scenes/UiParts.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <memory>
#include <string>

namespace engine {
class FocusPanel;
class GameObject;
class Mesh;
class Sprite;
} // namespace engine
class MainMenu;

namespace content::menu {

enum class Shape { Box, Cylinder, Sphere, Ring };

/// Forgets the shapes and sprites of an earlier build (call first in the scene builder).
void beginBuild();

/// A drawn shape (unit size, scaled by `scale`, metres) with a plain colour.
engine::GameObject* solid(const std::string& name, engine::GameObject* parent, Shape shape, const engine::Color& colour,
                          const engine::Vector3& position, const engine::Vector3& scale);

/// Keeps a big backdrop (a floor, a wall, the ground) out of the shadow pass: nothing stands
/// under it to be shadowed, and on a software rasteriser its depth costs a frame's milliseconds.
engine::GameObject* castsNoShadow(engine::GameObject* o);

/// A panel over the whole screen, dimming what is behind (and keeping touches off it), with a box
/// of `size` in the middle; returns the panel, `box` gets the box. Built shown.
engine::GameObject* modal(const std::string& name, engine::GameObject* parent, engine::Vector2 size, engine::GameObject** box);
/// A heading across the top of a box.
engine::Text* heading(engine::GameObject* box, const std::string& text, float fromTop = 26);
/// A button that calls MainMenu::buttonsargs(name) when clicked.
engine::Button* dispatch(const std::string& object, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 offset,
                         engine::Vector2 size, const std::string& text, MainMenu* menu, const char* buttonName, int textSize = 30);
/// A button that hides `panel` when clicked.
engine::Button* closer(const std::string& object, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 offset,
                       engine::Vector2 size, const std::string& text, engine::GameObject* panel);
/// Makes `panel` one whose buttons keys and controllers reach: `first` takes the focus as it opens,
/// the back key presses `back` (leave it empty where MainMenu answers the key), and the buttons of
/// `shared` (the top bar) join while it is on top.
engine::FocusPanel* focus(engine::GameObject* panel, engine::Button* first, engine::Button* back = nullptr,
                          engine::GameObject* shared = nullptr);
/// A sprite of one colour (shared by name), for images whose sprite says their state.
std::shared_ptr<engine::Sprite> colourSprite(const std::string& name, const engine::Color& colour);

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr float kEdge = 24;            // canvas units from the screen's edges
inline constexpr float kTopBarHeight = 60;    // canvas units; the coin and star counters
inline constexpr float kUnderTopBar = kEdge + kTopBarHeight + 16; // where a screen's own top row starts
inline constexpr float kAboveBanner = 50 + 16; // canvas units: the menu shows an ad banner 50 high along the bottom
inline constexpr engine::Color kGood{0.12f, 0.42f, 0.2f, 1};   // owned, on, claimed: white text reads on it
inline constexpr engine::Color kOff{0.3f, 0.32f, 0.37f, 1};
inline constexpr engine::Color kWarn{0.55f, 0.12f, 0.1f, 1};

} // namespace content::menu
