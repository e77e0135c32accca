/*
 * Rebuilds a bike model as a tree of bare objects that carry only mesh renderers. copyOf() makes
 * the root at the model's world pose, copyInto() walks the children and skips branches that draw
 * nothing, and ghostLook() supplies the materials. build() and buildSolid() differ only in whether
 * those are tinted copies or the model's own.
 */
#include "game/ghost/GhostModel.h"

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <map>
#include <utility>
#include <memory>

namespace {
const engine::Color kGhostTint{0.72f, 0.86f, 1.0f, 1};    // a cold pale blue, mixed into every colour
constexpr float kTintShare = 0.45f;
const engine::Color kGhostGlow{0.08f, 0.11f, 0.16f, 1};   // a faint glow so the ghost reads in shadow too

using Looks = std::map<const engine::Material*, std::shared_ptr<engine::Material>>;

// Makes one ghost material for each source material and hands it out again for further meshes that
// use it. The source is copied, never changed, so the real bike keeps its look. In the solid case
// the copy shares the source material itself.
std::shared_ptr<engine::Material> ghostLook(const std::shared_ptr<engine::Material>& source, Looks& made, bool seeThrough) {
    if (!source || !seeThrough) return source;
    auto& look = made[source.get()];
    if (look) return look;
    look = std::make_shared<engine::Material>(*source);
    look->name = source->name + " (ghost)";
    const engine::Color c = source->color;
    // Each channel moves 45% of the way to the tint: a red of 1 becomes 0.874 and a red of 0
    // becomes 0.324. An opaque alpha of 1 becomes 0.42.
    look->color = {c.r + (kGhostTint.r - c.r) * kTintShare, c.g + (kGhostTint.g - c.g) * kTintShare,
                   c.b + (kGhostTint.b - c.b) * kTintShare, c.a * (1 - GhostModel::kSeeThrough)};
    look->emission = {source->emission.r + kGhostGlow.r, source->emission.g + kGhostGlow.g,
                      source->emission.b + kGhostGlow.b, 1};
    look->blend = engine::BlendMode::Transparent;
    look->castShadows = false;
    return look;
}

// Looks through the whole branch, so an empty holder with a mesh further down is kept, and with it
// the transform that places that mesh. Inactive parts count too, since they may be switched on
// later.
bool drawsSomething(const engine::GameObject& o) {
    if (o.getComponent<engine::MeshRenderer>()) return true;
    for (size_t i = 0; i < o.childCount(); ++i) {
        if (drawsSomething(*o.child(i))) return true;
    }
    return false;
}

// Copies the renderer and the children but not the pose of source itself; the caller has to place
// copy.
void copyInto(const engine::GameObject& source, engine::GameObject& copy, Looks& looks, bool seeThrough) {
    if (const auto* drawn = source.getComponent<engine::MeshRenderer>()) {
        copy.addComponent<engine::MeshRenderer>(drawn->mesh, ghostLook(drawn->sharedMaterial(), looks, seeThrough));
    }
    for (size_t i = 0; i < source.childCount(); ++i) {
        const engine::GameObject& child = *source.child(i);
        // Colliders, centre-of-mass markers and other empty holders have nothing to show.
        if (!drawsSomething(child)) continue;
        engine::GameObject* made = engine::GameObject::create(child.name(), &copy.transform());
        made->setLayer(child.layer());
        const engine::Transform& t = child.transform();
        made->transform().setLocalPosition(t.localPosition());
        made->transform().setLocalRotation(t.localRotation());
        made->transform().setLocalScale(t.localScale());
        copyInto(child, *made, looks, seeThrough);
        // Uses the child's own switch, not whether its parents are active, so a part hidden only
        // by its parent shows again when that parent is switched on.
        if (!child.activeSelf()) made->setActive(false);
    }
}
} // namespace

namespace {
// The names must match the model's parts, which keep their names in the copy.
const std::pair<const char*, bool> kRestingState[] = {
    {"charactor", true}, {"charactorWin", false}, {"exhaust", false}, {"thruster", false}};

engine::GameObject* copyOf(const engine::GameObject& model, const std::string& name, engine::Transform* parent,
                           bool seeThrough) {
    engine::GameObject* root = engine::GameObject::create(name, parent);
    root->setLayer(model.layer());
    root->transform().setPositionAndRotation(model.transform().position(), model.transform().rotation());
    // The world scale is set as a local one, so the copy has the model's size under a parent that
    // is itself unscaled.
    root->transform().setLocalScale(model.transform().lossyScale());
    // Lives for one copy only, so two ghosts of the same bike do not share their tinted materials.
    Looks looks;
    copyInto(model, *root, looks, seeThrough);
    // Poses show a seated rider and no flame, whatever the model shows at this moment (the
    // celebration after a finish, the nitro held).
    for (const auto& [part, shown] : kRestingState) {
        // A part the model lacks, or one left out because it draws nothing, is skipped.
        if (engine::GameObject* o = root->findChild(part)) o->setActive(shown);
    }
    return root;
}
} // namespace

engine::GameObject* GhostModel::build(const engine::GameObject& model, const std::string& name, engine::Transform* parent) {
    return copyOf(model, name, parent, true);
}

engine::GameObject* GhostModel::buildSolid(const engine::GameObject& model, const std::string& name,
                                           engine::Transform* parent) {
    return copyOf(model, name, parent, false);
}
