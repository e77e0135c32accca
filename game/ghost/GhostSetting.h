#pragma once
// The ghost's switch, wherever a panel shows it (the menu's settings, the pause
// panel): the stored "GhostRider" setting. Switching it off hides a ghost that
// is riding now.
#include "game/ghost/OnOffSetting.h"

class GhostSetting : public OnOffSetting {
public:
    GhostSetting() : OnOffSetting("GHOST RIDER ON", "GHOST RIDER OFF") {}

    const engine::FieldTable& fields() const override;

protected:
    bool isOn() const override;
    void turn(bool on) override;
};
