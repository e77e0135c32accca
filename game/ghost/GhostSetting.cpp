/*
 * Hands the switch's reading and turning to GhostRace's static functions, so no copy of the
 * setting is held here.
 */
#include "game/ghost/GhostSetting.h"

#include "game/ghost/GhostRace.h"
#include "platform/core/FieldTable.h"

bool GhostSetting::isOn() const { return GhostRace::enabled(); }

void GhostSetting::turn(bool on) { GhostRace::setEnabled(on); }

const engine::FieldTable& GhostSetting::fields() const {
    static const auto table = engine::FieldTable::of<GhostSetting>({}, &OnOffSetting::fields());
    return table;
}
