/*
 * Runs the game inside this process and drives it one grip at a time. Opening a run chooses a data
 * folder, resets the game's statics and starts the app; each grip then sends key changes, steps
 * the frames and copies the game's objects into state_. The statics are shared by the whole
 * process, so two runs must not be alive together. ended_ makes sure the app is ended at most
 * once, whether by finish() or by the destructor.
 */
#include "tools/ridebot/RideRun.h"

#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "content/levels/LevelLibrary.h"
#include "game/bike/BikeController.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/RideLink.h"
#include "game/menu/MainMenu.h"
#include "game/play/Checkpoint.h"
#include "game/play/GameManager.h"
#include "game/props/collide.h"
#include "game/state/GameConfig.h"
#include "game/state/SplashScript.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/input/InputEvent.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"

#include <cmath>
#include <cstdlib>
#include <system_error>

namespace ridebot {

namespace {
constexpr float kRadToDeg = 57.29578f;
constexpr float kGripSeconds = kHandsFrames / 60.0f;
constexpr float kScreenWidth = 1280, kScreenHeight = 720; // pixels, the headless screen rides are recorded on

// The order must match kKeys in press(), which these values index.
enum Key { Throttle, Brake, NoseUp, NoseDown, Nitro, Jump };

// The game's statics carry one attempt across scene loads; a new run in this process must
// start from what a fresh process starts from.
void resetGameStatics() {
    GameManager::resetStatics();
    GameConfig::resetStatics();
    MainMenu::resetStatics();
    collide::resetStatics();
    SplashScript::isLaunch = true;
    Checkpoint::moto.reset();
    Checkpoint::scoreAtLastPoint = 0;
    BikeController::crashed = false;
    BodyTrigger::finish = false;
    RideLink::bare() = {};
}

// Brings an angle into -180 to 180 by whole turns: 358 becomes -2.
float wrapDegrees(float d) {
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
}
} // namespace

std::vector<std::string> RideSetup::flags() const {
    // Sound only keeps its clocks with --no-sound: the ride is the same, and nothing is mixed.
    return {"--headless",   "--no-sound",   "--scene",      "2",
            "--level",      std::to_string(level),
            "--bike",       std::to_string(bike),
            "--seed",       std::to_string(seed),
            "--now",        now,
            "--os-level",   std::to_string(osLevel),
            "--memory-mb",  std::to_string(memoryMb)};
}

RideRun::RideRun(const RideSetup& setup, std::optional<std::filesystem::path> record) {
    std::vector<std::string> args = setup.flags();
    if (record) {
        args.push_back("--record");
        args.push_back(record->string());
    }
    open(std::move(args), setup.dataDir);
}

// A replay gets its input from the recording, so it is advanced with watch() rather than ride().
// No data folder is named, so open() makes a fresh one.
std::unique_ptr<RideRun> RideRun::replay(const std::filesystem::path& recording) {
    std::unique_ptr<RideRun> run(new RideRun());
    run->open({"--headless", "--no-sound", "--replay", recording.string()});
    return run;
}

void RideRun::open(std::vector<std::string> args, const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) {
        dataDir_ = dataDir;
        // A folder given by the caller outlives the run; the destructor deletes only one made
        // here.
        ownsDataDir_ = false;
        startApp(std::move(args));
        return;
    }
    // A fresh data folder per run, as a replay gets: nothing stored carries from one try to the next.
    // In memory where the system has a folder for it: every stored setting is synced to disk at once,
    // and thousands of tries would wait on the disk.
    const std::filesystem::path memory = "/dev/shm";
    // With an error code, a system without this folder gets false here instead of an exception,
    // and the temporary directory is used.
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
    std::string pattern = (root / "flipline-ridebot-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so pattern holds the real path
    // afterwards. On failure the run stays unstarted, which callers see through started().
    if (!mkdtemp(pattern.data())) {
        engine::Log::error("ridebot: cannot make a data folder under ", root.string());
        return;
    }
    dataDir_ = pattern;
    startApp(std::move(args));
}

void RideRun::startApp(std::vector<std::string> args) {
    args.push_back("--data-dir");
    args.push_back(dataDir_.string());
    args.insert(args.begin(), "flipline");
    flipline::ParsedOptions parsed = flipline::parseOptions(args);
    if (!parsed.error.empty()) {
        engine::Log::error("ridebot: ", parsed.error);
        return;
    }
    // This has to come before the app is built, or a crash or finish from the previous run would
    // show in the new one.
    resetGameStatics();
    app_ = std::make_unique<flipline::GameApp>(parsed.options);
    started_ = app_->begin();
    // A run that failed to begin counts as ended, so advance() steps nothing and the destructor
    // does not call end().
    ended_ = !started_;
}

RideRun::~RideRun() {
    // The app is ended and destroyed first, while its data folder still exists.
    if (app_ && started_ && !ended_) app_->end();
    app_.reset();
    if (!dataDir_.empty() && ownsDataDir_) {
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
}

// Sends a key event only when a control changes: throttle held over three grips gives one key
// down. A recording therefore has events only where the grip changes.
void RideRun::press(bool now, bool was, int key) {
    if (now == was) return;
    static constexpr engine::KeyCode kKeys[] = {engine::KeyCode::Space, engine::KeyCode::S, engine::KeyCode::A,
                                                engine::KeyCode::D,     engine::KeyCode::LeftShift, engine::KeyCode::W};
    engine::KeyCode code = kKeys[key];
    // A lean turns the bike about world z; which key lifts the nose depends on the heading.
    if ((key == NoseUp || key == NoseDown) && !headingPlusX_) {
        code = key == NoseUp ? engine::KeyCode::D : engine::KeyCode::A;
    }
    engine::ScriptedInput::send(now ? engine::InputEvent::keyDown(code) : engine::InputEvent::keyUp(code));
}

void RideRun::hold(const RideHands& hands) {
    press(hands.throttle, held_.throttle, Throttle);
    press(hands.brake, held_.brake, Brake);
    press(hands.noseUp, held_.noseUp, NoseUp);
    press(hands.noseDown, held_.noseDown, NoseDown);
    press(hands.nitro, held_.nitro, Nitro);
    press(hands.jump, held_.jump, Jump);
    // Updated last, because each press above compares with the previous grip.
    held_ = hands;
}

bool RideRun::advance(int frames) {
    // Stops early when the game ends itself, so fewer frames than asked may run.
    for (int i = 0; i < frames && !ended_; ++i) {
        if (!app_->step()) ended_ = true;
    }
    return !ended_;
}

// The keys go out before the frames are stepped, so the grip acts from its first frame. The
// returned reference is to state_, which the next call overwrites; copy it to keep it.
const RideState& RideRun::ride(const RideHands& hands) {
    hold(hands);
    advance(kHandsFrames);
    read();
    return state_;
}

const RideState& RideRun::watch() {
    advance(kHandsFrames);
    read();
    return state_;
}

int64_t RideRun::frame() const { return app_ ? app_->framesRun() : 0; }

int RideRun::finish() {
    // Gives 2 for a run that never started and 0 for one already ended; otherwise the result is
    // the app's own exit code.
    if (!app_ || !started_ || ended_) return started_ ? 0 : 2;
    ended_ = true;
    return app_->end();
}

std::string RideRun::stateHash() const { return engine::StateDump::hash(engine::StateDump::build()); }

void RideRun::read() {
    const GameManager* manager = GameManager::instance.get();
    const BikeController* bike = manager ? manager->bikeController() : nullptr;
    const engine::Rigidbody* body = manager ? manager->bikeBody() : nullptr;
    if (!bike || !body) {
        // The other fields keep their last values, so callers must check riding first.
        state_.riding = false;
        return;
    }
    if (const content::LevelData* level = content::LevelLibrary::shipped(MainMenu::CurrentLevel)) {
        headingPlusX_ = level->headingPlusX;
        state_.checkpoints = 0;
        for (size_t i = 0; i < level->checkpoints.size(); ++i) {
            // The reached checkpoint is recognised by an exact match of its x with the last saved
            // point, and its index plus one becomes the count: a match on the third gives 3.
            if (GameManager::checkpointReached() && level->checkpoints[i].x == GameManager::lastPointPosition.x) {
                state_.checkpoints = static_cast<int>(i) + 1;
            }
        }
    }
    // Multiplying by the sign makes distance, speed and pitch positive along the heading,
    // whichever way the level runs.
    const float sign = headingPlusX_ ? 1.0f : -1.0f;
    const engine::Vector3 p = body->position(), v = body->velocity();
    const engine::Vector3 forward = body->rotation() * engine::Vector3{0, 0, 1};
    // The bike's front is its local +z. A forward of (0.87, 0.5) on a +x level and (-0.87, 0.5) on
    // a -x level both give about 30 degrees.
    const float pitch = std::atan2(forward.y, forward.x * sign) * kRadToDeg;
    // The first reading sets the origin, so distance and pitch rate both start at 0.
    if (!startKnown_) {
        startKnown_ = true;
        startAlong_ = p.x * sign;
        pitchBefore_ = pitch;
    }
    state_.riding = true;
    state_.x = p.x;
    state_.y = p.y;
    state_.along = p.x * sign - startAlong_;
    state_.speed = v.x * sign;
    state_.climb = v.y;
    state_.vx = v.x;
    // The difference is wrapped before dividing: going from 179 to -179 is a turn of 2 degrees, or
    // 20 degrees/s, not -3580. It needs the old pitchBefore_, which is replaced just below.
    state_.pitchRate = wrapDegrees(pitch - pitchBefore_) / kGripSeconds;
    state_.pitch = pitch;
    pitchBefore_ = pitch;
    // A wheel without a collider counts as off the ground.
    state_.frontGrounded = bike->coll_frontWheel && bike->coll_frontWheel->isGrounded();
    state_.rearGrounded = bike->coll_rearWheel && bike->coll_rearWheel->isGrounded();
    state_.crashed = BikeController::crashed;
    // Completing the level counts as a finish only without a crash.
    state_.finished = manager->isCompleted && !BikeController::crashed;
    state_.timer = GameManager::currentTimer;
    // Stays false when no camera is found; screenX and screenY then keep their earlier values.
    state_.onScreen = false;
    if (const engine::GameObject* cameraObject = manager->mainCamera.get()) {
        if (const auto* camera = cameraObject->getComponent<engine::Camera>()) {
            // The share of the screen is the same at any size of the same shape: 16:9 as recorded.
            // The drawn pose, which the camera follows (the body's may be a step ahead of it).
            const engine::Vector3 at = camera->worldToScreenPoint(bike->transform().position(), kScreenWidth, kScreenHeight);
            // A positive z means in front of the camera. The position is stored as a share of the
            // screen, so pixel 640 of 1280 gives 0.5.
            state_.onScreen = at.z > 0;
            state_.screenX = at.x / kScreenWidth;
            state_.screenY = at.y / kScreenHeight;
        }
    }
    state_.frontFlips = manager->front_flips;
    state_.backFlips = manager->back_flips;
}

} // namespace ridebot
