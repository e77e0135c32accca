#pragma once
// Plays a kept ride in its level, asked for from the menu (the level row's
// "Watch best ride"): the level loads as for a ride, stands still under the
// replay viewer with its riding screen hidden and no ghost, and closing the
// viewer goes back to the menu. The ride's poses are read off the main thread,
// as the ghost's are.
#include "game/ghost/GhostSource.h"

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <filesystem>

class ReplayViewer;

class KeptRideWatch : public engine::Component {
public:
    engine::Ref<ReplayViewer> viewer;

    /// The next level load plays this kept ride of bike `bike`.
    static void request(const std::filesystem::path& rideFile, int bike);
    /// Drops a request that no level will take (its level did not start).
    static void cancel();
    /// True from a request until the level that plays it goes: that level races no ghost.
    static bool requested();

    void start() override;
    void update() override;
    void onDestroy() override;

    /// True while this level plays a kept ride (read, open, or on its way back to the menu).
    bool watching() const { return watching_; }

    const engine::FieldTable& fields() const override;

private:
    void leave();

    GhostSource source_;
    int bike_ = 0;
    bool watching_ = false;
    bool opened_ = false;
};
