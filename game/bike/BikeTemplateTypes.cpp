/*
 * Binds text names to the bike's component classes, one registration per class and nothing else,
 * so that a file can ask for a component by name.
 */
#include "game/bike/BikeTemplateTypes.h"

#include "game/bike/AnimWinCharactorScripts.h"
#include "game/bike/BikeAudio.h"
#include "game/bike/BikeController.h"
#include "game/bike/BikeRotationScript.h"
#include "game/bike/BikeSkid.h"
#include "game/bike/RagdollRest.h"
#include "game/bike/RagdollView.h"
#include "game/bike/RideSounds.h"
#include "game/bike/RiderPose.h"
#include "game/bike/SkidMarksDestr.h"
#include "game/bike/ViewPlayerAnimControler.h"
#include "game/bike/carScript.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/MyControl.h"
#include "game/bike/player.h"
#include "game/bike/controlHub.h"
#include "platform/core/TemplateFile.h"

void BikeTemplateTypes::registerAll() {
    // The string is what a file has to spell, not the C++ name. The two match here, but the
    // compiler does not compare them: renaming a class leaves the old string in force, and
    // changing a string cuts off the files that still use the old one. A further component needs
    // its header among the includes and a line of its own here.
    engine::TemplateFile::registerType<BikeController>("BikeController");
    engine::TemplateFile::registerType<controlHub>("controlHub");
    engine::TemplateFile::registerType<BodyTrigger>("BodyTrigger");
    engine::TemplateFile::registerType<player>("player");
    engine::TemplateFile::registerType<MyControl>("MyControl");
    engine::TemplateFile::registerType<BikeRotationScript>("BikeRotationScript");
    engine::TemplateFile::registerType<BikeAudio>("BikeAudio");
    engine::TemplateFile::registerType<BikeSkid>("BikeSkid");
    engine::TemplateFile::registerType<SkidMarksDestr>("SkidMarksDestr");
    engine::TemplateFile::registerType<RagdollView>("RagdollView");
    engine::TemplateFile::registerType<RagdollRest>("RagdollRest");
    engine::TemplateFile::registerType<AnimWinCharactorScripts>("AnimWinCharactorScripts");
    engine::TemplateFile::registerType<ViewPlayerAnimControler>("ViewPlayerAnimControler");
    engine::TemplateFile::registerType<carScript>("carScript");
    engine::TemplateFile::registerType<RideSounds>("RideSounds");
    engine::TemplateFile::registerType<RiderPose>("RiderPose");
}
