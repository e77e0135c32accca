#pragma once
// Lets template files build bodies, colliders, wheels and joints: registers
// "Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider",
// "MeshCollider", "WheelCollider", "HingeJoint", "FixedJoint" and
// "CharacterJoint" with TemplateFile. Fields are named as the getters; structs
// are objects of their members; enums by name; "connectedBody" is the path of
// an object with a Rigidbody. For example:
//   {"type": "Rigidbody", "mass": 120, "interpolation": "Interpolate"}
//   {"type": "WheelCollider", "radius": 0.33, "suspensionSpring": {"spring": 30000, "damper": 3000}}
namespace engine {

class PhysicsTemplateTypes {
public:
    /// Registers every physics component type (again is harmless).
    static void registerAll();
};

} // namespace engine
