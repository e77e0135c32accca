#pragma once
// Short procedural music loops: one for the menu and a few for the levels,
// each a few bars of drums, bass, chords and an arpeggiated lead that loop
// without a seam (note tails that cross the end are folded onto the start).
#include "platform/audio/AudioClip.h"

#include <cstdint>

namespace engine::music {

inline constexpr int kMusicRate = 22050; // Hz; music needs no more and the loops stay small
inline constexpr int kLevelTrackCount = 3;

/// What makes one track different from another.
struct TrackStyle {
    const char* name;
    float bpm;
    int rootMidi;          // key: MIDI note of the tonic
    bool minor;
    int progression[4];    // scale degrees (0-based) of the four chords, one per bar, repeated
    int bars;              // length of the loop
    bool fourOnTheFloor;   // kick on every beat rather than on 1 and 3
    uint32_t seed;         // picks the lead's rhythm and notes
};

/// The menu's calm loop.
AudioClipPtr menuTrack();
/// Level music loop `index` (0..kLevelTrackCount-1; other values wrap).
AudioClipPtr levelTrack(int index);
/// Renders any style (tests, tools).
AudioClipPtr render(const TrackStyle& style);

} // namespace engine::music
