#pragma once
// A mesh shared by every renderer that draws it. The GPU copy is made and
// refreshed by the backend; changing the data bumps the version it watches.
#include "platform/render/MeshData.h"

#include <memory>
#include <string>

namespace engine {

class Mesh {
public:
    /// A named mesh made from built data (see MeshBuilder).
    static std::shared_ptr<Mesh> create(std::string name, MeshData data);

    /// The name given at creation, for messages.
    const std::string& name() const { return name_; }
    /// The vertices and indices as built.
    const MeshData& data() const { return data_; }
    /// Replaces the vertices and indices (the GPU copy follows on the next frame); inconsistent
    /// data (an index past the last vertex, a missing normal) is logged and replaced by nothing.
    void setData(MeshData data);
    /// Box around the vertices, object space.
    const Bounds& bounds() const { return bounds_; }
    /// True when every edge joins two faces wound the same way: from outside no back face is
    /// ever nearest, so a depth pass may skip them.
    bool closed() const { return closed_; }
    /// Unique for the life of the program; the backend keys its GPU copies on it.
    uint64_t id() const { return id_; }
    /// Grows every time the data changes.
    uint32_t version() const { return version_; }

private:
    Mesh() = default;
    std::string name_;
    MeshData data_;
    Bounds bounds_;
    bool closed_ = false;
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

} // namespace engine
