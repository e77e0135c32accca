/*
 * Packs separate vertex arrays into one interleaved buffer, and keeps the resulting GL objects by
 * mesh id. A lookup uploads again when the entry is new or its version differs from the mesh's,
 * then stamps it with the frame number that eviction later compares. Uploading leaves the vertex
 * array bound, and the instance wiring relies on that, since it changes whichever vertex array is
 * bound.
 */
#include "platform/render/gl/GlMeshCache.h"

#include "platform/render/DrawBatcher.h"
#include "platform/render/gl/GlBufferStream.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace engine {

namespace {

// Twelve tightly packed floats, 48 bytes. The attribute table in upload() takes its stride and
// offsets from here, but its component counts are written by hand.
struct PackedVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

} // namespace

// The draws have no first-instance argument, so a group is chosen by moving the pointers to its
// first record. Callers do this before each draw, because groups share a mesh's vertex array.
void GlMeshCache::pointInstances(unsigned instanceBuffer, size_t firstInstance) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t base = firstInstance * sizeof(DrawInstance);
    // A 4x4 matrix fills four locations, one per column, at byte offsets 0, 16, 32 and 48 from
    // `base`.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(4 + column);
        glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                              reinterpret_cast<void*>(base + sizeof(float) * 4 * column));
        glVertexAttribDivisor(4 + column, 1);
    }
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, color)));
    glVertexAttribDivisor(8, 1);
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(DrawInstance),
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, emission)));
    glVertexAttribDivisor(9, 1);
}

GlMeshCache::~GlMeshCache() {
    for (auto& [id, mesh] : meshes_) release(mesh);
}

void GlMeshCache::release(GlMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    // Zeroing the names makes a later upload() create new ones.
    mesh = {};
}

void GlMeshCache::upload(GlMesh& target, const MeshData& data, bool dynamic) {
    if (!target.vao) {
        glGenVertexArrays(1, &target.vao);
        glGenBuffers(1, &target.vertexBuffer);
        glGenBuffers(1, &target.indexBuffer);
    }
    std::vector<PackedVertex> packed(data.positions.size());
    for (size_t i = 0; i < packed.size(); ++i) {
        const Vector3& p = data.positions[i];
        // Optional arrays may be shorter than the positions: the vertices past their end get the
        // default.
        const Vector3 n = i < data.normals.size() ? data.normals[i] : Vector3::up();
        const Vector2 uv = i < data.uvs.size() ? data.uvs[i] : Vector2::zero();
        const Color c = i < data.colors.size() ? data.colors[i] : Color::white();
        packed[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    const GLenum usage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    // Bound before the index buffer, because that binding is stored in the vertex array.
    glBindVertexArray(target.vao);
    glBindBuffer(GL_ARRAY_BUFFER, target.vertexBuffer);
    streamBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(PackedVertex), packed.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, target.indexBuffer);
    streamBufferData(GL_ELEMENT_ARRAY_BUFFER, data.indices.size() * sizeof(uint32_t), data.indices.data(), usage);
    const struct {
        int location, size;
        size_t offset;
    } attributes[] = {{0, 3, offsetof(PackedVertex, position)},
                      {1, 3, offsetof(PackedVertex, normal)},
                      {2, 2, offsetof(PackedVertex, uv)},
                      {3, 4, offsetof(PackedVertex, color)}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(static_cast<GLuint>(a.location));
        glVertexAttribPointer(static_cast<GLuint>(a.location), a.size, GL_FLOAT, GL_FALSE, sizeof(PackedVertex),
                              reinterpret_cast<void*>(a.offset));
    }
    target.indexCount = static_cast<int>(data.indices.size());
}

GlMesh& GlMeshCache::get(const Mesh& mesh, unsigned instanceBuffer, long frame) {
    GlMesh& entry = meshes_[mesh.id()];
    if (!entry.vao || entry.version != mesh.version()) {
        upload(entry, mesh.data(), false);
        pointInstances(instanceBuffer, 0);
        entry.version = mesh.version();
    }
    entry.lastUsedFrame = frame;
    return entry;
}

void GlMeshCache::evictUnused(long frame, long frames) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // The age must exceed the limit: with 600, a copy last used at frame 100 survives frame
        // 700 and goes at 701.
        if (frame - it->second.lastUsedFrame > frames) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
