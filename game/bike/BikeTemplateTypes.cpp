#include "game/bike/BikeTemplateTypes.h"

#include "game/bike/BikeController.h"
#include "game/bike/controlHub.h"
#include "platform/core/TemplateFile.h"

void BikeTemplateTypes::registerAll() {
    engine::TemplateFile::registerType<BikeController>("BikeController");
    engine::TemplateFile::registerType<controlHub>("controlHub");
}
