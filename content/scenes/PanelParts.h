#pragma once
// Pieces the gameplay scene's panels share: a dimmed modal with its box, a
// title, a button that calls the level play controller's dispatcher, a coin,
// and the focus set-up that lets keys and controllers reach the buttons.
#include "platform/math/Vector2.h"

#include <string>

namespace engine {
class Button;
class FocusPanel;
class GameObject;
} // namespace engine

class GameManager;

namespace content::panel {

inline constexpr engine::Vector2 kCentre{0.5f, 0.5f};
inline constexpr engine::Vector2 kWideButton{340, 72};
inline constexpr float kBoxCorner = 18;  // canvas units

/// A dim over the whole screen (it also keeps touches off the ride) and a box in the middle;
/// `popIn` gives the box a short scale-in whenever the panel opens (on unscaled time: pauses freeze the clock).
engine::GameObject* modal(const char* name, engine::GameObject* parent, engine::Vector2 boxSize,
                          engine::GameObject** box, bool popIn = false);
/// The box itself, for panels whose dim is shared (the fail panel's two views).
engine::GameObject* box(const char* name, engine::GameObject* parent, engine::Vector2 size, bool popIn);
/// An accent title centred `fromTop` canvas units below the box's top.
void title(engine::GameObject* box, const std::string& text, float fromTop, int size = 46, float width = 600);
/// A button calling GameManager::Buttonsargs with `buttonName`.
engine::Button* dispatch(const char* name, engine::GameObject* parent, engine::Vector2 anchor, engine::Vector2 offset,
                         const char* text, GameManager* manager, const char* buttonName,
                         engine::Vector2 size = kWideButton);
/// A gold coin `size` canvas units across.
engine::GameObject* coin(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                         engine::Vector2 offset, float size);
/// Lets keys and controllers reach the panel's buttons, starting on `first`; `back` is pressed by
/// Escape or controller B (leave it empty where the level play controller answers the back key).
engine::FocusPanel* focus(engine::GameObject* panel, engine::Button* first, engine::Button* back = nullptr);

} // namespace content::panel
