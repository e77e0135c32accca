#include "game/bike/BikeTemplateTypes.h"

#include "game/bike/BikeController.h"
#include "game/bike/BodyTrigger.h"
#include "game/bike/MyControl.h"
#include "game/bike/player.h"
#include "game/bike/controlHub.h"
#include "platform/core/TemplateFile.h"

void BikeTemplateTypes::registerAll() {
    engine::TemplateFile::registerType<BikeController>("BikeController");
    engine::TemplateFile::registerType<controlHub>("controlHub");
    engine::TemplateFile::registerType<BodyTrigger>("BodyTrigger");
    engine::TemplateFile::registerType<player>("player");
    engine::TemplateFile::registerType<MyControl>("MyControl");
}
