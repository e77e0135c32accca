/*
 * Ties the type names that template files spell out to the C++ component classes, one registerType
 * call per class. The strings are part of the data format: changing one still compiles, but
 * templates using the old name no longer match.
 */
#include "platform/render/RenderTemplateTypes.h"

#include "platform/core/TemplateFile.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Water.h"

namespace engine {

void RenderTemplateTypes::registerAll() {
    TemplateFile::registerType<MeshRenderer>("MeshRenderer");
    TemplateFile::registerType<Light>("Light");
    TemplateFile::registerType<Camera>("Camera");
    TemplateFile::registerType<Water>("Water");
    TemplateFile::registerType<Sky>("Sky");
    TemplateFile::registerType<TrailRenderer>("TrailRenderer");
    TemplateFile::registerType<ParticleSystem>("ParticleSystem");
}

} // namespace engine
