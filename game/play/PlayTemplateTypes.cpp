/*
 * Binds the level play components to the type names that template files use, so that a template
 * can ask for a component by text.
 */
#include "game/play/PlayTemplateTypes.h"

#include "game/play/CameraRotateSwitcher.h"
#include "game/play/Checkpoint.h"
#include "game/play/GarageCamera.h"
#include "game/play/MusicDucking.h"
#include "game/play/SpeedoMeter.h"
#include "game/play/TutorialHint.h"
#include "game/play/FailPanelControler.h"
#include "game/play/FailPanelLoading.h"
#include "game/play/FirstPosInlevel.h"
#include "game/play/GameManager.h"
#include "game/play/HideUI.h"
#include "game/play/HideUiControler.h"
#include "game/play/ResultPanel.h"
#include "game/play/TryBikeOfferText.h"
#include "platform/core/TemplateFile.h"

// Each string is the value a template writes under "type", so renaming one breaks the templates
// that use it, even if the class keeps its name. A new component needs both its header above and a
// line here.
void PlayTemplateTypes::registerAll() {
    engine::TemplateFile::registerType<GameManager>("GameManager");
    engine::TemplateFile::registerType<FirstPosInlevel>("FirstPosInlevel");
    engine::TemplateFile::registerType<Checkpoint>("Checkpoint");
    engine::TemplateFile::registerType<ResultPanel>("ResultPanel");
    engine::TemplateFile::registerType<FailPanelLoading>("FailPanelLoading");
    engine::TemplateFile::registerType<FailPanelControler>("FailPanelControler");
    engine::TemplateFile::registerType<HideUiControler>("HideUiControler");
    engine::TemplateFile::registerType<HideUI>("HideUI");
    engine::TemplateFile::registerType<SpeedoMeter>("SpeedoMeter");
    engine::TemplateFile::registerType<TutorialHint>("TutorialHint");
    engine::TemplateFile::registerType<CameraRotateSwitcher>("CameraRotateSwitcher");
    // The type name follows the class, not its header, which is GarageCamera.h.
    engine::TemplateFile::registerType<InspectCamera>("InspectCamera");
    engine::TemplateFile::registerType<MusicDucking>("MusicDucking");
    engine::TemplateFile::registerType<TryBikeOfferText>("TryBikeOfferText");
}
