/*
 * Compares answers, not numbers, before writing, so a stored 5 that is set to true stays 5.
 */
#include "game/state/StoredSwitch.h"

#include "platform/prefs/Prefs.h"

bool StoredSwitch::on() const { return engine::Prefs::getInt(key_, whenAbsent_ ? 1 : 0) != 0; }

bool StoredSwitch::set(bool on) const {
    if (this->on() == on) return true;
    return engine::Prefs::setInt(key_, on ? 1 : 0);
}
