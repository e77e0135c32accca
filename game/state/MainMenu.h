#pragma once
// The menu scene's controller. For now it holds the statics that cross scenes;
// the menu work fills in the controller itself (navigation, garage, levels).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class MainMenu : public engine::Component {
public:
    static inline engine::Ref<MainMenu> Instance;
    static inline int CurrentLevel = 0;
    static inline int CurrentBike = 0;
    static inline bool toLevelSelection = false;
    static inline int bikeindex = 0;
    static inline bool weeklyReward = false;
    static inline bool isLaunch = true;
    static inline bool animationend = false;

    /// Becomes the live menu controller.
    void awake() override { Instance = this; }

    /// Puts every static back to its initial value (a new run inside one process: tests).
    static void resetStatics();
};
