#pragma once
// A mesh shared by every renderer that draws it. The GPU copy is made and
// refreshed by the backend; changing the data bumps the version it watches.
#include "platform/render/MeshData.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

/// A coarser stand-in of a mesh, for when it is small on screen.
struct MeshLod {
    std::shared_ptr<Mesh> mesh;
    float error;  // metres from the true surface, in the mesh's own space
};

class Mesh {
public:
    /// A named mesh made from built data (see MeshBuilder).
    static std::shared_ptr<Mesh> create(std::string name, MeshData data);

    /// The name given at creation, for messages.
    const std::string& name() const { return name_; }
    /// The vertices and indices as built; the stand-ins that came with them are lods().
    const MeshData& data() const { return data_; }
    /// Replaces the vertices and indices (the GPU copy follows on the next frame); inconsistent
    /// data (an index past the last vertex, a missing normal) is logged and replaced by nothing.
    void setData(MeshData data);
    /// Coarser stand-ins made from the data's `coarser` versions, finest first.
    const std::vector<MeshLod>& lods() const { return lods_; }
    /// The coarsest version straying at most `allowedError` metres (mesh space) from the true
    /// shape; this mesh itself when no stand-in is that close.
    const Mesh& forError(float allowedError) const;
    /// Box around the vertices, object space.
    const Bounds& bounds() const { return bounds_; }
    /// True when every edge joins two faces wound the same way: from outside no back face is
    /// ever nearest, so a depth pass may skip them. Worked out on the first ask after the data
    /// changes: a headless run (the ride bot, a replay) never draws, and the check is costly.
    bool closed() const;
    /// Unique for the life of the program; the backend keys its GPU copies on it.
    uint64_t id() const { return id_; }
    /// Grows every time the data changes.
    uint32_t version() const { return version_; }

private:
    Mesh() = default;
    std::string name_;
    MeshData data_;
    std::vector<MeshLod> lods_;
    Bounds bounds_;
    mutable std::atomic<signed char> closed_{-1}; // -1: not worked out yet, else 0 or 1
    uint64_t id_ = 0;
    uint32_t version_ = 0;
};

} // namespace engine
