/*
 * Provides the small building blocks of the menu scene: cached meshes and one-colour sprites,
 * plain 3D objects, and the usual overlay pieces with their click and focus wiring. The two caches
 * are static and outlive a scene, so beginBuild must empty them before anything else here is used
 * in a new build. Objects hold the cached meshes and sprites by shared pointer, while click
 * handlers hold plain pointers to the menu or panel they act on.
 */
#include "content/scenes/MenuParts.h"

#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/render/Image.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiImage.h"

#include <map>

namespace content::menu {

using engine::GameObject;
using engine::Vector2;

namespace {
constexpr int kSpritePixels = 4; // one colour needs no more

// Shared within one build of the scene; a new build (a new engine in a test) makes its own.
std::map<Shape, std::shared_ptr<engine::Mesh>>& meshes() {
    static std::map<Shape, std::shared_ptr<engine::Mesh>> made;
    return made;
}
std::map<std::string, std::shared_ptr<engine::Sprite>>& sprites() {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> made;
    return made;
}

std::shared_ptr<engine::Mesh> meshOf(Shape shape) {
    // A reference into the map: a shape asked for the first time gets a null entry, and assigning
    // to `m` below fills the cache itself.
    auto& m = meshes()[shape];
    if (!m) {
        // Each shape fits a unit cube, so a scale reads as a size; the ring's 0.4 radius plus its
        // 0.1 tube gives the same 0.5 as the sphere.
        switch (shape) {
        case Shape::Box: m = engine::Mesh::create("menu box", engine::MeshBuilder::box()); break;
        case Shape::Cylinder: m = engine::Mesh::create("menu cylinder", engine::MeshBuilder::cylinder(0.5f, 1, 40)); break;
        case Shape::Sphere: m = engine::Mesh::create("menu sphere", engine::MeshBuilder::sphere(0.5f, 20, 12)); break;
        case Shape::Ring: m = engine::Mesh::create("menu ring", engine::MeshBuilder::torus(0.4f, 0.1f, 28, 8)); break;
        }
    }
    return m;
}
} // namespace

void beginBuild() {
    // Drops the caches' own references only; a mesh or sprite still held by an object lives on.
    meshes().clear();
    sprites().clear();
}

GameObject* solid(const std::string& name, GameObject* parent, Shape shape, const engine::Color& colour,
                  const engine::Vector3& position, const engine::Vector3& scale) {
    // A null parent makes a top-level object.
    GameObject* o = GameObject::create(name, parent ? &parent->transform() : nullptr);
    o->transform().setLocalPosition(position);
    o->transform().setLocalScale(scale);
    // The mesh is shared between objects of one shape, but the material is new for each, so
    // castsNoShadow can change one object without touching others.
    o->addComponent<engine::MeshRenderer>(meshOf(shape), engine::Material::create("menu " + name, colour));
    return o;
}

GameObject* castsNoShadow(GameObject* o) {
    // An object without a renderer or material is returned unchanged.
    if (auto* r = o->getComponent<engine::MeshRenderer>(); r && r->sharedMaterial()) r->sharedMaterial()->castShadows = false;
    return o;
}

GameObject* modal(const std::string& name, GameObject* parent, Vector2 size, GameObject** box) {
    GameObject* panel = ui::fill(name, parent);
    panel->addComponent<engine::UiImage>()->color = ui::kDim;
    *box = ui::widget("Box", panel, kCentre, {0, 0}, size);
    // Opaque: the tile numbers and the bike behind would show through as ghosts around its words.
    ui::backing(*box, {ui::kPanel.r, ui::kPanel.g, ui::kPanel.b, 1})->cornerRadius = 18;
    return panel;
}

engine::Text* heading(GameObject* box, const std::string& text, float fromTop) {
    return ui::label(ui::widget("Title", box, {0.5f, 1}, {0, -fromTop}, {560, 60}), text, 42,
                     engine::TextAnchor::MiddleCenter, ui::kAccent);
}

engine::Button* dispatch(const std::string& object, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                         const std::string& text, MainMenu* menu, const char* buttonName, int textSize) {
    engine::Button* b = ui::button(object, parent, anchor, offset, size, text, textSize);
    // The name is copied into a string for the call and need not match the object: "Settings"
    // sends "Setting".
    b->onClick.addCall(menu, &MainMenu::buttonsargs, std::string(buttonName));
    return b;
}

engine::Button* closer(const std::string& object, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size,
                       const std::string& text, GameObject* panel) {
    engine::Button* b = ui::button(object, parent, anchor, offset, size, text, 30);
    b->onClick.addListener([panel] { panel->setActive(false); });
    return b;
}

engine::FocusPanel* focus(GameObject* panel, engine::Button* first, engine::Button* back, GameObject* shared) {
    auto* f = panel->addComponent<engine::FocusPanel>();
    f->firstSelected = first;
    f->backButton = back;
    f->alsoReach = shared;
    return f;
}

std::shared_ptr<engine::Sprite> colourSprite(const std::string& name, const engine::Color& colour) {
    auto& s = sprites()[name];
    // The colour counts only when the name is new; a later call with the same name gets the first
    // sprite, whatever colour it passes.
    if (!s) s = engine::Sprite::fromImage("menu " + name, engine::Image(kSpritePixels, kSpritePixels, engine::Image::toRgba8(colour)));
    return s;
}

} // namespace content::menu
