#pragma once
// The level row's camera: it opens over the selected tile (the first once every
// level is done) and follows a sideways drag of the pointer, within `travel`
// metres either side of where the scene placed it, at most one metre a second.
// A level picked another way (the row's arrow buttons, the keys) brings the
// camera over its tile, gliding at `followSpeed`; so does a tile the keys
// move the focus onto.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Button;
class GameObject;
} // namespace engine

class CameraSelectLevel : public engine::Component {
public:
    float xSpeed = 0.5f;     // metres per unit of the "Mouse X" axis
    float x = 0;             // metres: where the drag is taking the camera
    float posX = 0;          // last "Mouse X" readings
    float oldPosX = 0;
    bool mousePos = false;   // a drag is under way
    float firstPos = 0;      // metres: the lowest and highest x the camera may take
    float secondPos = 0;
    float travel = 0.8f;     // metres either side of the scene's placement
    float followSpeed = 3;   // metres a second towards a newly picked tile

    void awake() override;
    void onEnable() override;
    void update() override;

    const engine::FieldTable& fields() const override;

private:
    void followSelection();
    const engine::GameObject* newlyFocusedTile();

    int followed_ = 0; // the level whose tile the camera went to last
    engine::Ref<engine::Button> focusedLabel_; // the button the keys held when last looked at
};
