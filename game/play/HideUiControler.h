#pragma once
// Hides a chosen set of interface objects with one key (P) or one call, and
// shows them again with the next: the objects are switched off and the images
// take the hidden colour, then the objects come back on and the images take
// the shown colour.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <vector>

namespace engine {
class UiImage;
}

class HideUiControler : public engine::Component {
public:
    std::vector<engine::Ref<engine::UiImage>> image; // recoloured by the toggle
    std::vector<engine::Ref<engine::GameObject>> obj; // switched off while hidden
    engine::Color colorHide;
    engine::Color colorShow;
    bool hide = true; // the next toggle hides

    const engine::FieldTable& fields() const override;
    /// The first toggle after the start always hides.
    void start() override;
    /// P toggles.
    void update() override;
    /// The toggle: images first, then objects, each in list order.
    void HideUIView();

    const engine::MethodTable& methods() const override;
};
