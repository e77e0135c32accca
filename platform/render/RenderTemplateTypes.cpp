#include "platform/render/RenderTemplateTypes.h"

#include "platform/core/TemplateFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

void RenderTemplateTypes::registerAll() {
    TemplateFile::registerType<MeshRenderer>("MeshRenderer");
    TemplateFile::registerType<Light>("Light");
    TemplateFile::registerType<Camera>("Camera");
}

} // namespace engine
