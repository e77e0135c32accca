/*
 * Draws a signpost from two boxes and adds a separate timer component for each delay that is above
 * zero; with both at zero the marker simply stays.
 */
#include "content/props/TimedMarker.h"

#include "content/props/PropParts.h"
#include "game/props/Destroyer.h"
#include "game/props/DisableGameObj.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"

namespace content {

void TimedMarker::build(engine::GameObject& object) const {
    // Boxes are placed by their centres: the 2 m post is raised by 1 to stand on the origin, and
    // the sign spans 1.7 to 2.3 m.
    PropParts::drawn(object, "Post", engine::MeshBuilder::box({0.1f, 2, 0.1f}), {0.8f, 0.8f, 0.8f, 1}, {0, 1, 0});
    PropParts::drawn(object, "Sign", engine::MeshBuilder::box({1.2f, 0.6f, 0.05f}), {1, 0.85f, 0.1f, 1}, {0, 2, 0});
    if (removeAfter > 0) {
        auto* d = object.addComponent<Destroyer>();
        d->isDestructable = true;
        d->DestroyAfter = removeAfter;
    }
    if (hideAfter > 0) {
        // On a live object the timer has already counted its default from being shown.
        auto* h = object.addComponent<DisableGameObj>();
        // Both fields are overwritten so that neither keeps its default.
        h->oldTime = hideAfter;
        h->isTime = hideAfter;
    }
}

const std::vector<PropSetting<TimedMarker>>& TimedMarker::settings() {
    static const std::vector<PropSetting<TimedMarker>> table = {
        {"removeAfter", &TimedMarker::removeAfter, 0, 3600},
        {"hideAfter", &TimedMarker::hideAfter, 0, 3600},
    };
    return table;
}

} // namespace content
