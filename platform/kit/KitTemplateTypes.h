#pragma once
// Lets template files place the kit's components: registers "FollowCamera",
// "CameraShake", "RiderAnimation", "StarReveal", "EffectPlayer",
// "EngineSoundSynth", "MaterialPropertyBinding" and "WidgetPropertyBinding"
// with TemplateFile. Fields are named as in the classes' field tables; object
// references are paths from the template root. For example:
//   {"type": "FollowCamera", "target": "Bike", "offset": [0, 2, -9], "positionDamping": 0.25}
//   {"type": "EngineSoundSynth", "maxRpm": 11000, "timbre": "Four"}
namespace engine {

class KitTemplateTypes {
public:
    /// Registers every kit component type (again is harmless).
    static void registerAll();
};

} // namespace engine
