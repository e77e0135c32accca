#include "platform/render/Mesh.h"

#include "platform/render/ResourceId.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::create(std::string name, MeshData data) {
    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->name_ = std::move(name);
    mesh->id_ = nextResourceId();
    mesh->setData(std::move(data));
    return mesh;
}

void Mesh::setData(MeshData data) {
    data_ = std::move(data);
    bounds_ = data_.bounds();
    ++version_;
}

} // namespace engine
