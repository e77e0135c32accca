/*
 * Turns the parts listed in a bike's data into child objects with a mesh and a material. Each part
 * goes from addPart to addOne, which picks a tube, a profile or a plain shape and fetches what it
 * needs from two keyed caches. A mesh or material is made on the first request for its key and
 * shared afterwards, so changing a shared one changes every piece that uses it. The free functions
 * at the end place the objects, and the rider code uses them too.
 */
#include "content/bikes/BikeMeshes.h"

#include "content/scenes/SceneList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <cstdio>

namespace content {

using engine::GameObject;
using engine::Vector3;

std::shared_ptr<engine::Mesh> BikeMeshes::mesh(const std::string& name) {
    // An unknown name also gets a box, cached under that name.
    auto& m = meshes_[name];
    if (!m) {
        engine::MeshData data = name == "cylinder" ? engine::MeshBuilder::cylinder(0.5f, 1, 16)
                              : name == "sphere"   ? engine::MeshBuilder::sphere(0.5f, 16, 10)
                              : name == "capsule"  ? engine::MeshBuilder::capsule(0.5f, 2, 12, 4)
                                                   : engine::MeshBuilder::box();
        m = engine::Mesh::create(bike_.name + " " + name, std::move(data));
    }
    return m;
}

std::shared_ptr<engine::Mesh> BikeMeshes::torus(float radius, float tube) {
    char key[64];
    // Four decimals make the key, so rings that differ by less than 0.1 mm can share whichever
    // mesh was made first.
    std::snprintf(key, sizeof key, "torus %.4f %.4f", radius, tube);
    auto& m = meshes_[key];
    if (!m) m = engine::Mesh::create(bike_.name + " " + key, engine::MeshBuilder::torus(radius, tube, 32, 10));
    return m;
}

std::shared_ptr<engine::Material> BikeMeshes::colour(const std::string& key, const engine::Color& c, float shine) {
    auto& m = materials_[key];
    // The first call for a key fixes its colour and shine; later calls get that same material and
    // their `c` and `shine` are ignored.
    if (!m) {
        m = engine::Material::create(bike_.name + " " + key, c);
        m->specular = shine;
    }
    return m;
}

std::shared_ptr<engine::Material> BikeMeshes::material(const std::string& colourName) {
    const auto& colours = bike_.looks.colours;
    const auto it = colours.find(colourName);
    const auto shine = bike_.looks.shine.find(colourName);
    auto m = colour(colourName, it == colours.end() ? engine::Color::white() : it->second,
                    shine == bike_.looks.shine.end() ? 0.2f : shine->second);
    const auto& glow = bike_.looks.glow;
    // A glowing colour emits 80% of itself: red 0.5 gives 0.4. A name missing from the colours
    // stays white and never glows.
    if (it != colours.end() && std::find(glow.begin(), glow.end(), colourName) != glow.end()) m->emission = it->second * 0.8f;
    return m;
}

// The outline is drawn in the bike's side plane: extruded in x-y, then its axes swapped so
// the outline's x runs along the bike (z) and the extrusion across it (x). Swapping two axes
// mirrors the mesh, so every triangle is wound the other way round to keep facing out.
std::shared_ptr<engine::Mesh> BikeMeshes::profile(const BikePart& part) {
    // Keyed by the exact outline, so two parts that share a name but not a shape never share a mesh.
    std::string key = "profile " + part.name;
    char number[32];
    // %a writes the float in hexadecimal, so no digits are rounded away as they would be in the
    // decimal torus key.
    std::snprintf(number, sizeof number, " %a", part.width);
    key += number;
    for (const engine::Vector2& p : part.outline) {
        std::snprintf(number, sizeof number, " %a,%a", p.x, p.y);
        key += number;
    }
    auto& m = meshes_[key];
    if (m) return m;
    std::string error;
    engine::MeshData data = engine::MeshBuilder::extrude(part.outline, part.width, &error);
    if (data.positions.empty()) {
        // Takes the empty slot off the shelf, which may outlive this object. `m` refers to that
        // slot and must not be used after this. The caller leaves the part out when it gets null.
        meshes_.erase(key);
        engine::Log::warn(bike_.name, ": part '", part.name, "': its outline cannot be drawn (", error, ")");
        return nullptr;
    }
    // An outline point (0.6, 0.3) at depth 0.05 becomes (0.05, 0.3, 0.6).
    for (Vector3& p : data.positions) p = {p.z, p.y, p.x};
    for (Vector3& n : data.normals) n = {n.z, n.y, n.x};
    for (size_t i = 0; i + 2 < data.indices.size(); i += 3) std::swap(data.indices[i + 1], data.indices[i + 2]);
    // Only the main positions, normals and indices were turned above, so anything kept here would
    // no longer match them.
    data.coarser.clear();
    m = engine::Mesh::create(bike_.name + " " + part.name, std::move(data));
    return m;
}

void BikeMeshes::addOne(GameObject& root, const BikePart& p) {
    // A tube is placed by its two ends and radius alone, and a profile is drawn at scale one
    // because its outline is already in real size; `size` counts only for plain shapes.
    if (p.mesh == "tube") {
        tubePart(root, p.name, *this, material(p.colour), p.from, p.to, p.radius);
    } else if (p.mesh == "profile") {
        if (auto m = profile(p)) drawnPart(root, p.name, std::move(m), material(p.colour), p.position, Vector3::one(), p.rotation);
    } else {
        drawnPart(root, p.name, mesh(p.mesh), material(p.colour), p.position, p.size, p.rotation);
    }
}

void BikeMeshes::addPart(GameObject& root, const BikePart& p) {
    addOne(root, p);
    if (!p.mirrored) return;
    BikePart other = p;
    other.position.x = -p.position.x;
    other.from.x = -p.from.x;
    other.to.x = -p.to.x;
    // Mirroring across x keeps the turn about x and reverses the other two: (10, 30, 5) becomes
    // (10, -30, -5).
    other.rotation = {p.rotation.x, -p.rotation.y, -p.rotation.z};
    addOne(root, other);
}

GameObject* node(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* o = GameObject::create(name, &parent.transform());
    o->setLayer(kMotorcycleLayer);
    o->transform().setLocalPosition(local);
    return o;
}

GameObject* drawnPart(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                      std::shared_ptr<engine::Material> look, const Vector3& at, const Vector3& size, const Vector3& rotation) {
    GameObject* o = node(parent, name, at);
    o->transform().setLocalEulerAngles(rotation);
    o->transform().setLocalScale(size);
    o->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(look));
    return o;
}

GameObject* tubePart(GameObject& parent, const std::string& name, BikeMeshes& looks, std::shared_ptr<engine::Material> look,
                     const Vector3& from, const Vector3& to, float radius) {
    const Vector3 along = to - from;
    const float length = std::max(along.magnitude(), 0.001f);
    GameObject* o = node(parent, name, (from + to) * 0.5f);
    o->transform().setLocalRotation(engine::Quaternion::fromToRotation(Vector3::up(), along / length));
    // The cylinder has radius 0.5 and height 1, so the scale is the diameter and the length. A
    // tube of radius 0.03 from z 0 to z 0.4 is scaled (0.06, 0.4, 0.06) and centred at z 0.2.
    o->transform().setLocalScale({2 * radius, length, 2 * radius});
    o->addComponent<engine::MeshRenderer>(looks.mesh("cylinder"), std::move(look));
    return o;
}

} // namespace content
