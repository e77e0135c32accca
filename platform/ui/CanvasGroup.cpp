#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

namespace engine {

bool CanvasGroup::allowsInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        for (const CanvasGroup* group : o->getComponents<CanvasGroup>()) {
            if (!group->enabled()) continue;
            if (!group->interactable) return false;
            if (group->ignoreParentGroups) return true;
        }
    }
    return true;
}

} // namespace engine
