#include "game/play/PlayTemplateTypes.h"

#include "game/play/Checkpoint.h"
#include "game/play/FirstPosInlevel.h"
#include "game/play/GameManager.h"
#include "platform/core/TemplateFile.h"

void PlayTemplateTypes::registerAll() {
    engine::TemplateFile::registerType<GameManager>("GameManager");
    engine::TemplateFile::registerType<FirstPosInlevel>("FirstPosInlevel");
    engine::TemplateFile::registerType<Checkpoint>("Checkpoint");
}
