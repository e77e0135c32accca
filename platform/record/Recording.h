#pragma once
// A recorded run: where it started (seed, scene, flags, the values the first
// scene reads, the stored settings, the screen size pointer positions refer to)
// and what happened to it, by game frame (1/60 s each, numbered from 1 as
// Time::frameCount() counts them). Replays, ghosts and the ride bot share it;
// docs/recording.md describes the text form RecordingReader and
// RecordingWriter read and write.
#include "platform/input/InputEvent.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/prefs/PrefsValue.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// The version RecordingWriter writes and the newest RecordingReader reads.
inline constexpr int kRecordingFormatVersion = 1;

/// One thing that happened to the run, taken in at the start of game frame `frame`.
struct RecordedEvent {
    enum class Kind {
        Input,      // `input`, as a backend queued it
        Background, // the app went to the background (focus lost, then pause)
        Foreground, // and came back (resume, then focus gained)
        Screen,     // the screen became `width` x `height` pixels
    };
    int64_t frame = 1;
    Kind kind = Kind::Input;
    InputEvent input;
    int width = 0, height = 0; // pixels, for Screen
};

/// Where one named body was drawn at the end of a game frame (ghosts, replays without physics).
struct PoseSample {
    int64_t frame = 1;
    std::string body;    // object path
    Vector3 position;    // world units
    Quaternion rotation;
};

/// What a run starts from.
struct RecordingStart {
    uint64_t seed = 0;
    int scene = 0; // build index loaded first
    /// Command-line flags that shape the game, as given ("--level", "3").
    std::vector<std::pair<std::string, std::string>> flags;
    int screenWidth = 0, screenHeight = 0; // pixels the pointer positions refer to
    /// Values the first scene reads, by "Class.field" name.
    std::vector<std::pair<std::string, nlohmann::json>> state;
    /// Every stored setting, by key.
    std::vector<std::pair<std::string, PrefsValue>> prefs;
};

struct Recording {
    int version = kRecordingFormatVersion;
    RecordingStart start;
    std::vector<RecordedEvent> events; // in frame order; within a frame, in the order they came
    std::vector<PoseSample> poses;     // in frame order
    int64_t lastFrame = 0;             // the run ended after this game frame
};

} // namespace engine
