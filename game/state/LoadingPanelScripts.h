#pragma once
// The menu's loading display while the gameplay scene loads: the bar fills to
// just above 0.9 and waits there for the scene change.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiImage.h"

class LoadingPanelScripts : public engine::Component {
public:
    engine::Ref<engine::UiImage> loadingbar;
    engine::Ref<engine::GameObject> loadingObj;

    /// Shows the display and empties the bar.
    void onEnable() override;
    /// Fills the bar by the frame time while it is at most 0.9.
    void update() override;
};
