/*
 * Numbers the level tiles by their place in the row, writing each number to the tile's label and
 * as the name of its pickable object.
 */
#include "game/menu/LevelSelectControler.h"

#include "game/menu/PlayScript.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void LevelSelectControler::start() {
    const engine::GameObject& row = *gameObject();
    for (size_t i = 0; i < row.childCount(); ++i) {
        auto* tile = row.child(i)->getComponent<PlayScript>();
        // A child without PlayScript still uses up its number: if the second is skipped, the third
        // remains 3.
        if (!tile) continue;
        const std::string number = std::to_string(i + 1);
        if (engine::GameObject* pickable = tile->numberLevel.get()) pickable->setName(number);
        if (engine::Text* label = tile->textLevel.get()) label->setText(number);
    }
}

const engine::FieldTable& LevelSelectControler::fields() const {
    static const auto table = engine::FieldTable::of<LevelSelectControler>({}, &Component::fields());
    return table;
}
