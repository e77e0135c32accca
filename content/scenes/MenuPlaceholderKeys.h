#pragma once
// The stand-in menu's keyboard: Escape (the phone's back key) quits the game.
#include "platform/core/Component.h"

namespace content {

class MenuPlaceholderKeys : public engine::Component {
public:
    void update() override;
};

} // namespace content
