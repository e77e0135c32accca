#pragma once
// Keeps a list of interface objects and empties it at every scene load, so it
// never holds objects of a scene that is gone. Nothing in the game fills it yet.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

class HideUI : public engine::Component {
public:
    bool currentState = true;
    std::vector<engine::Ref<engine::GameObject>> objs;

    const engine::FieldTable& fields() const override;
    /// Listens for scene loads while enabled.
    void onEnable() override;
    void onDisable() override;

private:
    int subscription_ = -1;
};
