#include "platform/kit/KitTemplateTypes.h"

#include "platform/core/TemplateFile.h"
#include "platform/kit/CameraShake.h"
#include "platform/kit/EffectPlayer.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/kit/FollowCamera.h"
#include "platform/kit/MaterialPropertyBinding.h"
#include "platform/kit/RiderAnimation.h"
#include "platform/kit/StarReveal.h"
#include "platform/kit/WidgetPropertyBinding.h"

namespace engine {

void KitTemplateTypes::registerAll() {
    TemplateFile::registerType<FollowCamera>("FollowCamera");
    TemplateFile::registerType<CameraShake>("CameraShake");
    TemplateFile::registerType<RiderAnimation>("RiderAnimation");
    TemplateFile::registerType<StarReveal>("StarReveal");
    TemplateFile::registerType<EffectPlayer>("EffectPlayer");
    TemplateFile::registerType<EngineSoundSynth>("EngineSoundSynth");
    TemplateFile::registerType<MaterialPropertyBinding>("MaterialPropertyBinding");
    TemplateFile::registerType<WidgetPropertyBinding>("WidgetPropertyBinding");
}

} // namespace engine
