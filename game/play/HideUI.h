#pragma once
// Where the interface toggle keeps the player's choice across the scene loads
// of a ride (a retry, a revive, the next level reload the scene): whether the
// interface is shown, and the objects the toggle has switched off in the scene
// loaded now. It lives on an object that outlives the scenes, so the list is
// emptied at every scene load: it never holds objects of a scene that is gone.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <vector>

class HideUI : public engine::Component {
public:
    bool currentState = true; // the interface is shown
    std::vector<engine::Ref<engine::GameObject>> objs; // switched off by the toggle in this scene

    const engine::FieldTable& fields() const override;
    /// Listens for scene loads while enabled.
    void onEnable() override;
    void onDisable() override;

    /// The keeper that outlives the scenes, made on first use.
    static HideUI* kept();
    /// The toggle has shown the interface (nothing hidden) or hidden `hidden`.
    void remember(bool shown, const std::vector<engine::Ref<engine::GameObject>>& hidden);

private:
    int subscription_ = -1;
};
