#include "platform/ui/Graphic.h"

#include "platform/core/FieldTable.h"

namespace engine {

const FieldTable& Graphic::fields() const {
    // The tint is the selectable's state; a copy shows it until its own selectable says otherwise.
    static const auto table = FieldTable::of<Graphic>(
        {
            field("color", &Graphic::color),
            field("raycastTarget", &Graphic::raycastTarget),
            copyOnly("tint", &Graphic::tint_),
        },
        &Component::fields());
    return table;
}

} // namespace engine
