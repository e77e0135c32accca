/*
 * When the object is enabled, the current bike's index picks one material out of check, and that
 * material is set on the body and on the listed limbs. The index is tested before any renderer is
 * touched, so a bad one leaves the whole ragdoll as it was.
 */
#include "game/bike/RagdollView.h"

#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFieldCodecs.h"

const engine::FieldTable& RagdollView::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<RagdollView>(
        {
            field("check", &RagdollView::check),
            field("mainSkin", &RagdollView::mainSkin),
            field("skinParts", &RagdollView::skinParts),
        },
        &Component::fields());
    return table;
}

void RagdollView::onEnable() {
    const int bike = MainMenu::CurrentBike;
    engine::Log::info("Ragdoll of bike ", bike);
    // The range tests must come before the element is read. With three skins, -1 and 3 both stop
    // here, and so does an index whose entry is null.
    if (bike < 0 || static_cast<size_t>(bike) >= check.size() || !check[static_cast<size_t>(bike)]) {
        engine::Log::error("RagdollView on '", gameObject()->path(), "': no rider skin for bike ", bike, " (",
                           check.size(), " skins); the ragdoll keeps its own");
        return;
    }
    const std::shared_ptr<engine::Material>& skin = check[static_cast<size_t>(bike)];
    if (engine::MeshRenderer* body = mainSkin.get()) body->setSharedMaterial(skin);
    for (const auto& part : skinParts) {
        if (engine::MeshRenderer* r = part.get()) r->setSharedMaterial(skin);
    }
}
