#pragma once
// Hides a chosen set of interface objects with one key (P) or one call, and
// shows them again with the next: the objects are switched off and the images
// take the hidden colour, then the objects come back on and the images take
// the shown colour. With a keeper (HideUI) the choice holds across the scene
// loads of a ride: a scene that starts after the player hid the interface
// starts with it hidden.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <vector>

namespace engine {
class UiImage;
}
class HideUI;

class HideUiControler : public engine::Component {
public:
    std::vector<engine::Ref<engine::UiImage>> image; // recoloured by the toggle
    std::vector<engine::Ref<engine::GameObject>> obj; // switched off while hidden
    engine::Color colorHide;
    engine::Color colorShow;
    bool hide = true; // the next toggle hides
    engine::Ref<HideUI> keep; // where the choice outlives the scene; may be empty

    const engine::FieldTable& fields() const override;
    /// The first toggle after the start always hides; hides at once when the kept choice is hidden.
    void start() override;
    /// P toggles.
    void update() override;
    /// The toggle: images first, then objects, each in list order.
    void HideUIView();

    const engine::MethodTable& methods() const override;
};
