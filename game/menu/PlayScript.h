#pragma once
// One level tile of the level row. A tap released on the tile's own pickable
// object (tagged "Level1", named with its level number) picks that level; a
// tap on another tile is that tile's to answer, so one tap is one click and
// one analytics event. A press that began on a widget over the tile is the
// widget's.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Text.h"

#include <optional>
#include <string>

class PlayScript : public engine::Component {
public:
    engine::Ref<engine::GameObject> numberLevel; // the pickable object; its name is the level number
    engine::Ref<engine::Text> textLevel;         // the number label
    bool available = true;                       // false: the level's file did not load; the tile says so

    /// Picks the level when the primary pointer was released over this tile.
    void update() override;
    /// Picks this tile's level, as a tap on it does (its button on the screen, for keys and controllers).
    void Pick();
    /// Starts the level picked (through the menu, so a locked level is refused with its reason).
    void Load();

    /// The level number a tile's object name gives ("12" -> 12), or none for a name that is not a number.
    static std::optional<int> levelOf(const std::string& name);

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void pick();
    void pickLevelOf(engine::GameObject* picked);

    bool pressOnUi_ = false; // the press being released began over a widget
};
