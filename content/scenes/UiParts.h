#pragma once
// Small helpers the scene builders share to place widgets: a rectangle anchored
// to a point of its parent, a text, a rounded button with a label. Canvas units
// are those of a 1280 x 720 reference screen, matched on the height, so the
// layout holds from 4:3 (960 units wide) to 20:9 (1600 wide).
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Text.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class UiImage;
} // namespace engine

namespace content::ui {

inline constexpr engine::Vector2 kReference{1280, 720};
inline constexpr float kMinCanvasWidth = 960;   // canvas units on a 4:3 screen

// Colours of every screen; text on kPanel and kButton keeps at least 4.5:1 contrast.
inline constexpr engine::Color kAccent{1.0f, 0.62f, 0.18f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kSubtle{0.82f, 0.86f, 0.92f, 1};
inline constexpr engine::Color kPanel{0.08f, 0.1f, 0.15f, 0.96f};
inline constexpr engine::Color kButton{0.16f, 0.2f, 0.3f, 0.95f};
inline constexpr engine::Color kDim{0, 0, 0, 0.6f};

/// A canvas scaled from the reference screen.
engine::GameObject* canvas(const char* name, int sortingOrder = 0);
/// A rectangle of `size` whose pivot sits at `anchor` of the parent (0..1 each way), moved by `offset`.
engine::GameObject* widget(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                           engine::Vector2 offset, engine::Vector2 size);
/// A rectangle filling its parent.
engine::GameObject* fill(const std::string& name, engine::GameObject* parent);
/// A text on an object (outlined, so it reads over the 3D view).
engine::Text* label(engine::GameObject* o, const std::string& text, int size,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, engine::Color colour = kText);
/// A text child filling `parent`.
engine::Text* caption(engine::GameObject* parent, const std::string& text, int size,
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter, engine::Color colour = kText);
/// A coloured rounded rectangle (or circle) on an object.
engine::UiImage* backing(engine::GameObject* o, engine::Color colour, bool round = false);
/// A click button with a label.
engine::Button* button(const std::string& name, engine::GameObject* parent, engine::Vector2 anchor,
                       engine::Vector2 offset, engine::Vector2 size, const std::string& text, int textSize = 30);

} // namespace content::ui
