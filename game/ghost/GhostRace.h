#pragma once
// Runs the ghost of a level: at the level start it picks the ghost's ride
// (GhostSource), reads its poses off the main thread, then makes the see-
// through copy of that ride's bike and lets the GhostRider ride it beside the
// player; at each checkpoint the HUD shows how far ahead or behind the ghost
// the player is, for a few seconds. The stored "GhostRider" setting switches
// it all off. Nothing here is part of the ride: the split text stays out of
// the state dump's texts, and the copy has nothing that collides.
#include "game/ghost/GhostSource.h"
#include "game/ghost/GhostSplits.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class Text;
}

class GhostRider;

class GhostRace : public engine::Component {
public:
    std::string ridesFolder;                 // the shipped rides and their release-hashes.txt
    engine::Ref<engine::GameObject> splitBox; // shown while a split is up
    engine::Ref<engine::Text> splitText;
    float splitSeconds = 3;                  // seconds a split stays up

    /// True unless the player switched ghosts off.
    static bool enabled();
    /// Stores the setting (only when it changes) and shows or hides this level's ghost.
    static void setEnabled(bool on);
    /// A best ride of the player's for this level and bike, when the game keeps one; a hook for
    /// the best-ride store (empty: none).
    using BestRideFinder = std::function<std::optional<GhostSource::Ride>(int level, int bike)>;
    static void setBestRideFinder(BestRideFinder finder);

    void start() override;
    void update() override;
    void lateUpdate() override;

    /// True while the ghost rides (or is read from) the player's own best ride.
    bool ridingBest() const { return ridingBest_; }
    /// The rider, once it has a ride.
    GhostRider* rider() const;
    /// Gives the ghost this track of bike `bike` now (tests, and the worker's result).
    bool ride(std::shared_ptr<const PoseTrack> track, int bike);
    /// Adds the "ghost" section to the state dump (outside the hash): whether a ghost rides, its
    /// frame and place, the last split, and the replay viewer's state.
    static void registerSection();
    /// The last split shown (seconds behind the ghost), if any.
    std::optional<double> lastSplit() const { return lastSplit_; }

    const engine::FieldTable& fields() const override;

private:
    struct Gate {
        engine::Bounds box;
        bool passed = false;
        std::optional<double> ghostSeconds; // found the first time it is needed
        bool ghostLooked = false;
    };
    /// Reads the level's shipped three-star ride, when it has one.
    void startThreeStar();
    void findGates();
    void watchGates();
    void showSplit(double behind);

    GhostSource source_;
    bool ridingBest_ = false; // the source reads the player's best ride
    std::vector<Gate> gates_;
    bool gatesFound_ = false;
    GhostSplits::RiderBox playerBox_{}, ghostBox_{};
    size_t ghostBikeBody_ = 0;
    float splitLeft_ = 0; // seconds
    std::optional<double> lastSplit_;
};
