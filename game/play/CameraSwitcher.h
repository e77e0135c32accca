#pragma once
// The camera switcher on GameManager::mainCamera (riding view, finish orbit):
// told at level start which bike to frame. The riding camera's follow
// behaviour is set directly; a scene without a switcher rides all the same.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class CameraSwitcher : public engine::Component {
public:
    /// The bike the cameras frame from now on.
    virtual void cameraTarget(engine::GameObject* bike) = 0;
};
