#pragma once
// Meshes named from data files. A description is a shape name with its
// default sizes ("box") or an object naming the shape and some of its
// settings ({"shape": "box", "size": [2, 0.5, 4]}); every distinct description
// is built once and shared, so the renderers that name it draw in one batch.
// Shapes (metres; centred on the origin unless said otherwise):
//   box       size [x, y, z]
//   plane     width, depth (x-z plane, facing +y)
//   quad      width, height (x-y plane, facing -z)
//   sphere    radius, segments, rings
//   cylinder  radius, height, segments, caps (along y)
//   capsule   radius, height (along y, caps included)
//   torus     majorRadius, minorRadius (around y)
//   extrude   outline [[x, y], ...] (a closed outline in x-y), width (along z)
//   profile   points [[x, y], ...] (a surface line, left to right), thickness (below it), width
//   ramp      length (along x), height, width: a wedge rising towards +x, its base on y = 0
// Meshes made in code can be added under a name of their own.
#include "platform/render/Mesh.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class MeshLibrary {
public:
    /// The mesh a description names; nullptr with `error` set (what is wrong) when it names none.
    static std::shared_ptr<Mesh> build(const nlohmann::json& description, std::string& error);
    /// Makes a mesh built in code nameable from data (replacing an earlier one of that name).
    static void add(const std::string& name, std::shared_ptr<Mesh> mesh);
    /// What data writes for the mesh: its description with every setting, its added name, or
    /// "(made in code: <name>)".
    static nlohmann::json describe(const std::shared_ptr<Mesh>& mesh);
    /// The shape names, for messages and format tables.
    static std::string shapes();
};

} // namespace engine
