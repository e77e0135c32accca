/*
 * Passes the switch's state both ways between the settings panel and BestRides, with no copy of it
 * kept in this class.
 */
#include "game/ghost/KeepRidesSetting.h"

#include "game/replay/BestRides.h"
#include "platform/core/FieldTable.h"

bool KeepRidesSetting::isOn() const { return BestRides::enabled(); }

void KeepRidesSetting::turn(bool on) { BestRides::setEnabled(on); }

const engine::FieldTable& KeepRidesSetting::fields() const {
    static const auto table = engine::FieldTable::of<KeepRidesSetting>({}, &OnOffSetting::fields());
    return table;
}
