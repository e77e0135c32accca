/*
 * Ties the type names written in template data to the menu's component classes. A single static
 * call makes every binding and hands it to TemplateFile, so no state is kept here. A component
 * that a menu template is to name needs its header included above and a line in the list below.
 */
#include "game/menu/MenuTemplateTypes.h"

#include "game/menu/CameraSelectLevel.h"
#include "game/menu/DailyDayView.h"
#include "game/menu/GameSettingControler.h"
#include "game/menu/GiftControler.h"
#include "game/menu/LevelSelectControler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/PlayScript.h"
#include "game/menu/PolicyViewScripts.h"
#include "game/menu/ProgressStore.h"
#include "game/menu/QuitConfirm.h"
#include "game/menu/RatesUsView.h"
#include "game/menu/Rotate.h"
#include "game/menu/Turntable.h"
#include "game/menu/UnlockBikeCompleteView.h"
#include "game/menu/UnsavedWarning.h"
#include "game/menu/WorldLabel.h"
#include "game/menu/myGradient.h"
#include "platform/core/TemplateFile.h"

void MenuTemplateTypes::registerAll() {
    using engine::TemplateFile;
    // The string is what a template gives as "type", and the class in angle brackets is what that
    // name stands for. The compiler does not compare the two, so a misspelt string still builds.
    // Renaming a class must leave its string alone, or the templates that use the old name no
    // longer match.
    TemplateFile::registerType<MainMenu>("MainMenu");
    TemplateFile::registerType<PlayScript>("PlayScript");
    TemplateFile::registerType<LevelSelectControler>("LevelSelectControler");
    TemplateFile::registerType<CameraSelectLevel>("CameraSelectLevel");
    TemplateFile::registerType<Rotate>("Rotate");
    TemplateFile::registerType<DailyDayView>("DailyDayView");
    TemplateFile::registerType<GameSettingControler>("GameSettingControler");
    TemplateFile::registerType<GiftControler>("GiftControler");
    TemplateFile::registerType<UnlockBikeCompleteView>("UnlockBikeCompleteView");
    TemplateFile::registerType<RatesUsView>("RatesUsView");
    TemplateFile::registerType<PolicyViewScripts>("PolicyViewScripts");
    TemplateFile::registerType<myGradient>("myGradient");
    TemplateFile::registerType<QuitConfirm>("QuitConfirm");
    TemplateFile::registerType<Turntable>("Turntable");
    TemplateFile::registerType<WorldLabel>("WorldLabel");
    TemplateFile::registerType<UnsavedWarning>("UnsavedWarning");
    TemplateFile::registerType<ProgressStore>("ProgressStore");
}
