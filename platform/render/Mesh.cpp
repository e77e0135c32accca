#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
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
    // An index past the last vertex would make the GPU read outside the buffer: refuse the data.
    const std::string problem = data.validate();
    if (!problem.empty()) {
        Log::error("mesh '", name_, "': ", problem, "; it draws nothing until given valid data");
        data = MeshData{};
    }
    data_ = std::move(data);
    bounds_ = data_.bounds();
    ++version_;
}

} // namespace engine
