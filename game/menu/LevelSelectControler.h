#pragma once
// The parent of the level tiles: at start it names each tile's pickable object
// and label with the tile's level number (1 for the first child), which is what
// a tap on a tile reads back.
#include "platform/core/Component.h"

class LevelSelectControler : public engine::Component {
public:
    void start() override;
    const engine::FieldTable& fields() const override;
};
