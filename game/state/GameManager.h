#pragma once
// The gameplay scene's level play controller. For now it holds the statics of
// a level attempt and the "Home" button; the level play work fills in the rest
// of the controller and of the button table.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

#include <string>

class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;
    static inline float currentTimer = 0; // seconds
    static inline int star = 3;
    static inline bool isRespawn = false;
    static inline engine::Vector3 lastPointPosition{}; // world units
    static inline int numberMainSound = 0;
    static inline int isFail = 0;
    static inline int isComplete = 0;
    static inline bool isRewardPanelShown = false;

    /// Becomes the live level play controller.
    void awake() override { instance = this; }

    /// The button dispatcher of the gameplay scene; a name not in the table does nothing.
    void Buttonsargs(const std::string& btnName);

    /// Puts every static back to its initial value (a new run inside one process: tests).
    static void resetStatics();
};
