/*
 * Builds interface pieces by creating objects and putting layout, image, text or button components
 * on them. widget() and fill() make the rectangles, label() and backing() dress an object that
 * already exists, and caption() and button() combine these. A parent must be a real object, as its
 * transform is used without a check.
 */
#include "content/scenes/UiParts.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiImage.h"

namespace content::ui {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr float kCornerRadius = 14; // canvas units
}

GameObject* canvas(const char* name, int sortingOrder) {
    GameObject* o = GameObject::create(name);
    auto* c = o->addComponent<engine::Canvas>();
    c->referenceResolution = kReference;
    // On a 2400 x 1080 screen the scale is 1080 / 720 = 1.5, which leaves 2400 / 1.5 = 1600 units
    // of width.
    c->matchWidthOrHeight = 1; // the height is the same on every screen; wider screens get more room at the sides
    c->sortingOrder = sortingOrder;
    return o;
}

// The pivot equals the anchor, so offsets run from the matching edge or corner: anchor {1, 0} with
// offset {-20, 20} keeps the rectangle 20 units inside the bottom right corner.
GameObject* widget(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
    GameObject* o = GameObject::create(name, &parent->transform());
    auto* rect = o->addComponent<engine::RectLayout>();
    rect->setAnchors(anchor);
    rect->pivot = anchor;
    rect->anchoredPosition = offset;
    rect->sizeDelta = size;
    return o;
}

GameObject* fill(const std::string& name, GameObject* parent) {
    GameObject* o = GameObject::create(name, &parent->transform());
    o->addComponent<engine::RectLayout>()->stretchToParent();
    return o;
}

engine::Text* label(GameObject* o, const std::string& text, int size, engine::TextAnchor alignment, engine::Color colour) {
    auto* t = o->addComponent<engine::Text>(text);
    t->fontSize = size;
    t->alignment = alignment;
    t->color = colour;
    t->outline = true;
    t->outlineDistance = {2, -2};
    return t;
}

engine::Text* caption(GameObject* parent, const std::string& text, int size, engine::TextAnchor alignment,
                      engine::Color colour) {
    // The text gets a child object of its own, so it can share a parent with a backing image and
    // follows the parent's size.
    return label(fill("Text", parent), text, size, alignment, colour);
}

engine::UiImage* backing(GameObject* o, engine::Color colour, bool round) {
    auto* image = o->addComponent<engine::UiImage>();
    image->shape = round ? engine::ImageShape::Ellipse : engine::ImageShape::RoundedRectangle;
    image->cornerRadius = kCornerRadius;
    image->color = colour;
    return image;
}

engine::Button* button(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                       const std::string& text, int textSize) {
    GameObject* o = widget(name, parent, anchor, offset, size);
    backing(o, kButton);
    auto* b = o->addComponent<engine::Button>();
    caption(o, text, textSize);
    return b;
}

} // namespace content::ui
