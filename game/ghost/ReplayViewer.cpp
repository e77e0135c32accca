/*
 * Replays a PoseTrack on a copied bike, with seconds_ as the single position that everything shown
 * is derived from. open() builds the copy, gives it to the GhostRider with the track, switches
 * cameras and fades what lies beneath; close() gives the screen back. update() only advances
 * seconds_, and lateUpdate() then poses the copy, places the camera and refreshes the controls.
 * Seeks change the same number and redraw at once. A non-null track_ is what marks the viewer as
 * open.
 */
#include "game/ghost/ReplayViewer.h"

#include "game/ghost/GhostModel.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/PoseRecorder.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Time.h"
#include "platform/math/NumberText.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// The side view the ride is ridden with, a little further out; the orbit circles lower and closer.
const engine::Vector3 kFollowOffset{0, 2.8f, -14};      // metres from the bike
constexpr float kFollowPitch = 6;                       // degrees down
constexpr float kOrbitDistance = 8;                     // metres
constexpr float kOrbitHeight = 2.5f;                    // metres above the bike

// "00:07.25": minutes and seconds to the hundredth.
std::string clockText(double seconds) {
    seconds = std::max(seconds, 0.0);
    // Rounding to whole hundredths comes before the split so that it carries: 59.996 s becomes
    // 6000 hundredths and prints as 01:00.00, not 00:60.00.
    const int hundredths = static_cast<int>(std::floor(seconds * 100 + 0.5));
    char out[32];
    std::snprintf(out, sizeof out, "%02d:%02d.%02d", hundredths / 6000, (hundredths / 100) % 60, hundredths % 100);
    return out;
}

std::string speedText(float speed) {
    char out[16];
    // Two significant digits keep the slow speeds exact, giving 0.25x and 0.5x, while 1 and 2
    // print without decimals.
    std::snprintf(out, sizeof out, speed < 1 ? "%.2gx" : "%.0fx", static_cast<double>(speed));
    return out;
}
} // namespace

GhostRider* ReplayViewer::rider() const { return gameObject()->getComponent<GhostRider>(); }

bool ReplayViewer::open(std::shared_ptr<const PoseTrack> track, int bike) {
    const GameManager* manager = GameManager::instance.get();
    const engine::GameObject* bikes = manager ? manager->playerBike.get() : nullptr;
    // A negative bike is turned away before the cast, which would make it a huge index.
    const engine::GameObject* model = bikes && bike >= 0 ? bikes->child(static_cast<size_t>(bike)) : nullptr;
    if (!track || track->empty() || !model) {
        engine::Log::warn("replay viewer: there is no ride to play", model ? "" : " (no such bike model)");
        return false;
    }
    GhostRider* r = rider();
    if (!r) r = gameObject()->addComponent<GhostRider>();
    // The copy of an earlier opening goes first, so that copies do not pile up under the viewer.
    if (engine::GameObject* old = r->ghost.get()) engine::destroy(old);
    engine::GameObject* copy = GhostModel::buildSolid(*model, "ReplayBike", &transform());
    // Passes the path of the level's model rather than the copy's, because the track names its
    // bodies by their paths in the recorded scene.
    if (!r->play(track, copy, model->path())) {
        engine::destroy(copy);
        engine::Log::warn("replay viewer: the ride has no pose of ", model->path());
        return false;
    }
    track_ = std::move(track);
    // The first frame ends at 1/60 s, so playback begins there and not at 0.
    seconds_ = track_->secondsAt(static_cast<double>(track_->firstFrame()));
    playing_ = true;
    speed_ = 1;
    orbiting_ = false;
    if (engine::Slider* s = scrub.get()) {
        // While this is set slid() does nothing, so a change the slider reports because of its new
        // range is not taken for a seek.
        settingSlider_ = true;
        s->setRange(0, static_cast<float>(track_->seconds()));
        settingSlider_ = false;
    }
    switchCameras(true);
    cover(true);
    if (engine::GameObject* controls = panel.get()) controls->setActive(true);
    show();
    return true;
}

void ReplayViewer::watchRideJustRidden() {
    const PoseRecorder* kept = recorder.get();
    if (!kept || kept->track().empty()) {
        engine::Log::warn("replay viewer: this ride kept no poses to play");
        return;
    }
    // The viewer gets its own copy of the poses, since the recorder may still be appending the
    // seconds after the finish.
    open(std::make_shared<PoseTrack>(kept->track()), MainMenu::CurrentBike);
}

void ReplayViewer::close() {
    // A second close() stops here and leaves the cameras and the covered panel as they are.
    if (!track_) return;
    track_.reset();
    playing_ = false;
    if (GhostRider* r = rider()) r->stop();
    switchCameras(false);
    if (engine::GameObject* controls = panel.get()) controls->setActive(false);
    cover(false);
}

void ReplayViewer::cover(bool hidden) {
    engine::GameObject* covered = hideWhileOpen.get();
    if (!covered) return;
    // Faded out rather than switched off: what it runs (a count, a pending offer) goes on under the viewer.
    auto* group = covered->getComponent<engine::CanvasGroup>();
    // The added group stays on the object after closing and is found again at the next opening.
    if (!group) group = covered->addComponent<engine::CanvasGroup>();
    group->alpha = hidden ? 0 : 1;
    group->interactable = !hidden;
    group->blocksRaycasts = !hidden;
}

void ReplayViewer::switchCameras(bool toViewer) {
    engine::Camera* own = camera.get();
    if (!own || !engine::Engine::exists()) return;
    if (toViewer) {
        covered_.clear();
        for (engine::Camera* c : engine::Engine::current().findObjectsOfType<engine::Camera>()) {
            // Only cameras that are on get remembered, so one that was already off is not switched
            // on by closing.
            if (c != own && c->enabled()) {
                covered_.push_back(c);
                c->setEnabled(false);
            }
        }
        own->gameObject()->setActive(true);
        own->setEnabled(true);
        return;
    }
    own->gameObject()->setActive(false);
    for (const auto& c : covered_) {
        // A camera destroyed in the meantime comes back as null and is passed over.
        if (engine::Camera* back = c.get()) back->setEnabled(true);
    }
    covered_.clear();
}

void ReplayViewer::togglePlay() {
    if (!track_) return;
    // Play at the end starts the ride over.
    if (!playing_ && seconds_ >= track_->seconds()) seconds_ = 0;
    playing_ = !playing_;
    refreshControls();
}

void ReplayViewer::setSpeed(float speed) {
    // Only the listed speeds are taken: 0.5 matches, while 1.5 leaves speed_ as it was. The
    // refresh runs either way.
    for (float s : kSpeeds) {
        if (s == speed) speed_ = speed;
    }
    refreshControls();
}

void ReplayViewer::seek(double seconds) {
    if (!track_) return;
    // playing_ is left alone, so a seek during playback carries on from the new point and one
    // while paused stays paused.
    seconds_ = std::clamp(seconds, 0.0, track_->seconds());
    show();
}

void ReplayViewer::toggleCamera() {
    orbiting_ = !orbiting_;
    refreshControls();
    placeCamera();
}

void ReplayViewer::update() {
    if (!track_ || !playing_) return;
    // Real time: the ride's own clock may stand still under the viewer.
    seconds_ += static_cast<double>(engine::Time::unscaledDeltaTime()) * speed_;
    if (seconds_ >= track_->seconds()) {
        // Stopping exactly on the end lets the next togglePlay() recognise it and start over.
        seconds_ = track_->seconds();
        playing_ = false;
    }
}

void ReplayViewer::lateUpdate() {
    if (!track_) return;
    // The angle advances while paused and in the follow view too, at 24 degrees a second or one
    // circle in 15 s. The wrap at 360 keeps the float small enough to stay precise.
    orbitYaw_ = std::fmod(orbitYaw_ + engine::Time::unscaledDeltaTime() * kOrbitDegreesPerSecond, 360.0f);
    show();
}

void ReplayViewer::show() {
    // The copy is posed before the camera is placed, because placeCamera() reads the bike's
    // position; the other way round the view would trail by a frame.
    if (GhostRider* r = rider()) r->showFrame(frame());
    placeCamera();
    refreshControls();
}

void ReplayViewer::placeCamera() {
    engine::Camera* own = camera.get();
    GhostRider* r = rider();
    const engine::GameObject* bike = r ? r->ghost.get() : nullptr;
    if (!own || !bike) return;
    const engine::Vector3 at = bike->transform().position();
    engine::Transform& view = own->transform();
    if (!orbiting_) {
        // The offset is added along the world's axes and the bike's rotation is not used, so the
        // view stays level when the bike flips.
        view.setPositionAndRotation(at + kFollowOffset, engine::Quaternion::euler(kFollowPitch, 0, 0));
        return;
    }
    // Yaw 0 puts the camera 8 m away on the negative z side, the side the follow view uses, and
    // growing yaw swings it around the vertical axis. Height is added afterwards.
    const engine::Vector3 around = engine::Quaternion::euler(0, orbitYaw_, 0) * engine::Vector3(0, 0, -kOrbitDistance);
    view.setPosition(at + around + engine::Vector3(0, kOrbitHeight, 0));
    view.lookAt(at + engine::Vector3(0, 0.6f, 0));
}

void ReplayViewer::refreshControls() {
    if (!track_) return;
    if (engine::Slider* s = scrub.get()) {
        // Without this flag a change reported by the slider would come back through slid(), seek()
        // and show() to this very line, and would replace seconds_ with its value rounded to
        // float.
        settingSlider_ = true;
        s->setValue(static_cast<float>(seconds_));
        settingSlider_ = false;
    }
    if (engine::Text* t = clock.get()) t->setText(clockText(seconds_) + " / " + clockText(track_->seconds()) + "   " + speedText(speed_));
    if (engine::Text* t = playLabel.get()) t->setText(playing_ ? "Pause" : "Play");
    if (engine::Text* t = cameraLabel.get()) t->setText(orbiting_ ? "Follow" : "Orbit");
    // Both bounds are needed, since the list of backings may be shorter or longer than the list of
    // speeds.
    for (size_t i = 0; i < speedBackings.size() && i < kSpeeds.size(); ++i) {
        // Exact comparison works because speed_ only ever holds a value equal to an entry of
        // kSpeeds.
        if (engine::UiImage* b = speedBackings[i].get()) b->color = kSpeeds[i] == speed_ ? kChosenSpeed : kOtherSpeed;
    }
}

const engine::FieldTable& ReplayViewer::fields() const {
    using engine::field;
    using V = ReplayViewer;
    static const auto table = engine::FieldTable::of<ReplayViewer>(
        {
            field("panel", &V::panel),
            field("scrub", &V::scrub),
            field("clock", &V::clock),
            field("playLabel", &V::playLabel),
            field("cameraLabel", &V::cameraLabel),
            field("hideWhileOpen", &V::hideWhileOpen),
            field("camera", &V::camera),
            field("recorder", &V::recorder),
        },
        &Component::fields());
    return table;
}

const engine::MethodTable& ReplayViewer::methods() const {
    // These entries take no argument; setSpeed(), seek(), step() and slid() need a value and are
    // not in this table.
    static const auto table = engine::MethodTable::of<ReplayViewer>({
        {"watchRideJustRidden", &ReplayViewer::watchRideJustRidden},
        {"close", &ReplayViewer::close},
        {"togglePlay", &ReplayViewer::togglePlay},
        {"toggleCamera", &ReplayViewer::toggleCamera},
    });
    return table;
}
