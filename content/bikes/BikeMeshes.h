#pragma once
// The meshes and materials one bike model is drawn with, each made once per
// model, and the helpers that place drawn pieces: plain shapes, tubes between
// two points and side-view profiles pulled across the bike.
#include "content/bikes/BikeData.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Material;
class Mesh;
} // namespace engine

namespace content {

/// Meshes made for one bike's data, by key. A shelf kept beside data that lives on (the shipped
/// bikes) lets every scene load reuse them: building the wheels and outlines is most of a load.
using BikeMeshShelf = std::map<std::string, std::shared_ptr<engine::Mesh>>;

class BikeMeshes {
public:
    /// Meshes go on `shelf` when given (it must belong to this very data), else on one of its own.
    explicit BikeMeshes(const BikeData& bike, BikeMeshShelf* shelf = nullptr)
        : bike_(bike), meshes_(shelf ? *shelf : ownMeshes_) {}

    /// "box", "cylinder" (radius 0.5, height 1 along y), "sphere" or "capsule", unit sized.
    std::shared_ptr<engine::Mesh> mesh(const std::string& name);
    /// A ring about local y, metres.
    std::shared_ptr<engine::Mesh> torus(float radius, float tube);
    /// The material of one of the bike's named colours (white when the name is unknown).
    std::shared_ptr<engine::Material> material(const std::string& colourName);
    /// A material of a colour the file does not name (the rider's skin, effects).
    std::shared_ptr<engine::Material> colour(const std::string& key, const engine::Color& c, float shine = 0.2f);
    /// One part of the file, and its mirror image across the bike when it asks for one.
    void addPart(engine::GameObject& root, const BikePart& part);

    const BikeData& bike() const { return bike_; }

private:
    void addOne(engine::GameObject& root, const BikePart& part);
    std::shared_ptr<engine::Mesh> profile(const BikePart& part);

    const BikeData& bike_;
    BikeMeshShelf ownMeshes_;
    BikeMeshShelf& meshes_;
    // Materials are made afresh for each model: the ride tints and fades its own.
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

/// An empty child on the bike's layer at a local position.
engine::GameObject* node(engine::GameObject& parent, const std::string& name, const engine::Vector3& local);
/// A child drawn with a mesh and material, scaled to `size`.
engine::GameObject* drawnPart(engine::GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> look, const engine::Vector3& at, const engine::Vector3& size,
                              const engine::Vector3& rotation = engine::Vector3::zero());
/// A round tube from `from` to `to` (parent's local space), `radius` metres.
engine::GameObject* tubePart(engine::GameObject& parent, const std::string& name, BikeMeshes& looks,
                             std::shared_ptr<engine::Material> look, const engine::Vector3& from, const engine::Vector3& to,
                             float radius);

} // namespace content
