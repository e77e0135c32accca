/*
 * Connects template files to the kit: registerAll() binds type names to component classes and
 * installs a function that builds collision triangles from a render mesh description.
 */
#include "platform/kit/KitTemplateTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/TemplateFile.h"
#include "platform/kit/CameraShake.h"
#include "platform/kit/EffectPlayer.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/MaterialPropertyBinding.h"
#include "platform/kit/RiderAnimation.h"
#include "platform/kit/StarReveal.h"
#include "platform/kit/WidgetPropertyBinding.h"
#include "platform/physics/CollisionMeshes.h"
#include "platform/render/MeshLibrary.h"

namespace engine {

namespace {
// Returns nullptr when no mesh can be built, with error passed on to the builder. Positions and
// indices are taken from the same mesh, because the indices refer to that vertex order.
std::shared_ptr<const CollisionMesh> drawnTriangles(const nlohmann::json& description, std::string& error) {
    std::shared_ptr<Mesh> mesh = MeshLibrary::build(description, error);
    if (!mesh) return nullptr;
    auto triangles = std::make_shared<CollisionMesh>();
    triangles->vertices = mesh->data().positions;
    triangles->indices = mesh->data().indices;
    return triangles;
}
} // namespace

void KitTemplateTypes::registerAll() {
    CollisionMeshes::setSource(drawnTriangles);
    // The string is what a template's "type" must say, so changing it breaks files that use the
    // old name.
    TemplateFile::registerType<FollowCamera>("FollowCamera");
    TemplateFile::registerType<CameraShake>("CameraShake");
    TemplateFile::registerType<RiderAnimation>("RiderAnimation");
    TemplateFile::registerType<StarReveal>("StarReveal");
    TemplateFile::registerType<EffectPlayer>("EffectPlayer");
    TemplateFile::registerType<EngineSoundSynth>("EngineSoundSynth");
    TemplateFile::registerType<AudioSource>("AudioSource");
    TemplateFile::registerType<MaterialPropertyBinding>("MaterialPropertyBinding");
    TemplateFile::registerType<WidgetPropertyBinding>("WidgetPropertyBinding");
}

} // namespace engine
