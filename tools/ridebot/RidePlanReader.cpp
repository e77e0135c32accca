/*
 * Rebuilds a plan by applying a recording's key events to one held grip. Before each change, the
 * grip held so far is copied into the plan up to that point; after the last, it fills the plan to
 * the recording's end. The first event that breaks a rule ends the reading, and the result then
 * carries just the error. The level's heading has to be known before the events are read, since it
 * decides what the lean keys mean.
 */
#include "tools/ridebot/RidePlanReader.h"

#include "content/levels/LevelLibrary.h"
#include "platform/input/KeyCode.h"
#include "platform/record/RecordingReader.h"

#include <cstdlib>
#include <limits>

namespace ridebot {

namespace {
// Which control a key works, as the default bindings have it; nullptr for one the bot never uses.
bool* control(RideHands& h, engine::KeyCode key, bool headingPlusX) {
    using engine::KeyCode;
    switch (key) {
    case KeyCode::Space: case KeyCode::Up: return &h.throttle;
    case KeyCode::S: case KeyCode::Down: return &h.brake;
    // The lean keys swap with the heading, matching what RideRun::press sends.
    case KeyCode::A: case KeyCode::Left: return headingPlusX ? &h.noseUp : &h.noseDown;
    case KeyCode::D: case KeyCode::Right: return headingPlusX ? &h.noseDown : &h.noseUp;
    case KeyCode::LeftShift: return &h.nitro;
    case KeyCode::W: return &h.jump;
    default: return nullptr;
    }
}

int flagValue(const engine::RecordingStart& start, const std::string& name, int fallback) {
    for (const auto& [flag, value] : start.flags) {
        if (flag == name) return std::atoi(value.c_str());
    }
    return fallback;
}
} // namespace

PlanRead RidePlanReader::read(const std::filesystem::path& file) {
    PlanRead out;
    const engine::ReadRecording recording = engine::RecordingReader::load(file);
    if (!recording.error.empty()) return {recording.error};
    const engine::Recording& r = recording.recording;
    out.level = flagValue(r.start, "--level", 1);
    out.bike = flagValue(r.start, "--bike", 0);
    out.lastFrame = r.lastFrame;
    const content::LevelData* level = content::LevelLibrary::shipped(out.level);
    // A level the library does not know is read as heading along +x.
    const bool plusX = level ? level->headingPlusX : true;
    RideHands held;
    int64_t previous = -1;
    int64_t shortest = std::numeric_limits<int64_t>::max();
    for (const engine::RecordedEvent& e : r.events) {
        const std::string at = file.string() + ": frame " + std::to_string(e.frame) + ": ";
        const bool key = e.kind == engine::RecordedEvent::Kind::Input &&
                         (e.input.type == engine::InputEventType::KeyDown || e.input.type == engine::InputEventType::KeyUp);
        bool* c = key ? control(held, e.input.key, plusX) : nullptr;
        if (!c) return {at + "expected a ride key (throttle, brake, lean, nitro or jump) going down or up"};
        // Frames count from 1, so frame 13 passes (12 divides by 6) and frame 14 does not.
        if ((e.frame - 1) % kHandsFrames != 0) {
            return {at + "expected input changes on frames 1, 7, 13, ... (every " + std::to_string(kHandsFrames) + " frames)"};
        }
        // Changes in the same frame count as one: events on frames 1, 1, 13 and 19 give a shortest
        // hold of 6.
        if (previous >= 0 && e.frame != previous) shortest = std::min(shortest, e.frame - previous);
        previous = e.frame;
        // A change on frame 13 belongs to grip 2, so grips 0 and 1 must be filled first.
        const size_t grip = static_cast<size_t>((e.frame - 1) / kHandsFrames);
        // The grips before this one keep what was held; this change (and any other in the same
        // frame) makes the grip from here on.
        while (out.plan.size() < grip) out.plan.push_back(held);
        *c = e.input.type == engine::InputEventType::KeyDown;
    }
    // Rounds up, so a partly ridden grip counts: 13 frames make 3 grips.
    const size_t grips = static_cast<size_t>((r.lastFrame + kHandsFrames - 1) / kHandsFrames);
    while (out.plan.size() < grips) out.plan.push_back(held);
    out.shortestHold = shortest == std::numeric_limits<int64_t>::max() ? 0 : static_cast<int>(shortest);
    return out;
}

} // namespace ridebot
