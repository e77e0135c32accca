#pragma once
// Watches each level attempt from the frame its level loads to its finish, at the
// end of every frame (after the scene loads, the same moment in a player's run and
// in a replay). Taking rides (a player's run), it records the attempt's input by game
// frame as a replay starting at the level would see it, with the run's start and the
// engine's clocks at the load, and hands a finished ride to `onFinish`. Measuring (a
// replay), it puts the recorded clocks back at the load and measures what the ride
// achieved: time, flips, stars, the checkpoints' splits and the end state's hash.
#include "game/replay/RideRecord.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

#include <functional>
#include <optional>

class GameManager;

class RideWatch : public engine::EngineSystem {
public:
    enum class Mode { TakeRides, Measure };
    struct Hooks {
        /// The run's start as a replay of a ride from this level load would need it (seed, flags with
        /// this level and bike, screen, start values, stored settings); TakeRides only.
        std::function<engine::RecordingStart()> rideStart;
        /// A ride reached the finish; TakeRides only.
        std::function<void(RideRecord)> onFinish;
    };

    /// A replay loads a level that it starts in at the end of this frame: the ride's frame numbers
    /// are moved so that its level load falls here.
    static constexpr int64_t kReplayLoadFrame = 1;

    RideWatch(Mode mode, Hooks hooks);
    ~RideWatch() override;
    RideWatch(const RideWatch&) = delete;
    RideWatch& operator=(const RideWatch&) = delete;

    void endOfFrame() override;

    /// The app goes to the background (true) or comes back, before the next game frame.
    void noteBackground(bool background);
    /// The screen is now this size (pixels).
    void noteScreen(int width, int height);

    /// Measure: what the last finished ride achieved (nothing before a finish).
    const std::optional<RideMeta>& measured() const { return measured_; }

    /// The hash of the ride's state now: the dump's "ride" section alone (the menu's coins, texts
    /// and counters are the run's history, not the ride's).
    static std::string rideHash();

private:
    void levelLoaded(GameManager& manager);
    void watchAttempt(GameManager& manager);
    void finished(GameManager& manager);
    int64_t replayFrame(int64_t frame) const { return frame - loadFrame_ + kReplayLoadFrame; }
    void addEvent(engine::RecordedEvent event);

    Mode mode_;
    Hooks hooks_;
    int tapId_ = 0;
    engine::Ref<GameManager> watched_;  // the attempt's manager (a revive's reload makes a new one)
    int64_t loadFrame_ = 0;             // the frame whose end loaded the level, as this run counts
    bool taking_ = false;               // recording this attempt's input
    bool done_ = false;                 // this attempt reached its end
    RideMeta meta_;                     // this attempt so far
    engine::Recording recording_;       // TakeRides: this attempt's
    engine::Vector3 lastCheckpoint_{};
    int width_ = 0, height_ = 0;        // pixels, as last recorded
    std::optional<RideMeta> measured_;
};
