#pragma once
// Lets scene content leave a level by naming an event.
#include "platform/core/Component.h"

#include <string>

class EventManager : public engine::Component {
public:
    /// "credits" runs the level's "Home" button; any other name does nothing.
    void event(const std::string& eventName);
};
