#pragma once
// On the crash ragdoll: when it appears it wears the rider skin of the bike
// being ridden (MainMenu::CurrentBike).
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class MeshRenderer;
} // namespace engine

class RagdollView : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::Material>> check; // rider skin per bike index
    engine::Ref<engine::MeshRenderer> mainSkin;             // the ragdoll's body
    /// The ragdoll's other limbs in the rider's suit: they take the same skin as mainSkin.
    std::vector<engine::Ref<engine::MeshRenderer>> skinParts;

    const engine::FieldTable& fields() const override;
    /// Logs the bike index and puts on its skin; an index with no skin is logged and the skin kept.
    void onEnable() override;
};
