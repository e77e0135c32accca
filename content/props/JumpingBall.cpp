/*
 * Turns the placed object itself into the ball, without child parts: tag, mesh, collider and
 * script all sit on that one object.
 */
#include "content/props/JumpingBall.h"

#include "content/props/PropParts.h"
#include "game/props/JumpingBallScrips.h"
#include "platform/core/GameObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace content {

void JumpingBall::build(engine::GameObject& object) const {
    object.setTag("jumpingBall");
    object.addComponent<engine::MeshRenderer>(engine::Mesh::create("JumpingBall", engine::MeshBuilder::sphere(radius)),
                                              engine::Material::create("JumpingBall", {0.95f, 0.3f, 0.6f, 1}));
    // Takes the same radius as the mesh, so the ball is hit where it is drawn; a change to one has
    // to reach the other.
    object.addComponent<engine::SphereCollider>()->setRadius(radius);
    object.addComponent<JumpingBallScrips>();
}

const std::vector<PropSetting<JumpingBall>>& JumpingBall::settings() {
    static const std::vector<PropSetting<JumpingBall>> table = {
        {"radius", &JumpingBall::radius, kMinRadius, kMaxRadius},
    };
    return table;
}

} // namespace content
