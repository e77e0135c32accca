#include "content/ContentResources.h"

#include "game/bike/BikeTemplateTypes.h"
#include "game/menu/MenuTemplateTypes.h"
#include "game/play/PlayTemplateTypes.h"
#include "game/props/PropTemplateTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateFile.h"
#include "platform/kit/KitTemplateTypes.h"
#include "platform/physics/PhysicsTemplateTypes.h"
#include "platform/render/RenderTemplateTypes.h"
#include "platform/ui/UiTemplateTypes.h"

namespace content {

void installResources(const std::filesystem::path& contentFolder) {
    engine::UiTemplateTypes::registerAll();
    engine::PhysicsTemplateTypes::registerAll();
    engine::RenderTemplateTypes::registerAll();
    engine::KitTemplateTypes::registerAll();
    PlayTemplateTypes::registerAll();
    BikeTemplateTypes::registerAll();
    PropTemplateTypes::registerAll();
    MenuTemplateTypes::registerAll();
    // Level and bike files are designer formats of their own, each made into its template by its reader
    // (LevelLibrary, BikeLibrary); props are template files.
    engine::Resources::addLoader(engine::TemplateFile::kindLoader(contentFolder, {{"Prop", "props"}}));
}

} // namespace content
