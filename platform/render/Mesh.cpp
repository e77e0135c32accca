#include "platform/render/Mesh.h"

#include "platform/core/Log.h"
#include "platform/render/ResourceId.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace engine {

namespace {

// Closed when each edge a->b of a triangle is matched by b->a of another. Vertices are welded
// by position first: seams of normals and UVs split them without opening the surface.
bool isClosed(const MeshData& data) {
    if (data.indices.empty()) return false;
    constexpr float kWeld = 1e4f;  // a tenth of a millimetre
    std::map<std::tuple<long, long, long>, uint32_t> welded;
    std::vector<uint32_t> point(data.positions.size());
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const Vector3& p = data.positions[i];
        const auto key = std::make_tuple(std::lround(p.x * kWeld), std::lround(p.y * kWeld), std::lround(p.z * kWeld));
        point[i] = welded.emplace(key, static_cast<uint32_t>(welded.size())).first->second;
    }
    std::map<std::pair<uint32_t, uint32_t>, int> edges;  // directed edge -> times seen minus times reversed
    for (size_t t = 0; t + 2 < data.indices.size(); t += 3) {
        const uint32_t v[3] = {point[data.indices[t]], point[data.indices[t + 1]], point[data.indices[t + 2]]};
        if (v[0] == v[1] || v[1] == v[2] || v[0] == v[2]) continue;  // a sliver at a pole: no surface
        for (int e = 0; e < 3; ++e) {
            const uint32_t a = v[e], b = v[(e + 1) % 3];
            if (a < b) ++edges[{a, b}];
            else --edges[{b, a}];
        }
    }
    for (const auto& [edge, balance] : edges) {
        if (balance != 0) return false;
    }
    return !edges.empty();
}

} // namespace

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
    lods_.clear();
    for (size_t level = 0; level < data.coarser.size(); ++level) {
        CoarserMesh& c = data.coarser[level];
        lods_.push_back({create(name_ + " (coarser " + std::to_string(level + 1) + ")", std::move(c.data)), c.error});
    }
    data.coarser.clear();
    data_ = std::move(data);
    bounds_ = data_.bounds();
    closed_ = -1;
    ++version_;
}

bool Mesh::closed() const {
    signed char known = closed_.load(std::memory_order_relaxed);
    if (known < 0) {
        known = isClosed(data_) ? 1 : 0;  // two threads asking at once work out the same answer
        closed_.store(known, std::memory_order_relaxed);
    }
    return known == 1;
}

const Mesh& Mesh::forError(float allowedError) const {
    const Mesh* chosen = this;
    for (const MeshLod& lod : lods_) {
        if (lod.error > allowedError) break;
        chosen = lod.mesh.get();
    }
    return *chosen;
}

} // namespace engine
