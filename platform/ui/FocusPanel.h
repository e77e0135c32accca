#pragma once
// Marks a panel whose buttons keys and controllers can reach (see UiNavigator).
// While it is active its interactable buttons take the focus in turn: arrows,
// the d-pad or the left stick move it by screen position, Return or A presses
// the focused button, Escape, B or Back press `backButton`. Only the topmost
// open panel (the one drawn last) answers, so a notice over a panel keeps the
// keys to itself. The ride's on-screen buttons sit in no panel: there the
// arrows stay the rider's. A bar that several screens share (coins, stars)
// sits in no panel either: each screen's panel names it in `alsoReach`. A box
// that answers its keys itself sets `ownKeys`: it keeps them from the panels
// under it and the navigator leaves them to it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

namespace engine {

class Button;
class GameObject;

class FocusPanel : public Component {
public:
    Ref<Button> firstSelected;  // focused when the panel opens; the top-left button when unset or hidden
    Ref<Button> backButton;     // pressed by the back key; leave empty where game code answers that key
    Color markerColor{1.0f, 0.86f, 0.3f, 1};  // the ring around the focused button
    Ref<GameObject> alsoReach;  // buttons under it that sit in no panel join this one's while it is on top
    bool ownKeys = false;       // true: the panel's own code answers the keys; the navigator moves and presses nothing

    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    /// Joins / leaves the panels the navigator looks at.
    void onEnable() override;
    void onDisable() override;

    /// How many panels are active now (the navigator does nothing while there are none).
    static int activeCount();
};

} // namespace engine
