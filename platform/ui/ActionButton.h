#pragma once
// An on-screen button that holds an input action while any pointer presses it
// (the ride's throttle, brake, lean and nitro buttons). Several can be held at
// once by different fingers, and each adds to Input's actions beside the keys
// and controllers. The hold starts and ends in the UI's input refresh, so the
// same frame's updates read it.
#include "platform/input/Action.h"
#include "platform/ui/Selectable.h"

namespace engine {

class ActionButton : public Selectable {
public:
    Action action = Action::Throttle;
    float value = 1; // 0..1 while held

    /// Lets go of the action with the last pointer (Selectable's onDisable forgets the pointers).
    void onDisable() override;
    /// Also lets go when it stops being interactable under a finger (a canvas group turned off).
    void update() override;
    void pointerDown(const PointerEventData& event) override;
    void pointerUp(const PointerEventData& event) override;

    /// True while it holds its action.
    bool holding() const { return hold_.token != 0; }

private:
    void release();

    // A copy (Instantiate) starts released: the original's token is the original's to end.
    struct HoldToken {
        int token = 0;
        HoldToken() = default;
        HoldToken(const HoldToken&) {}
        HoldToken& operator=(const HoldToken&) { return *this; }
    };
    HoldToken hold_;
};

} // namespace engine
