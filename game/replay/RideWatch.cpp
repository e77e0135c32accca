/*
 * Follows an attempt from the end of each frame and hands over what it achieved when it finishes.
 * endOfFrame() takes a new GameManager as a level load, resets the state in levelLoaded(), then
 * runs watchAttempt() until the ride ends. In TakeRides mode the input tap, noteBackground() and
 * noteScreen() add events to recording_ meanwhile, and finished() passes the ride to
 * hooks_.onFinish; in Measure mode the numbers go to measured_.
 */
#include "game/replay/RideWatch.h"

#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "game/play/ResultPanel.h"
#include "game/replay/RideClock.h"
#include "game/state/SceneIndex.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

using engine::RecordedEvent;

RideWatch::RideWatch(Mode mode, Hooks hooks) : mode_(mode), hooks_(std::move(hooks)) {
    if (mode_ != Mode::TakeRides) return;
    // The tap runs in the input refresh of the frame that takes the event in.
    tapId_ = engine::Input::addEventTap([this](const engine::InputEvent& input) {
        RecordedEvent event;
        event.frame = engine::Time::frameCount();
        event.input = input;
        addEvent(event);
    });
}

RideWatch::~RideWatch() {
    // The tap's callback captures `this`, so it must be gone before the object is.
    if (tapId_) engine::Input::removeEventTap(tapId_);
}

std::string RideWatch::rideHash() {
    nlohmann::json state = nlohmann::json::object();
    state["ride"] = engine::StateDump::section("ride");
    return engine::StateDump::hash(state);
}

void RideWatch::endOfFrame() {
    GameManager* manager = GameManager::instance.get();
    if (!manager || engine::SceneManager::activeSceneIndex() != SceneIndex::Gameplay) {
        watched_.reset();
        taking_ = false;
        return;
    }
    if (manager != watched_.get()) levelLoaded(*manager);
    if (!done_) watchAttempt(*manager);
}

void RideWatch::levelLoaded(GameManager& manager) {
    watched_ = engine::Ref<GameManager>(&manager);
    loadFrame_ = engine::Time::frameCount();
    done_ = false;
    meta_ = RideMeta{};
    meta_.level = MainMenu::CurrentLevel;
    meta_.bike = MainMenu::CurrentBike;
    meta_.startFrame = kReplayLoadFrame;
    lastCheckpoint_ = GameManager::lastPointPosition;
    if (mode_ == Mode::Measure) {
        // A ride ridden after time in the menu steps at the phase it had then.
        if (RideClock::pending()) RideClock::pending()->apply();
        // Used up here, so a later load does not get the same clocks again.
        RideClock::pending().reset();
        return;
    }
    // A revived attempt goes on from its checkpoint: its replay could not show the ride whole.
    taking_ = !GameManager::isRespawn && hooks_.rideStart && hooks_.onFinish;
    recording_ = engine::Recording{};
    if (!taking_) return;
    recording_.start = hooks_.rideStart();
    recording_.start.state.emplace_back("Ride.clock", RideClock::capture().toJson());
    width_ = recording_.start.screenWidth;
    height_ = recording_.start.screenHeight;
    // Keys held through the load (the throttle pressed while the level loaded) go down in the
    // replay's first frame, before its own load, so the ride's first frame holds what it held.
    for (size_t k = 1; k < engine::kKeyCodeCount; ++k) {
        const auto key = static_cast<engine::KeyCode>(k);
        // These presses came before the load, and addEvent() leaves such events out; without this
        // copy the replay would start with the keys up.
        if (!engine::Input::getKey(key)) continue;
        RecordedEvent held;
        held.frame = kReplayLoadFrame;
        held.input = engine::InputEvent::keyDown(key);
        recording_.events.push_back(held);
    }
}

void RideWatch::watchAttempt(GameManager& manager) {
    const int64_t frame = replayFrame(engine::Time::frameCount());
    if (meta_.timerStartFrame == 0 && manager.isTimeRun) meta_.timerStartFrame = frame;
    const engine::Vector3 checkpoint = GameManager::lastPointPosition;
    // A passed checkpoint shows as a changed position. lastCheckpoint_ starts at the value found
    // on load, so a position left from before adds no split.
    if (!(checkpoint == lastCheckpoint_)) {
        lastCheckpoint_ = checkpoint;
        if (GameManager::checkpointReached()) meta_.checkpoints.push_back({frame, GameManager::currentTimer});
    }
    if (manager.rideEnding == GameManager::RideEnding::None) return;
    // Set before finished(), so addEvent() drops events that come in while onFinish runs. An
    // ending other than Finish stops the watching and hands nothing over.
    done_ = true;
    if (manager.rideEnding == GameManager::RideEnding::Finish) finished(manager);
    taking_ = false;
}

void RideWatch::finished(GameManager& manager) {
    meta_.finishFrame = replayFrame(engine::Time::frameCount());
    meta_.seconds = GameManager::currentTimer;
    meta_.frontFlips = manager.front_flips;
    meta_.backFlips = manager.back_flips;
    // Level 1 is entry 0. Level 0 would become a huge index, which the size test turns into a
    // three-star time of 0.
    const auto level = static_cast<size_t>(meta_.level - 1);
    const float threeStars = level < manager.target_time_for_3_stars.size() ? manager.target_time_for_3_stars[level] : 0;
    meta_.stars = ResultPanel::starsFor(meta_.seconds, threeStars, manager.target_time_for_2_stars);
    meta_.hash = rideHash();
    if (mode_ == Mode::Measure) {
        measured_ = meta_;
        return;
    }
    if (!taking_) return;
    RideRecord ride;
    ride.meta = meta_;
    ride.recording = std::move(recording_);
    ride.recording.lastFrame = meta_.finishFrame;
    recording_ = engine::Recording{};
    hooks_.onFinish(std::move(ride));
}

void RideWatch::addEvent(RecordedEvent event) {
    // Input taken in before the level loaded belongs to the menu: the replay starts at the load.
    if (!taking_ || done_ || event.frame <= loadFrame_) return;
    // With a load at frame 500, events stamped 500 or less were dropped above and 501 is the first
    // kept.
    event.frame = replayFrame(event.frame);
    recording_.events.push_back(std::move(event));
}

void RideWatch::noteBackground(bool background) {
    RecordedEvent event;
    // Stamped one frame ahead, so a change noted in the load frame itself passes addEvent()'s test
    // instead of being dropped with the menu's input.
    event.frame = engine::Time::frameCount() + 1;
    event.kind = background ? RecordedEvent::Kind::Background : RecordedEvent::Kind::Foreground;
    addEvent(event);
}

void RideWatch::noteScreen(int width, int height) {
    // The first comparison is with the size in the recording's start; after that, repeated calls
    // with an unchanged size add nothing.
    if (!taking_ || (width == width_ && height == height_)) return;
    width_ = width;
    height_ = height;
    RecordedEvent event;
    event.frame = engine::Time::frameCount() + 1;
    event.kind = RecordedEvent::Kind::Screen;
    event.width = width;
    event.height = height;
    addEvent(event);
}
