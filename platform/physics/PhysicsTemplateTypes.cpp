/*
 * Ties the C++ class of each physics component here to the "type" string that names it in template
 * files, handing every pair to TemplateFile and keeping no state of its own.
 */
#include "platform/physics/PhysicsTemplateTypes.h"

#include "platform/core/TemplateFile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/WheelCollider.h"

namespace engine {

// The strings belong to the template format, not to C++: a class can be renamed freely, but
// changing its string leaves templates that use the old one without a match.
void PhysicsTemplateTypes::registerAll() {
    TemplateFile::registerType<Rigidbody>("Rigidbody");
    TemplateFile::registerType<BoxCollider>("BoxCollider");
    TemplateFile::registerType<SphereCollider>("SphereCollider");
    TemplateFile::registerType<CapsuleCollider>("CapsuleCollider");
    TemplateFile::registerType<MeshCollider>("MeshCollider");
    TemplateFile::registerType<WheelCollider>("WheelCollider");
    TemplateFile::registerType<HingeJoint>("HingeJoint");
    TemplateFile::registerType<FixedJoint>("FixedJoint");
    TemplateFile::registerType<CharacterJoint>("CharacterJoint");
}

} // namespace engine
