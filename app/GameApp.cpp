/*
 * Takes a run of the game from its options to its exit code. run() sends ride import and export
 * off on their own; any other run goes through begin(), repeated turns and end(), which are also
 * open to callers one by one. A turn takes the window's events and then plays one 1/60 s frame,
 * while runPaced lets real time decide how many frames follow each look at the events. framesRun_
 * is the shared count by which replay, script ride and recorder agree on the current frame.
 * tearDown undoes the set-up in an order that keeps borrowed pointers valid.
 */
#include "app/GameApp.h"

#include "app/FrameAccumulator.h"
#include "app/FrameClock.h"
#include "app/FrontEnd.h"
#include "app/GhostHooks.h"
#include "app/RecordedFlags.h"
#include "app/RideRuns.h"
#include "app/ReplayFeed.h"
#include "app/RunRecorder.h"
#include "app/StartState.h"
#include "content/ContentResources.h"
#include "content/scenes/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/record/RecordingReader.h"
#include "platform/render/Window.h"
#include "platform/render/WindowSettings.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/Sdk.h"
#include "game/bike/RideDebug.h"
#include "game/ghost/PoseRecorder.h"
#include "game/menu/MainMenu.h"
#include "game/replay/BestRides.h"
#include "game/replay/RideCheck.h"
#include "game/replay/RideFile.h"
#include "game/replay/RideImport.h"
#include "game/replay/RideWatch.h"
#include "game/state/GameStateDump.h"
#include "game/state/SceneIndex.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace flipline {

namespace {
constexpr float kGameFrame = static_cast<float>(FrameAccumulator::kGameFrame); // seconds
constexpr double kPrefsRetrySeconds = 5.0;
constexpr int64_t kDemoFrames = 600; // ten seconds of the headless demo
// A desktop window draws at the display's rate: vsync paces the loop. Where the driver refuses
// vsync (llvmpipe, some X servers) this keeps the loop from spinning the CPU flat out. The game's
// own frame-rate wish (30 in the splash and menu) is a phone's battery setting and is not
// followed here.
constexpr int kWindowFrameCap = 120; // loop turns per second
// A run that ends while best rides are being checked gives the checks this long to keep them.
constexpr std::chrono::milliseconds kCheckGrace{60000};
} // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { tearDown(); }

// The order matters. Replay options must be in place before openPlayerData seeds the random
// streams and sets the clock, the data folder must be known before the window settings are read,
// and the front end must exist before a replay or recording asks for the screen size. A false
// result makes run() return 2.
bool GameApp::setUp() {
    // A script that does not parse stops the run before anything starts.
    std::optional<ParsedScript> parsed;
    if (options_.script) {
        parsed = loadScript(*options_.script, FrontEnd::isKnownKey);
        if (!parsed->error.empty()) {
            engine::Log::error("script ", parsed->error);
            return false;
        }
    }
    if (options_.replay && !readReplay()) return false;
    // A recorded run keeps a clock that runs with game frames, so its replay reads the same dates.
    if (options_.record && !options_.now) options_.now = engine::Clock::now();
    if (options_.replay && options_.dataDir.empty() && !makeReplayFolder()) return false;
    openPlayerData();
    engine::StateDump::addSection("prefs", [] { return engine::Prefs::dump(); });
    engine::StateDump::addSection("device", [] { return engine::Device::dump(); });
    openFrontEnd();
    // Borrowed from the front end, which owns it. tearDown clears this pointer before it destroys
    // the front end.
    engine_ = &frontEnd_->engine();
    content::installResources(FLIPLINE_CONTENT_DIR);
    if (!startServices()) return false;
    if (!loadFirstScene()) return false;
    startRideWatch();
    // The script was parsed at the top, but its runner has to wait until now because its hooks
    // need the front end.
    if (parsed) {
        script_ = std::make_unique<ScriptRunner>(std::move(parsed->commands), options_.script->string(), makeHooks());
    }
    return true;
}

// Takes either a ride file or a plain recording, told apart by content and not by file name. On
// success the recorded flags, seed and scene are in options_ and the recording waits in
// replayRecording_ for startReplay.
bool GameApp::readReplay() {
    engine::ReadRecording read;
    std::error_code sizeError;
    // When file_size fails it returns the largest possible number, which would pass for a file
    // that is too large. The sizeError test sends that case on to the read below, which gives the
    // fitting message.
    if (std::filesystem::file_size(*options_.replay, sizeError) > RideFile::kMaxBytes && !sizeError) {
        read.error = options_.replay->string() + ": is larger than a ride may be (" + std::to_string(RideFile::kMaxBytes) + " bytes)";
    } else {
        std::ifstream in(*options_.replay, std::ios::binary);
        std::ostringstream text;
        if (!in || !(text << in.rdbuf())) {
            read.error = options_.replay->string() + ": cannot be read (no such file, or no permission)";
        } else if (RideFile::looksLikeRide(text.str())) {
            ReadRide ride = RideFile::parse(text.str(), options_.replay->string());
            read.error = std::move(ride.error);
            read.recording = std::move(ride.ride.recording);
            // Only a ride file carries this. reportVerified passes it on beside what the replay
            // measured.
            if (read.error.empty()) replayMeta_ = ride.ride.meta;
        } else {
            read = engine::RecordingReader::parse(text.str(), options_.replay->string());
        }
    }
    if (read.error.empty()) {
        read.error = applyRecordedFlags(read.recording.start.flags, options_);
        if (!read.error.empty()) read.error = options_.replay->string() + ": " + read.error;
    }
    if (!read.error.empty()) {
        engine::Log::error("replay ", read.error);
        return false;
    }
    // Seed and scene are fields of their own in the recording, apart from its flags. parseOptions
    // refuses --seed and --scene with a replay, so no choice of the player is overwritten here.
    options_.seed = read.recording.start.seed;
    options_.scene = read.recording.start.scene;
    replayRecording_ = std::move(read.recording);
    return true;
}

bool GameApp::makeReplayFolder() {
    // A replay never touches the player's own data: it starts from the recorded settings.
    std::string pattern = (std::filesystem::temp_directory_path() / "flipline-replay-XXXXXX").string();
    // mkdtemp writes the real name over the six X's, so the pattern must be a writable string that
    // ends in them.
    if (!mkdtemp(pattern.data())) {
        engine::Log::error("replay: cannot make a data folder under ", std::filesystem::temp_directory_path().string(),
                           " (give one with --data-dir)");
        return false;
    }
    // Remembered apart from dataDir, so that tearDown deletes only a folder made here and leaves
    // one given with --data-dir alone.
    replayFolder_ = pattern;
    options_.dataDir = replayFolder_;
    return true;
}

void GameApp::openPlayerData() {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        engine::Log::error("data folder ", dataDir_.string(), " cannot be created (", ec.message(),
                           "); the game runs without saving until it can write there");
    }
    engine::Prefs::open(dataDir_);
    engine::Device::open(dataDir_);
    engine::Input::setBindings(engine::ActionBindings::loadOrCreate(dataDir_));
    if (options_.osLevel) engine::Device::overrideOsLevel(*options_.osLevel);
    if (options_.memoryMb) engine::Device::overrideMemoryMb(*options_.memoryMb);
    if (options_.now) engine::Clock::overrideNow(*options_.now);
    // Without --seed the same fixed number is used each time, so such runs start with the same
    // random streams.
    engine::Random::seed(options_.seed.value_or(0x5eed));
    RideDebug::keys = options_.debugKeys;
}

bool GameApp::startServices() {
    engine::Sdk::setDataFolder(dataDir_);
    // The shipped ad settings serve a player's folder that has none of its own.
    if (!engine::AdSdk::hasMediationSettings()) {
        engine::AdSdk::loadSettings(std::filesystem::path(FLIPLINE_CONTENT_DIR) / "sdk");
    }
    // Applied after the settings files, so these pairs go over them. The text passed a check when
    // the flags were read, but a failure here still stops the run.
    if (options_.ads) {
        std::string error;
        if (!engine::AdSdk::configure(*options_.ads, error)) {
            engine::Log::error("flag --ads: ", error);
            return false;
        }
    }
    GameStateDump::registerSection();
    return true;
}

// The start request goes in first, then a replay's recorded state over it, and then a recording
// captures the result. All of this happens before the scene is asked for, so what is captured is
// the state before any frame has run.
bool GameApp::loadFirstScene() {
    content::configureLayers();
    content::registerGameScenes();
    content::StartRequest start;
    start.level = options_.level;
    start.bike = options_.bike;
    start.scene = options_.scene;
    start.gallery = options_.gallery;
    content::applyStartRequest(start);
    if (replayRecording_ && !startReplay()) return false;
    if (options_.record && !startRecording()) return false;
    engine::SceneManager::loadScene(options_.scene.value_or(SceneIndex::Splash));
    return true;
}

// Brings the game to the recorded starting point, first its state and then its stored keys, and
// hands the recording to a ReplayFeed that gameFrame reads from.
bool GameApp::startReplay() {
    const engine::RecordingStart& start = replayRecording_->start;
    if (std::string error = applyStartState(start.state); !error.empty()) {
        engine::Log::error("replay ", options_.replay->string(), ": ", error);
        return false;
    }
    std::vector<std::string> extra;
    // Collects stored keys that the recording does not know. They are left in place and only
    // warned about, since they may belong to a folder the player chose with --data-dir.
    for (const auto& [key, value] : engine::Prefs::entries()) {
        bool recorded = false;
        for (const auto& entry : start.prefs) recorded = recorded || entry.first == key;
        if (!recorded) extra.push_back(key);
    }
    if (!extra.empty()) {
        engine::Log::warn("replay: the data folder holds ", extra.size(), " stored key(s) the recording did not start with (",
                          extra.front(), extra.size() > 1 ? ", ..." : "", "): the ride may differ");
    }
    for (const auto& [key, value] : start.prefs) {
        // A stored value is either a 32-bit integer or a string; std::get would throw for anything
        // else.
        if (const auto* i = std::get_if<std::int32_t>(&value)) {
            engine::Prefs::setInt(key, *i);
        } else {
            engine::Prefs::setString(key, std::get<std::string>(value));
        }
    }
    // Only a window can differ here, because openFrontEnd already made a headless screen in the
    // recorded size.
    if (frontEnd_->isWindowed() &&
        (frontEnd_->screenWidth() != start.screenWidth || frontEnd_->screenHeight() != start.screenHeight)) {
        engine::Log::warn("replay: the window is ", frontEnd_->screenWidth(), "x", frontEnd_->screenHeight(),
                          " but the recording was made at ", start.screenWidth, "x", start.screenHeight,
                          ": pointer input may land elsewhere");
    }
    ReplayFeed::Handlers handlers;
    handlers.background = [this](bool background) { sendToBackground(background); };
    handlers.screen = [this](int width, int height) { frontEnd_->setScreenSize(width, height); };
    // start refers into replayRecording_, so it must not be used after this move.
    replay_ = std::make_unique<ReplayFeed>(std::move(*replayRecording_), std::move(handlers));
    // An optional that was moved from still counts as holding a value, so it is emptied
    // explicitly.
    replayRecording_.reset();
    return true;
}

// Describes the present moment as the start of a recording, for startRecording and rideStart
// alike. shaping is a copy, so filling in device values leaves options_ as it was.
engine::RecordingStart GameApp::startOf(AppOptions shaping, int scene) const {
    engine::RecordingStart start;
    start.seed = engine::Random::currentSeed();
    start.scene = scene;
    // The device values the game reads go along, so a replay on another machine reads these.
    if (!shaping.osLevel) shaping.osLevel = engine::Device::osLevel();
    if (!shaping.memoryMb) shaping.memoryMb = engine::Device::memoryMb();
    start.flags = recordedFlags(shaping);
    start.screenWidth = frontEnd_->screenWidth();
    start.screenHeight = frontEnd_->screenHeight();
    start.state = captureStartState();
    start.prefs = engine::Prefs::entries();
    return start;
}

// Has to run before the first frame, because the seed, state and stored keys are taken as they are
// now.
bool GameApp::startRecording() {
    const engine::RecordingStart start = startOf(options_, options_.scene.value_or(0));
    recorder_ = std::make_unique<RunRecorder>();
    std::string error;
    if (!recorder_->open(*options_.record, start, error)) {
        engine::Log::error("flag --record: ", error);
        return false;
    }
    return true;
}

AutomationHooks GameApp::makeHooks() {
    // The key, widget and screenshot hooks come from the front end; the ones added below need the
    // app itself.
    AutomationHooks hooks = frontEnd_->hooks();
    hooks.dump = [](const std::filesystem::path& file) -> std::string {
        return engine::StateDump::writeTo(file.string()) ? "" : "cannot write the state dump to " + file.string();
    };
    hooks.background = [this](bool background) { sendToBackground(background); };
    hooks.ride = [this](const std::filesystem::path& file) -> std::string {
        // Only the input of the recording is used. Its seed, state and stored keys are not
        // applied, so the script has to bring the game to a fitting point first.
        engine::ReadRecording read = engine::RecordingReader::load(file);
        if (!read.error.empty()) return read.error;
        ReplayFeed::Handlers handlers;
        handlers.background = [this](bool background) { sendToBackground(background); };
        // A recording's first frame runs before its first scene is in (loads land at the end of a
        // frame): its frame 2 is the first frame of the scene running now.
        scriptRideOffset_ = framesRun_ - 1;
        // If 100 frames have run when the script asks for the ride, the offset is 99. The same
        // gameFrame call then feeds frame 101 - 99 = 2.
        scriptRide_ = std::make_unique<ReplayFeed>(std::move(read.recording), std::move(handlers));
        return {};
    };
    hooks.riding = [this] { return scriptRide_ && !scriptRide_->finished(framesRun_ - scriptRideOffset_); };
    hooks.setNow = [](const std::string& date) -> std::string {
        auto parsed = engine::parseDateTime(date);
        if (!parsed) return "bad date '" + date + "'";
        engine::Clock::overrideNow(*parsed);
        return {};
    };
    return hooks;
}

// A replay is only measured. A normal run also keeps its best rides, unless it rides the gallery
// or gameBinary() is empty; in those cases rideWatch_ and bestRides_ stay null, which is why other
// methods test them.
void GameApp::startRideWatch() {
    if (options_.replay) {
        rideWatch_ = std::make_unique<RideWatch>(RideWatch::Mode::Measure, RideWatch::Hooks{});
    } else if (!options_.gallery && !RideCheck::gameBinary().empty()) {
        bestRides_ = std::make_unique<BestRides>(dataDir_);
        RideWatch::Hooks hooks;
        hooks.rideStart = [this] { return rideStart(); };
        // Uses bestRides_ through this, so the watch must be gone before bestRides_ is; tearDown
        // resets them in that order.
        hooks.onFinish = [this](RideRecord ride) { bestRides_->offer(std::move(ride)); };
        rideWatch_ = std::make_unique<RideWatch>(RideWatch::Mode::TakeRides, std::move(hooks));
        // Only a player's run races its kept rides: a check or a replay making ghosts would check again.
        GhostHooks::install(dataDir_);
        if (frontEnd_->isWindowed()) {
            drops_ = std::make_unique<RideImport>(dataDir_, FLIPLINE_CONTENT_DIR, [](const std::string& line) {
                engine::Log::info(line);
                // The menu exists only at times, so the line always goes to the log and is shown
                // on screen only when there is a menu.
                if (MainMenu* menu = MainMenu::Instance.get()) menu->showMessage(line);
            });
        }
    }
    // Last of the systems: it sees the frame after physics put the bodies where they are.
    if (rideWatch_) engine_->addSystem(rideWatch_.get());
}

// Describes a ride beginning now. The level and bike come from the menu's current choice instead
// of the flags, and the scene is gameplay, so a replay of it goes straight to the ride.
engine::RecordingStart GameApp::rideStart() const {
    AppOptions shaping = options_;
    shaping.level = MainMenu::CurrentLevel;
    shaping.bike = MainMenu::CurrentBike;
    shaping.now = engine::Clock::now();
    return startOf(shaping, SceneIndex::Gameplay);
}

// The one path for going to the background and back, whether the window, a replay or a script
// asks. The recorder and the ride watch are told before the engine reacts.
void GameApp::sendToBackground(bool background) {
    if (recorder_) recorder_->noteBackground(background);
    if (rideWatch_) rideWatch_->noteBackground(background);
    // A phone reports focus loss before the pause, and the resume before focus.
    if (background) {
        engine_->sendApplicationFocus(false);
        engine_->sendApplicationPause(true);
    } else {
        engine_->sendApplicationPause(false);
        engine_->sendApplicationFocus(true);
    }
}

void GameApp::openFrontEnd() {
    if (!options_.headless) {
        // Frames drawn offscreen serve scripts and screenshots; a player would see nothing.
        const bool allowOffscreen = options_.script || options_.screenshot;
        std::string error;
        engine::WindowDesc desc;
        // Reads from dataDir_, so openPlayerData must have run.
        engine::WindowSettings::load(dataDir_ / engine::WindowSettings::kFileName, {}).applyTo(desc);
        frontEnd_ = FrontEnd::windowed(desc, [this](bool background) { sendToBackground(background); },
                                       allowOffscreen, error, !options_.noSound);
        if (!frontEnd_) {
            // Leaves frontEnd_ empty, so the block below builds the headless one.
            offerHeadlessDemo(error);
        } else {
            // Set only when a window was opened; headless runs keep the device's own setting.
            engine::Device::setUrlLaunch(engine::UrlLaunch::Launch);
        }
    }
    if (!frontEnd_) {
        // A replay lays out for the screen it was recorded on, so pointer input lands where it did.
        const bool recorded = replayRecording_.has_value();
        frontEnd_ = FrontEnd::headless(recorded ? replayRecording_->start.screenWidth : FrontEnd::kHeadlessWidth,
                                       recorded ? replayRecording_->start.screenHeight : FrontEnd::kHeadlessHeight,
                                       !options_.noSound);
    }
}

void GameApp::offerHeadlessDemo(const std::string& why) {
    std::fprintf(stderr,
                 "flipline: %s; running the headless demo instead (try --headless --frames N --dump-state FILE)\n",
                 why.c_str());
    // run() chooses its loop by this flag, so without it the demo would be paced in real time like
    // a window.
    options_.headless = true;
    // With no window to close, the demo needs a limit of its own. A --frames value from the
    // command line is kept.
    if (!options_.frames) options_.frames = kDemoFrames;
}

bool GameApp::pumpEvents() {
    if (!frontEnd_->pumpEvents()) return false; // the player closed the window
    // The size is reported every turn, since the player can resize the window at any time.
    if (recorder_) recorder_->noteScreen(frontEnd_->screenWidth(), frontEnd_->screenHeight());
    if (rideWatch_) rideWatch_->noteScreen(frontEnd_->screenWidth(), frontEnd_->screenHeight());
    for (const std::filesystem::path& file : frontEnd_->takeDroppedFiles()) {
        if (drops_) drops_->add(file);
        else engine::Log::warn("a file dropped on the window (", file.string(), ") is not taken in by this run");
    }
    return true;
}

// Plays the frame with number framesRun_ + 1; false ends the run. Input from the replay, the
// script and the script's ride goes in before the tick, so this frame already reacts to it.
// Recording and the polls follow once the frame is counted.
bool GameApp::gameFrame() {
    if (replay_) {
        // Asked before feeding, so a recording that is already over gets no extra frame. The same
        // test after the tick ends the run without another turn.
        if (replay_->finished(framesRun_)) return false;
        replay_->feed(framesRun_ + 1);
    }
    if (script_) {
        const ScriptRunner::Status status = script_->step();
        if (status == ScriptRunner::Status::Failed) {
            exitCode_ = 1;
            return false;
        }
        // A script ending with `stay` leaves the game running after its last command.
        if (status == ScriptRunner::Status::Finished && !script_->stays()) return false;
    }
    // Comes after the script step, because that step may have just started the ride and its first
    // frame is due now.
    if (scriptRide_) scriptRide_->feed(framesRun_ + 1 - scriptRideOffset_);
    engine_->tick(kGameFrame);
    // The game's clock moves by game frames, not real time, so a headless run at full speed sees
    // the same dates as one in a window.
    engine::Clock::advance(kGameFrame);
    ++framesRun_;
    if (recorder_) recorder_->endOfFrame();
    if (bestRides_) bestRides_->poll();
    if (drops_) drops_->poll();
    // Counts game time: five seconds are about 300 frames, which pass much faster in a headless
    // run.
    secondsSinceRetry_ += kGameFrame;
    if (secondsSinceRetry_ >= kPrefsRetrySeconds) {
        secondsSinceRetry_ = 0;
        if (engine::Prefs::pendingCount() > 0) engine::Prefs::retryPending();
    }
    if (options_.frames && framesRun_ >= *options_.frames) return false;
    if (replay_ && replay_->finished(framesRun_)) return false;
    return !engine::Device::quitRequested();
}

// Once the window is closed, no further frame is played.
bool GameApp::turn() { return pumpEvents() && gameFrame(); }

// Each pass turns the real time since the last one into whole game frames. On a 144 Hz display a
// pass lasts about 6.9 ms, so two passes owe nothing and the third owes one frame.
void GameApp::runPaced() {
    FrameClock clock;
    FrameAccumulator owed;
    double playedSeconds = 0;
    int64_t drawn = 0;
    bool running = true;
    while (running && pumpEvents()) {
        const double seconds = clock.lap();
        playedSeconds += seconds;
        const int due = owed.advance(seconds);
        // A loop that fell behind runs the frames it owes but draws only the last of them.
        for (int i = 0; i < due && running; ++i) {
            // A pass of 0.05 s owes three frames: the first two run with drawing off and the third
            // is drawn.
            frontEnd_->setPresenting(i + 1 == due);
            running = gameFrame();
        }
        // The inner loop can stop early while drawing is off. Switching it on again lets end()
        // still draw a frame for a screenshot.
        frontEnd_->setPresenting(true);
        if (due > 0) ++drawn;
        clock.waitForCap(kWindowFrameCap);
    }
    // Keeps the rate below from dividing by zero when the loop ended before any time passed.
    if (playedSeconds > 0) {
        engine::Log::info("played ", framesRun_, " game frames in ", playedSeconds, " s (", framesRun_ / playedSeconds,
                          " per second), ", drawn, " drawn");
    }
}

int GameApp::run() {
    // Import and export return before begin(), so they open no front end and load no scene.
    if (options_.importRide) return importRide();
    if (options_.exportRide) return exportRide();
    // begin() can turn options_.headless on when no window opens, so the choice of loop below has
    // to come after it.
    if (!begin()) return 2;
    // Every run advances in 1/60 s game frames. Headless and scripted runs take them as fast as
    // the machine allows; a player's window takes them as real time passes.
    if (!options_.headless && !options_.script) {
        runPaced();
    } else {
        while (turn()) {
        }
    }
    return end();
}

bool GameApp::begin() { return setUp(); }

bool GameApp::step() { return turn(); }

// The recording is closed first, so the extra tick for a screenshot stays out of it. The state
// dump and hash come last and describe the state after that tick. The result of a ride check
// replaces only an exit code of 0, so an earlier failure is kept.
int GameApp::end() {
    finishRecording();
    if (options_.verifyRide) {
        const int verified = reportVerified();
        if (!exitCode_) exitCode_ = verified;
    }
    if (bestRides_) bestRides_->finish(kCheckGrace);
    if (options_.screenshot) writeFinalScreenshot();
    reportEnd();
    return exitCode_;
}

void GameApp::finishRecording() {
    if (!recorder_) return;
    std::string error;
    if (!recorder_->finish(framesRun_, error)) {
        engine::Log::error("flag --record: ", error);
        if (!exitCode_) exitCode_ = 1;
    }
    // Once this is empty, a second call does nothing and later background changes are no longer
    // noted.
    recorder_.reset();
}

void GameApp::reportEnd() {
    if (options_.dumpState && !engine::StateDump::writeTo(options_.dumpState->string())) exitCode_ = 1;
    if (options_.printHash) std::printf("state hash %s\n", engine::StateDump::hash(engine::StateDump::build()).c_str());
}

int GameApp::reportVerified() {
    engine::Recording ridden;
    if (replay_) {
        ridden = replay_->recording();
        // The poses this replay drew, for the ghost and the viewer (a file's own are not trusted).
        ridden.poses = drawnPoses();
    }
    RideRuns::Verified verified;
    // --verify-ride always sets replay as well, so there is a path here.
    verified.file = options_.replay->string();
    verified.said = replayMeta_;
    // What this run measured goes next to what the file said. Without a ride watch there is no
    // measurement to pass on.
    verified.got = rideWatch_ ? rideWatch_->measured() : std::nullopt;
    verified.out = options_.rideOut;
    verified.keepFaster = options_.keepFaster;
    return RideRuns::reportVerified(verified, std::move(ridden));
}

// Reads the first PoseRecorder in the running scene. Without an engine or a recorder the list is
// empty.
std::vector<engine::PoseSample> GameApp::drawnPoses() const {
    if (!engine_) return {};
    const std::vector<PoseRecorder*> recorders = engine_->findObjectsOfType<PoseRecorder>();
    return recorders.empty() ? std::vector<engine::PoseSample>{} : recorders.front()->track().samples();
}

// setUp has not run, so dataDir_ is not filled yet and the folder is worked out from the options
// here, as it is in exportRide.
int GameApp::importRide() {
    return RideRuns::importRide(*options_.importRide, options_.dataDir.empty() ? defaultDataDir() : options_.dataDir,
                                FLIPLINE_CONTENT_DIR);
}

int GameApp::exportRide() {
    const auto [level, bike] = *options_.exportRide;
    return RideRuns::exportRide(level, bike, options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
}

void GameApp::writeFinalScreenshot() {
    // A headless run gets its refusal here, which skips the tick and turns an exit code of 0 into
    // 1.
    std::string problem = frontEnd_->requestScreenshot(options_.screenshot->string());
    if (problem.empty()) {
        // A tick of zero seconds outside gameFrame: it adds nothing to framesRun_ and does not
        // move the game's clock.
        engine_->tick(0); // draws the frame the screenshot is taken of
        problem = frontEnd_->screenshotResult();
    }
    if (!problem.empty()) {
        engine::Log::error("screenshot ", options_.screenshot->string(), ": ", problem);
        if (!exitCode_) exitCode_ = 1;
    }
}

void GameApp::tearDown() {
    // Without a front end there is nothing to undo. This also makes a second call harmless, since
    // the first one empties frontEnd_.
    if (!frontEnd_) return;
    // The window's settings must be read while it still exists, so this comes before the front end
    // is destroyed.
    if (const engine::Window* window = frontEnd_->window()) {
        engine::WindowSettings::of(*window).save(dataDir_ / engine::WindowSettings::kFileName);
    }
    engine::StateDump::removeSection("prefs");
    engine::StateDump::removeSection("device");
    // The script's hooks point into the front end and this object, so the runner goes before them.
    script_.reset();
    // The engine holds only a plain pointer to the watch, so it must let go before the watch is
    // deleted.
    if (rideWatch_ && engine_) engine_->removeSystem(rideWatch_.get());
    rideWatch_.reset();
    bestRides_.reset();
    drops_.reset();
    GhostHooks::remove();
    engine_ = nullptr;
    frontEnd_.reset(); // the engine and its systems
    engine::Sdk::close(); // joins the service workers before anything they use goes away
    engine::Prefs::close();
    if (!replayFolder_.empty()) {
        // With an error code a failed removal is ignored; the throwing form could end the program,
        // as this runs inside the destructor.
        std::error_code ec;
        std::filesystem::remove_all(replayFolder_, ec);
    }
}

} // namespace flipline
