#pragma once
// GPU copies of meshes, made on first use and refreshed when a mesh changes.
// Copies unused for a while are freed, so destroyed meshes do not pile up.
#include "platform/render/Mesh.h"

#include <unordered_map>

namespace engine {

struct GlMesh {
    unsigned vao = 0;
    unsigned vertexBuffer = 0;
    unsigned indexBuffer = 0;
    int indexCount = 0;
    uint32_t version = 0;
    long lastUsedFrame = 0;
};

class GlMeshCache {
public:
    ~GlMeshCache();
    /// The GPU copy of the mesh, uploaded or refreshed as needed; `instanceBuffer` is wired to locations 4-9.
    GlMesh& get(const Mesh& mesh, unsigned instanceBuffer, long frame);
    /// Uploads vertex data into a VAO (shared with dynamic meshes); colours default to white.
    static void upload(GlMesh& target, const MeshData& data, bool dynamic);
    /// Points the bound VAO's instance attributes (4-9) at `firstInstance` of the buffer.
    static void pointInstances(unsigned instanceBuffer, size_t firstInstance);
    /// Frees copies not used in the last `frames` frames.
    void evictUnused(long frame, long frames);
    size_t size() const { return meshes_.size(); }

private:
    static void release(GlMesh& mesh);
    std::unordered_map<uint64_t, GlMesh> meshes_;
};

} // namespace engine
