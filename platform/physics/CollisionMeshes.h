#pragma once
// Collision meshes named from data files by the same descriptions as drawn
// meshes ("ramp", {"shape": "profile", ...}), so a prop collides as it looks.
// Physics builds no shapes itself: whoever can (the game's content set-up,
// with the render side's mesh builders) installs the source that turns a
// description into triangles.
#include "platform/physics/MeshCollider.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>

namespace engine {

class CollisionMeshes {
public:
    /// Triangles for a description; nullptr with `error` set when it names none.
    using Source = std::function<std::shared_ptr<const CollisionMesh>(const nlohmann::json& description, std::string& error)>;
    /// Installs the source (replacing an earlier one).
    static void setSource(Source source);
    /// The shared triangles a description names; nullptr and `error` without a source or for a bad one.
    static std::shared_ptr<const CollisionMesh> build(const nlohmann::json& description, std::string& error);
    /// The description a mesh was built from, or "(made in code)".
    static nlohmann::json describe(const std::shared_ptr<const CollisionMesh>& mesh);
};

} // namespace engine
