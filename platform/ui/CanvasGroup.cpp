/*
 * Decides whether an object may react to input by walking from it up to the top of the hierarchy
 * and asking the enabled groups on the way. The first one that forbids or cuts off its parents
 * ends the walk.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"
#include "platform/core/GameObject.h"

namespace engine {

const FieldTable& CanvasGroup::fields() const {
    static const auto table = FieldTable::of<CanvasGroup>(
        {
            field("alpha", &CanvasGroup::alpha),
            field("interactable", &CanvasGroup::interactable),
            field("blocksRaycasts", &CanvasGroup::blocksRaycasts),
            field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups),
        },
        &Component::fields());
    return table;
}

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        // Asked for every selectable each frame: walk the components in place, no list made.
        for (const auto& c : o->components()) {
            const CanvasGroup* group = componentCast<CanvasGroup>(c.get());
            if (!group || !group->enabled()) continue;
            // Tested before ignoreParentGroups, so a group that shuts out its parents can still
            // lock its own widgets.
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
