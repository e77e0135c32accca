/*
 * A ride request crosses a scene load in two file-level variables. request() fills them, the
 * level's component takes the file and bike in start() and begins reading the poses, and update()
 * polls for the result, opens the viewer and then waits for it to close. leave() lets time run
 * again and loads the menu scene.
 */
#include "game/ghost/KeptRideWatch.h"

#include "game/ghost/ReplayViewer.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/services/AdsManager.h"
#include "game/state/SceneIndex.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <optional>

namespace {
struct Request {
    std::filesystem::path file;
    int bike = 0;
};
std::optional<Request> g_request; // main thread only
// Outlives g_request: start() empties the request, but this stays set until cancel(), leave() or
// onDestroy() clears it.
bool g_requested = false;
} // namespace

void KeptRideWatch::request(const std::filesystem::path& rideFile, int bike) {
    g_request = Request{rideFile, bike};
    g_requested = true;
}

void KeptRideWatch::cancel() {
    g_request.reset();
    g_requested = false;
}

bool KeptRideWatch::requested() { return g_requested; }

void KeptRideWatch::start() {
    // An ordinary ride has no request, so watching_ stays false and update() never touches the
    // time scale.
    if (!g_request) return;
    bike_ = g_request->bike;
    source_.start(GhostSource::Ride{{}, g_request->file, bike_});
    g_request.reset();
    watching_ = true;
}

void KeptRideWatch::update() {
    if (!watching_) return;
    // The level stands still under the viewer, which runs on real time: nothing rides, nothing counts.
    engine::Time::setTimeScale(0);
    ReplayViewer* v = viewer.get();
    if (opened_) {
        // A viewer that no longer exists counts as closed, otherwise the level would stay frozen
        // for good.
        if (!v || !v->isOpen()) leave();
        return;
    }
    std::optional<GhostSource::Loaded> loaded = source_.take();
    if (!loaded) return;
    // Must come before open(), which fades out whatever hideWhileOpen names at that moment.
    if (const GameManager* manager = GameManager::instance.get(); manager && v) {
        if (engine::GameObject* hud = manager->HUDPanel.get()) v->hideWhileOpen = hud;
    }
    if (!loaded->track || !v || !v->open(loaded->track, bike_)) {
        engine::Log::warn("watching a kept ride: nothing to play",
                          loaded->error.empty() ? std::string() : ": " + loaded->error, "; back to the menu");
        leave();
        return;
    }
    opened_ = true;
    // The level's start put up the banner; the viewer's controls sit where it shows.
    AdsManager::Instance()->HideBanner();
}

void KeptRideWatch::leave() {
    watching_ = false;
    g_requested = false;
    engine::Time::setTimeScale(1);
    MainMenu::toLevelSelection = true; // back where the ride was asked for
    engine::SceneManager::loadScene(SceneIndex::Menu);
}

void KeptRideWatch::onDestroy() {
    // A level that took no request leaves the flag alone, so a request made for the next level
    // survives this one's unloading.
    if (watching_) g_requested = false;
}

const engine::FieldTable& KeptRideWatch::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<KeptRideWatch>({field("viewer", &KeptRideWatch::viewer)}, &Component::fields());
    return table;
}
