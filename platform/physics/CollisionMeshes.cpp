/*
 * Caches collision meshes under the dumped text of their JSON description, so equal descriptions
 * share one mesh, and keeps the reverse link from mesh to description for describe().
 */
#include "platform/physics/CollisionMeshes.h"

#include <map>

namespace engine {

namespace {
struct Store {
    CollisionMeshes::Source source;
    std::map<std::string, std::shared_ptr<const CollisionMesh>> built; // description text -> triangles
    std::map<const CollisionMesh*, nlohmann::json> descriptions;
};
Store& store() {
    static Store s;
    return s;
}
} // namespace

void CollisionMeshes::setSource(Source source) { store().source = std::move(source); }

std::shared_ptr<const CollisionMesh> CollisionMeshes::build(const nlohmann::json& description, std::string& error) {
    Store& s = store();
    if (!s.source) {
        error = "collision meshes cannot be named from data in this build (no mesh source installed)";
        return nullptr;
    }
    const std::string key = description.dump();
    if (auto it = s.built.find(key); it != s.built.end()) return it->second;
    std::shared_ptr<const CollisionMesh> mesh = s.source(description, error);
    if (!mesh) return nullptr;
    s.built.emplace(key, mesh);
    // The built map keeps its own shared_ptr, so this raw pointer key cannot dangle or be reused
    // by another mesh. If the source returns one mesh for two descriptions, emplace keeps the
    // first.
    s.descriptions.emplace(mesh.get(), description);
    return mesh;
}

nlohmann::json CollisionMeshes::describe(const std::shared_ptr<const CollisionMesh>& mesh) {
    if (!mesh) return nullptr;
    if (auto it = store().descriptions.find(mesh.get()); it != store().descriptions.end()) return it->second;
    return "(made in code)";
}

} // namespace engine
