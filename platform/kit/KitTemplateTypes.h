#pragma once
// Lets template files place the kit's components: registers "FollowCamera",
// "CameraShake", "RiderAnimation", "StarReveal", "EffectPlayer",
// "EngineSoundSynth", "MaterialPropertyBinding" and "WidgetPropertyBinding"
// with TemplateFile. Fields are named as in the classes' field tables; object
// references are paths from the template root. For example:
//   {"type": "FollowCamera", "target": "Bike", "offset": [0, 2, -9], "positionDamping": 0.25}
//   {"type": "EngineSoundSynth", "maxRpm": 11000, "timbre": "Four"}
// It also lets a MeshCollider name its triangles as a renderer names its mesh
// ({"type": "MeshCollider", "mesh": {"shape": "ramp", "length": 6}}): the kit
// sees both sides, so it installs the render meshes as the collision mesh source.
namespace engine {

class KitTemplateTypes {
public:
    /// Registers every kit component type and the collision mesh source (again is harmless).
    static void registerAll();
};

} // namespace engine
