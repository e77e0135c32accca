#include "content/scenes/GameplayGhost.h"

#include "content/scenes/ReplayScreen.h"
#include "content/scenes/UiParts.h"
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/GhostSetting.h"
#include "game/ghost/KeptRideWatch.h"
#include "game/ghost/PoseRecorder.h"
#include "game/ghost/ReplayViewer.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#ifndef FLIPLINE_CONTENT_DIR
#error "FLIPLINE_CONTENT_DIR names the content folder"
#endif

namespace content {

namespace {
// Under the timer and the progress bar, above where the checkpoint message shows.
constexpr engine::Vector2 kSplitAt{0, -112};   // canvas units from the top centre
constexpr engine::Vector2 kSplitSize{200, 36};
constexpr int kSplitText = 26;

// Under the pause panel's column of buttons (Resume, Retry, Home).
void addPauseSwitch(engine::GameObject* pause) {
    engine::GameObject* box = pause ? pause->findChild("Box") : nullptr;
    if (!box) return;
    engine::Button* b = ui::button("Ghost", box, {0, 1}, {40, -400}, {340, 56}, "Ghost: on", 28);
    auto* setting = b->gameObject()->addComponent<GhostSetting>();
    setting->text = b->gameObject()->findChild("Text")->getComponent<engine::Text>();
    setting->text->dumped = false; // nor one on the pause panel: a paused ride hashes as it did
    setting->onText = "Ghost: on";
    setting->offText = "Ghost: off";
    b->onClick.addCall<OnOffSetting>(setting, &OnOffSetting::Toggle);
}
// Beside the result's x2 offer, above Next, Retry and Home.
void addWatchButton(engine::GameObject* result, ReplayViewer* viewer) {
    engine::GameObject* row = result ? result->findChild("Box/Buttons") : nullptr;
    if (!row) return;
    engine::Button* watch = ui::button("WatchReplay", row, {0.5f, 1}, {210, 0}, {260, 64}, "Watch replay", 30);
    watch->onClick.addCall(viewer, &ReplayViewer::watchRideJustRidden);
    // A button added to the result must not move the hash of every ride that ends on it.
    watch->gameObject()->findChild("Text")->getComponent<engine::Text>()->dumped = false;
}
} // namespace

GameplayGhost GameplayGhost::build(engine::GameObject* hud, engine::GameObject* canvas, engine::GameObject* result,
                                   engine::GameObject* pause) {
    GameplayGhost out;
    GhostRace::registerSection();
    out.race = engine::GameObject::create("Ghost");
    auto* recorder = out.race->addComponent<PoseRecorder>();
    out.race->addComponent<GhostRider>();
    auto* race = out.race->addComponent<GhostRace>();
    race->ridesFolder = std::string(FLIPLINE_CONTENT_DIR) + "/rides";
    out.split = ui::widget("GhostSplit", hud, {0.5f, 1}, kSplitAt, kSplitSize);
    ui::backing(out.split, ui::kPanel)->cornerRadius = kSplitSize.y / 2;
    race->splitText = ui::caption(out.split, "", kSplitText);
    race->splitBox = out.split;
    out.split->setActive(false);
    engine::GameObject* holder = engine::GameObject::create("Replay");
    const ReplayScreen replay = ReplayScreen::build(canvas, holder);
    out.viewer = replay.viewer;
    holder->addComponent<KeptRideWatch>()->viewer = replay.viewer;
    out.viewer->recorder = recorder;
    out.viewer->hideWhileOpen = result;
    addPauseSwitch(pause);
    addWatchButton(result, out.viewer);
    return out;
}

} // namespace content
