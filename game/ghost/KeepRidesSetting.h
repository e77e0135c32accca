#pragma once
// The settings' "KEEP BEST RIDES" switch: the stored "KeepBestRides" setting.
// Off, a finished ride is neither checked nor kept; the rides kept already stay
// (and their ghosts ride).
#include "game/ghost/OnOffSetting.h"

class KeepRidesSetting : public OnOffSetting {
public:
    KeepRidesSetting() : OnOffSetting("KEEP BEST RIDES ON", "KEEP BEST RIDES OFF") {}

    const engine::FieldTable& fields() const override;

protected:
    bool isOn() const override;
    void turn(bool on) override;
};
