#pragma once
// Rides a ghost alongside the player: a GhostModel copy of a bike posed from a
// PoseTrack, frame for frame with the player's riding timer, so both leave the
// start together and the ghost is where its ride was after as long on the
// clock. Before the player's first throttle the ghost waits at its start; after
// the player's ride ends it rides on to the end of its track and goes.
#include "game/ghost/PoseTrack.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

class GhostRider : public engine::Component {
public:
    engine::Ref<engine::GameObject> ghost; // the GhostModel copy it poses (a child of this object, whose pose it ignores)
    bool visible = true;                   // false: it rides on unseen (the setting is off)

    /// Poses `model` (a GhostModel copy of the bike at `modelPath` in the recorded scene) from
    /// `track`; false, showing nothing, when the track has no pose of that bike.
    bool play(std::shared_ptr<const PoseTrack> track, engine::GameObject* model, const std::string& modelPath);
    /// Stops and hides the ghost (the setting was switched off).
    void stop();

    /// Moves on with the player's riding timer and poses the copy; once a frame, in lateUpdate,
    /// from whoever runs the race (so what it reads afterwards is this frame's).
    void follow();
    /// Frames the player's riding clock has run (fractional after the ride ended).
    double rideFrames() const { return rideFrames_; }

    /// The track played, or nullptr.
    const PoseTrack* track() const { return track_.get(); }
    /// The track frame the ghost shows now (fractional between two frames).
    double frame() const;
    /// Seconds on the ghost's own riding timer at the frame it shows.
    double seconds() const { return track_ ? track_->secondsAt(frame()) : 0; }
    /// True while the ghost is drawn.
    bool showing() const;
    /// Poses the copy at a track frame (the viewer and tests place it directly).
    void showFrame(double frame);

    const engine::FieldTable& fields() const override;

private:
    void advanceClock();

    struct Binding {
        size_t body;
        engine::Ref<engine::GameObject> part;
    };
    std::shared_ptr<const PoseTrack> track_;
    std::vector<Binding> bindings_; // parents before children
    double rideFrames_ = 0;         // frames of the player's ride clock so far
    float lastTimer_ = 0;
    bool timerSeen_ = false;
};
