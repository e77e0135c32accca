#pragma once
// The one gate every finish and crash detector of the bike goes through, so a
// ride ends exactly once: whichever ending comes first wins, the timer stops
// with it, and a later contact of either kind changes nothing. Each call does
// the shared part of its ending; the detector then schedules its own report.
namespace engine {
class GameObject;
}

namespace RideEnd {

/// True once the ride of this attempt has ended (finish or crash).
bool over();
/// The finish at `finishObject`: brakes on, throttle off, riding display hidden, the celebration
/// (first child of its first child) shown, the finish sounds, one more stored "numberComplete".
/// False, changing nothing, when the ride had already ended.
bool finish(engine::GameObject* finishObject);
/// The crash: the bike's `crashed`, riding display hidden. False when the ride had already ended.
bool crash();
/// After a finish: the level play controller takes over with the result.
void reportFinish();
/// After a crash: the fail panel opens.
void openFailPanel();

} // namespace RideEnd
