/*
 * Stacks equal cubes into a column standing on the object's origin, each tagged as breakable and
 * either solid or a trigger.
 */
#include "content/props/BreakablePieces.h"

#include "content/props/PropParts.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

#include <string>

namespace content {

void BreakablePieces::build(engine::GameObject& object) const {
    for (int i = 0; i < count; ++i) {
        // Repeats 0.5, 0.6, 0.7 up the stack, so neighbouring cubes can be told apart.
        const float shade = 0.5f + 0.1f * static_cast<float>(i % 3);
        // The half lifts the centre so the lowest cube rests on y = 0: at size 0.5 the third sits
        // at 1.25, spanning 1 to 1.5.
        engine::GameObject* piece = PropParts::solidBox(object, "Piece" + std::to_string(i + 1), {size, size, size},
                                                        {shade, shade * 0.7f, 0.3f, 1}, {0, size * (i + 0.5f), 0});
        piece->setTag("Breakable");
        piece->getComponent<engine::BoxCollider>()->setIsTrigger(!solid);
    }
}

const std::vector<PropSetting<BreakablePieces>>& BreakablePieces::settings() {
    static const std::vector<PropSetting<BreakablePieces>> table = {
        {"count", &BreakablePieces::count, 1, kMaxCount},
        {"size", &BreakablePieces::size, kMinSize, kMaxSize},
        {"solid", &BreakablePieces::solid},
    };
    return table;
}

} // namespace content
