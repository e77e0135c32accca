/*
 * Runs the ghost the player races against and shows the time gap at checkpoints. start() picks a
 * recorded ride and hands it to source_; update() collects the loaded result, and ride() builds
 * the ghost and gives it to the GhostRider on the same object. From then on lateUpdate() moves the
 * ghost, watches the checkpoint gates and times the split box. ridingBest_ remembers which kind of
 * ride was asked for, so a failed best ride can fall back to the three-star one.
 */
#include "game/ghost/GhostRace.h"

#include "game/ghost/GhostModel.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/KeptRideWatch.h"
#include "game/ghost/ReplayViewer.h"
#include "game/menu/MainMenu.h"
#include "game/play/Checkpoint.h"
#include "game/play/GameManager.h"
#include "game/state/StoredSwitch.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"

#include <mutex>

namespace {
const std::string kRiderCollider = "RiderCollider"; // the rider's box on every bike model
// Held while the finder is replaced and also while it is called, so a finder must not call
// setBestRideFinder() itself: the mutex is not recursive.
std::mutex g_finderLock;
GhostRace::BestRideFinder g_finder;

// Gives the rider's box as a centre and half extents in the model's space. The collider's local
// position is used as it is, which suits a RiderCollider directly under the model, unrotated and
// unscaled. Without a collider a fixed box 0.75 above the model's origin stands in.
GhostSplits::RiderBox riderBoxOf(const engine::GameObject& model) {
    const engine::GameObject* rider = model.findChild(kRiderCollider);
    const auto* box = rider ? rider->getComponent<engine::BoxCollider>() : nullptr;
    if (!box) return {{0, 0.75f, 0}, {0.15f, 0.3f, 0.15f}};
    return {rider->transform().localPosition() + box->center(), box->size() * 0.5f};
}
} // namespace

bool GhostRace::enabled() { return StoredSwitches::ghostRider().on(); }

void GhostRace::setEnabled(bool on) {
    StoredSwitches::ghostRider().set(on);
    // The choice is stored even when no engine is running; there is just no live race to apply it
    // to.
    if (!engine::Engine::exists()) return;
    for (GhostRace* race : engine::Engine::current().findObjectsOfType<GhostRace>()) {
        if (GhostRider* r = race->rider()) {
            r->visible = on;
            // A model without a track has nothing to follow, so switching ghosts on leaves it
            // hidden.
            if (engine::GameObject* model = r->ghost.get()) model->setActive(on && r->track());
        }
        if (!on) race->splitLeft_ = 0;
    }
}

void GhostRace::setBestRideFinder(BestRideFinder finder) {
    std::lock_guard<std::mutex> hold(g_finderLock);
    g_finder = std::move(finder);
}

void GhostRace::start() {
    if (engine::GameObject* box = splitBox.get()) box->setActive(false);
    if (engine::Text* text = splitText.get()) text->dumped = false;
    if (!gameObject()->getComponent<GhostRider>()) gameObject()->addComponent<GhostRider>();
    // A level loaded to watch a kept ride races nothing.
    if (!enabled() || KeptRideWatch::requested()) return;
    std::optional<GhostSource::Ride> best;
    {
        std::lock_guard<std::mutex> hold(g_finderLock);
        if (g_finder) best = g_finder(MainMenu::CurrentLevel, MainMenu::CurrentBike);
    }
    // Set before the load starts, because update() reads it when the result arrives to decide
    // whether a fallback is left.
    ridingBest_ = best.has_value();
    if (best) source_.start(*best);
    else startThreeStar();
}

void GhostRace::startThreeStar() {
    // Without a rides folder the level simply has no three-star ghost.
    if (ridesFolder.empty()) return;
    const auto ride = GhostSource::threeStarRide(ridesFolder, engine::Prefs::filePath().parent_path(), MainMenu::CurrentLevel);
    if (ride) source_.start(*ride);
}

void GhostRace::update() {
    std::optional<GhostSource::Loaded> loaded = source_.take();
    // Empty until a load has finished, so the frames before that end here.
    if (!loaded) return;
    if (!loaded->track) {
        if (ridingBest_) {
            // A best kept before rides carried their poses, or one that is damaged: the shipped ride instead.
            ridingBest_ = false;
            engine::Log::warn("ghost: the best ride of level ", MainMenu::CurrentLevel, " cannot be its ghost (",
                              loaded->error, "); the level's three-star ride rides instead");
            // Runs at most once for each best ride: the flag is already cleared, so if the
            // three-star ride fails too, the next result goes to the messages below instead of
            // starting another load.
            startThreeStar();
            return;
        }
        // No track and no error text means there is nothing to report, so the level goes on
        // without a ghost and without a warning.
        if (loaded->error.empty()) return;
        engine::Log::warn("ghost: level ", MainMenu::CurrentLevel, " rides without a ghost: ", loaded->error);
        return;
    }
    ride(loaded->track, loaded->bike);
}

GhostRider* GhostRace::rider() const { return gameObject()->getComponent<GhostRider>(); }

// Puts a ghost of the given bike on the track and returns false if there is no such model, no
// track, or no pose of that model in it. The bike number is the child index under the manager's
// playerBike, and the model's path is the key to its body in the track.
bool GhostRace::ride(std::shared_ptr<const PoseTrack> track, int bike) {
    GhostRider* r = rider();
    if (!r) r = gameObject()->addComponent<GhostRider>();
    r->visible = enabled();
    const GameManager* manager = GameManager::instance.get();
    const engine::GameObject* bikes = manager ? manager->playerBike.get() : nullptr;
    const engine::GameObject* model = bikes && bike >= 0 ? bikes->child(static_cast<size_t>(bike)) : nullptr;
    if (!model || !track) return false;
    // The old ghost goes before the new one is tried, so a ride that then fails leaves no ghost.
    if (engine::GameObject* old = r->ghost.get()) engine::destroy(old);
    engine::GameObject* copy = GhostModel::build(*model, "GhostBike", &transform());
    if (!r->play(track, copy, model->path())) {
        engine::Log::warn("ghost: its ride has no pose of ", model->path(), "; no ghost in this level");
        engine::destroy(copy);
        return false;
    }
    ghostBox_ = riderBoxOf(*model);
    ghostBikeBody_ = track->bodyIndex(model->path());
    // Gate times found so far belong to the previous track and must be looked up again. The passed
    // marks stay, since they describe the player's ride.
    for (Gate& g : gates_) g.ghostLooked = false;
    return true;
}

// Makes one gate from each trigger collider, so a checkpoint with two triggers counts as two
// gates. The bounds are read only this once, which holds for checkpoints that do not move.
void GhostRace::findGates() {
    gatesFound_ = true;
    for (Checkpoint* checkpoint : engine::Engine::current().findObjectsOfType<Checkpoint>()) {
        for (const engine::Collider* c : checkpoint->gameObject()->getComponents<engine::Collider>()) {
            if (c->isTrigger()) gates_.push_back({c->bounds()});
        }
    }
    if (const GameManager* manager = GameManager::instance.get()) {
        if (const engine::GameObject* model = manager->activeBike()) playerBox_ = riderBoxOf(*model);
    }
}

void GhostRace::lateUpdate() {
    GhostRider* r = rider();
    if (!r) return;
    // Comes first, so the ghost is placed for this frame before the gates are checked.
    r->follow();
    if (!gatesFound_) {
        findGates();
        // A gate the bike starts in (a revive puts it at the checkpoint) was passed before.
        if (const GameManager* m = GameManager::instance.get(); m && m->activeBike()) {
            const engine::Transform& t = m->activeBike()->transform();
            // Marking such a gate as passed keeps it from showing a split as soon as the ride
            // begins.
            for (Gate& g : gates_) g.passed = GhostSplits::touches({t.position(), t.rotation()}, playerBox_, g.box);
        }
    }
    watchGates();
    if (splitLeft_ > 0) {
        // A split shown by watchGates() just above already loses this frame's time here.
        splitLeft_ -= engine::Time::deltaTime();
        if (splitLeft_ <= 0) {
            if (engine::GameObject* box = splitBox.get()) box->setActive(false);
        }
    }
}

void GhostRace::watchGates() {
    const GameManager* manager = GameManager::instance.get();
    const engine::GameObject* bike = manager ? manager->activeBike() : nullptr;
    GhostRider* r = rider();
    // Gates count only while a ride is running: not before its first frame is counted, and not
    // after it is over.
    if (!bike || !r || manager->rideOver() || r->rideFrames() <= 0) return;
    const PoseTrack::Pose at{bike->transform().position(), bike->transform().rotation()};
    for (Gate& g : gates_) {
        if (g.passed || !GhostSplits::touches(at, playerBox_, g.box)) continue;
        // Set before the ghost is considered, so a gate crossed while ghosts are off stays passed
        // and shows no split if they are switched on later.
        g.passed = true;
        const PoseTrack* track = r->track();
        if (!track || !enabled()) continue;
        if (!g.ghostLooked) {
            // Searched only when the player first reaches the gate, then remembered. A ghost that
            // never touches the gate leaves no time, and no split is shown for it.
            g.ghostSeconds = GhostSplits::reachedAt(*track, ghostBikeBody_, ghostBox_, g.box);
            g.ghostLooked = true;
        }
        // Positive means the player is behind: reaching a gate at 13.0 s where the ghost took 12.4
        // s gives 0.6. A quicker player gives a negative value.
        if (g.ghostSeconds) showSplit(r->rideFrames() / PoseTrack::kFramesPerSecond - *g.ghostSeconds);
    }
}

void GhostRace::showSplit(double behind) {
    lastSplit_ = behind;
    if (engine::Text* text = splitText.get()) {
        text->setText(GhostSplits::text(behind));
        text->color = GhostSplits::colour(behind);
    }
    if (engine::GameObject* box = splitBox.get()) box->setActive(true);
    // Starts the full time again, so a second split soon after the first replaces it and is shown
    // just as long.
    splitLeft_ = splitSeconds;
}

void GhostRace::registerSection() {
    // The callback captures nothing and looks the objects up at each dump, so it holds no pointer
    // to a race whose level has been unloaded.
    engine::StateDump::addSection("ghost", [] {
        nlohmann::json out = nlohmann::json::object();
        if (!engine::Engine::exists()) return out;
        // Every race writes the same keys, so with more than one the last found is the one
        // reported.
        for (const GhostRace* race : engine::Engine::current().findObjectsOfType<GhostRace>()) {
            const GhostRider* r = race->rider();
            const engine::GameObject* copy = r ? r->ghost.get() : nullptr;
            out["showing"] = r && r->showing();
            out["best"] = race->ridingBest_;
            out["frame"] = r ? r->frame() : 0.0;
            if (copy) {
                const engine::Vector3 at = copy->transform().position();
                out["position"] = {at.x, at.y, at.z};
            }
            // Null until a first split has been shown, which tells that case apart from a split of
            // zero.
            out["split"] = race->lastSplit_ ? nlohmann::json(GhostSplits::text(*race->lastSplit_)) : nlohmann::json();
        }
        for (const ReplayViewer* v : engine::Engine::current().findObjectsOfType<ReplayViewer>()) {
            out["viewer"] = {{"open", v->isOpen()}, {"playing", v->playing()}, {"speed", v->speed()},
                             {"seconds", v->position()}, {"orbiting", v->orbiting()}};
        }
        return out;
    });
}

const engine::FieldTable& GhostRace::fields() const {
    using engine::field;
    // Only the settings are listed; progress such as the gates and the last split stays out of the
    // table.
    static const auto table = engine::FieldTable::of<GhostRace>(
        {
            field("ridesFolder", &GhostRace::ridesFolder),
            field("splitBox", &GhostRace::splitBox),
            field("splitText", &GhostRace::splitText),
            field("splitSeconds", &GhostRace::splitSeconds),
        },
        &Component::fields());
    return table;
}
