// GlRenderBackend, second half: water, trails, particles, the 2D overlay and
// reading the frame back for screenshots.
#include "platform/render/Batch2D.h"
#include "platform/render/FrustumCuller.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/WaterLod.h"
#include "platform/render/gl/GlBufferStream.h"
#include "platform/render/gl/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDegreesToRadians = 0.01745329252f;

// Horizontal distance from a point to a tile's footprint (0 inside it).
float distanceToTile(const Matrix4x4& model, const Vector3& point) {
    // Two opposite corners of the unit tile suffice when it is lined up with the world axes; min
    // and max sort them if the model mirrors it. On each axis the largest of three values is the
    // gap: for a tile from 0 to 10 and a point at 13, max(-13, 0, 3) = 3.
    const Vector3 a = model.multiplyPoint3x4({-0.5f, 0, -0.5f}), b = model.multiplyPoint3x4({0.5f, 0, 0.5f});
    const float dx = std::max({std::min(a.x, b.x) - point.x, 0.0f, point.x - std::max(a.x, b.x)});
    const float dz = std::max({std::min(a.z, b.z) - point.z, 0.0f, point.z - std::max(a.z, b.z)});
    return std::sqrt(dx * dx + dz * dz);
}

bool sameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Tiles of one surface: same tile mesh and look, so one instanced draw covers them.
bool sameSurface(const WaterItem& a, const WaterItem& b) {
    // Compares the mesh and each value that drawWater() sets once per run. A new per-run uniform
    // must be added here too, or tiles would be drawn with a neighbour's value. The model matrix
    // is left out because it travels per instance.
    return a.mesh == b.mesh && a.look == b.look && a.waveHeight == b.waveHeight && a.waveLength == b.waveLength &&
           a.waveSpeed == b.waveSpeed && sameColor(a.shallow, b.shallow) && sameColor(a.deep, b.deep);
}
} // namespace

void GlRenderBackend::drawWater(const RenderFrame& frame, const Matrix4x4& viewProj) {
    if (frame.water.empty()) return;
    const LightingSettings& l = frame.lighting;
    water_->use();
    water_->set("uViewProj", viewProj);
    water_->set("uTime", frame.time);
    water_->set("uSkyColor", l.sky.horizon);
    water_->set("uToLight", -l.lightDirection.normalized());
    water_->set("uLightColor", l.lightColor);
    water_->set("uAmbient", l.ambient);
    water_->set("uCameraPos", frame.camera.position);
    water_->set("uFogMode", static_cast<int>(l.fog.mode));
    water_->set("uFogColor", l.fog.color);
    water_->set("uFogParams", Vector3{l.fog.start, l.fog.end, l.fog.density});
    water_->set("uWaveFade", waterlod::kWaveFadeStart, waterlod::kWaveFadeEnd);
    glEnable(GL_BLEND);
    // Depth writes are left on here, unlike in the other blended passes, so whatever is drawn
    // later is hidden where it lies beneath the surface.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    // Visible tiles of one surface share a look: one instanced draw each run of them.
    const FrustumCuller culler(viewProj);
    struct Run {
        const WaterItem* look;
        const Mesh* mesh;  // the surface's wave grid, or one quad where the waves are flat
        size_t first;
        int count;
    };
    // Runs point into frame.water and at meshes owned by the frame, flatTile_ or waterGrids_, all
    // of which outlive this call.
    std::vector<Run> runs;
    waterTiles_.clear();
    // Tiles level by level, so each level keeps runs of one mesh.
    for (int level = 0; level <= waterlod::kFlat; ++level) {
        for (const WaterItem& w : frame.water) {
            if (!w.mesh) continue;
            Bounds reach = w.mesh->bounds();
            // Without the extra height, a tile just outside the view would vanish while its crests
            // were still in sight.
            reach.extents.y += w.waveHeight * 2;  // the waves' crests rise above the flat tile
            if (!culler.isVisible(reach, w.model)) continue;
            const int tileLevel = w.look == WaterLook::Simple ? waterlod::kFlat
                                                              : waterDetailLevel(distanceToTile(w.model, frame.camera.position));
            // Each pass over the list takes only the tiles of its own level, so a visible tile is
            // drawn once.
            if (tileLevel != level) continue;
            const Mesh* mesh = waterGrid(*w.mesh, level);
            const Run* last = runs.empty() ? nullptr : &runs.back();
            // Only neighbours in the list merge: tiles A A B A at one level make runs of 2, 1 and
            // 1. A new run's start is the size of waterTiles_ before its tile is added, which is
            // that tile's index.
            if (last && last->mesh == mesh && sameSurface(*last->look, w)) ++runs.back().count;
            else runs.push_back({&w, mesh, waterTiles_.size(), 1});
            // Only the matrix is filled in. Colour and emission stay zero, since the water's look
            // comes from uniforms.
            DrawInstance tile{};
            std::copy(w.model.m, w.model.m + 16, tile.model);
            waterTiles_.push_back(tile);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, waterInstances_);
    // All runs share this single upload, so it has to come after the last tile is collected and
    // before the first draw.
    streamBufferData(GL_ARRAY_BUFFER, waterTiles_.size() * sizeof(DrawInstance), waterTiles_.data(), GL_STREAM_DRAW);
    for (const Run& run : runs) {
        const WaterItem& w = *run.look;
        water_->set("uDetailed", w.look == WaterLook::Detailed ? 1 : 0);
        water_->set("uWaveHeight", w.waveHeight);
        water_->set("uWaveLength", std::max(0.1f, w.waveLength));
        water_->set("uWaveSpeed", w.waveSpeed);
        water_->setRgba("uShallow", w.shallow);
        water_->setRgba("uDeep", w.deep);
        GlMesh& mesh = meshes_.get(*run.mesh, instanceBuffer_, frame_);
        glBindVertexArray(mesh.vao);
        // get() wires a newly uploaded mesh to the common instance buffer, so the pointers are
        // moved to the water's own buffer before drawing. Mesh draws elsewhere set theirs again in
        // the same way.
        GlMeshCache::pointInstances(waterInstances_, run.first);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, run.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_BLEND);
}

const Mesh* GlRenderBackend::waterGrid(const Mesh& full, int level) {
    // Level 0 is the tile's own mesh and the last level is the shared flat tile. Between them a
    // coarser grid is derived from the full one.
    if (level == 0) return &full;
    if (level >= waterlod::kFlat) return flatTile_.get();
    // A grid's first row ends where z changes: its length gives the segments both ways.
    const std::vector<Vector3>& p = full.data().positions;
    size_t cols = 1;
    while (cols < p.size() && p[cols].z == p[0].z) ++cols;
    // A 17 by 17 grid has 289 points: the first row gives 17 columns, 289 / 17 gives 17 rows, so
    // 16 segments each way. An empty mesh stops here with one column, before any point is read.
    if (cols < 2 || p.size() % cols != 0 || p.size() / cols < 2) return &full;  // not a grid: keep it whole
    const int segmentsX = waterLevelSegments(static_cast<int>(cols) - 1, level);
    const int segmentsZ = waterLevelSegments(static_cast<int>(p.size() / cols) - 1, level);
    // operator[] inserts a null pointer for a new pair, which the next line fills. Tiles with
    // equal segment counts share a grid, and it stays in the map even if its GPU copy is evicted.
    std::shared_ptr<Mesh>& grid = waterGrids_[{segmentsX, segmentsZ}];
    if (!grid) grid = Mesh::create("coarse water tile", MeshBuilder::plane(1, 1, segmentsX, segmentsZ));
    return grid.get();
}

void GlRenderBackend::drawDynamics(const RenderFrame& frame) {
    if (frame.dynamics.empty()) return;
    for (bool textured : {false, true}) {  // unlit: the shadow map is never read
        GlShader& shader = lit(textured, false);
        shader.use();
        // Nothing needs restoring afterwards, because drawGroups() sets both uniforms for each
        // group. Fog and the camera matrix still hold what setLitUniforms() gave them.
        shader.set("uUnlit", 1);
        shader.set("uUvScale", 1.0f, 1.0f);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    for (const DynamicDraw& d : frame.dynamics) {
        if (!d.mesh || !d.material || d.mesh->indices.empty()) continue;
        // One GL mesh serves every item in turn, so each upload must be followed by its draw
        // before the next replaces the data. It also leaves the vertex array bound for the calls
        // below.
        GlMeshCache::upload(dynamicMesh_, *d.mesh, true);
        // Identity model and the material's colour as constant instance attributes.
        for (GLuint i = 4; i <= 9; ++i) glDisableVertexAttribArray(i);
        glVertexAttrib4f(4, 1, 0, 0, 0);
        glVertexAttrib4f(5, 0, 1, 0, 0);
        glVertexAttrib4f(6, 0, 0, 1, 0);
        glVertexAttrib4f(7, 0, 0, 0, 1);
        const Color& c = d.material->color;
        glVertexAttrib4f(8, c.r, c.g, c.b, c.a);
        glVertexAttrib4f(9, d.material->emission.r, d.material->emission.g, d.material->emission.b, 0);
        // An opaque material is blended by its alpha here, since depth writes are off for the
        // whole pass.
        setBlend(d.material->blend == BlendMode::Opaque ? BlendMode::Transparent : d.material->blend);
        const Texture* picture = d.material->texture.get();
        lit(picture && !picture->image().empty(), false).use();
        glBindTexture(GL_TEXTURE_2D, textures_.get(picture, frame_));
        glDrawElements(GL_TRIANGLES, dynamicMesh_.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::drawParticles(const RenderFrame& frame, const Matrix4x4& viewProj) {
    if (frame.particles.empty()) return;
    const Matrix4x4& v = frame.camera.view;
    // The rows of the view's rotation are the camera's right and up in world space.
    const Vector3 right{v(0, 0), v(0, 1), v(0, 2)};
    // With both axes the shader can turn each square to face the camera.
    const Vector3 up{v(1, 0), v(1, 1), v(1, 2)};
    particle_->use();
    particle_->set("uViewProj", viewProj);
    particle_->set("uCameraRight", right.normalized());
    particle_->set("uCameraUp", up.normalized());
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(particleVao_);
    std::vector<float> packed;
    for (const ParticleBatch& batch : frame.particles) {
        if (batch.particles.empty()) continue;
        // Keeps the allocated memory, so later batches seldom allocate again.
        packed.clear();
        for (const Particle& p : batch.particles) {
            // Nine floats in the order createParticleQuad() wired them. Rotation goes from degrees
            // to radians: 90 becomes about 1.571.
            packed.insert(packed.end(), {p.position.x, p.position.y, p.position.z, p.size, p.color.r, p.color.g,
                                         p.color.b, p.color.a, p.rotation * kDegreesToRadians});
        }
        stats_.particles += static_cast<int>(batch.particles.size());
        glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
        // Each batch gets fresh storage, so refilling the same buffer does not disturb the draw
        // issued for the batch before.
        streamBufferData(GL_ARRAY_BUFFER, packed.size() * sizeof(float), packed.data(), GL_STREAM_DRAW);
        particle_->set("uShape", batch.shape == ParticleShape::SoftDot ? 0 : 1);
        setBlend(batch.blend == BlendMode::Opaque ? BlendMode::Transparent : batch.blend);
        // Six corners per square, repeated once per particle.
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(batch.particles.size()));
        ++stats_.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderBackend::drawOverlay(const RenderFrame& frame) {
    const Batch2D* batch = frame.overlay;
    if (!batch || batch->indexCount() == 0) return;
    // A quad is two triangles, so 600 indices count as 100 quads.
    stats_.quads2D = static_cast<int>(batch->indexCount() / 6);
    // The overlay covers the scene whatever its depth, and its own draws stack in list order.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    setBlend(BlendMode::Transparent);
    overlay_->use();
    overlay_->set("uScreen", static_cast<float>(width_), static_cast<float>(height_));
    overlay_->set("uTexture", 0);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    streamBufferData(GL_ARRAY_BUFFER, batch->vertexCount() * sizeof(Vertex2D), batch->vertices().data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_);
    // Vertices and indices of the whole batch go up once; the draws below pick ranges out of them.
    streamBufferData(GL_ELEMENT_ARRAY_BUFFER, batch->indexCount() * sizeof(uint32_t), batch->indices().data(),
                     GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    for (const Draw2D& d : batch->draws()) {
        if (d.indexCount == 0) continue;
        if (d.clipped) {
            glEnable(GL_SCISSOR_TEST);
            // GL's scissor origin is the bottom-left corner; the batch's is the top-left.
            const float w = std::max(0.0f, d.clip.width), h = std::max(0.0f, d.clip.height);
            // In a window 600 high, a clip at y 10 and 50 tall starts at 600 - 10 - 50 = 540.
            // Negative sizes were raised to 0 above because GL rejects them; a zero size hides the
            // draw.
            glScissor(static_cast<GLint>(d.clip.x), static_cast<GLint>(static_cast<float>(height_) - d.clip.y - h),
                      static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        } else {
            // Needed after a clipped draw, whose rectangle would otherwise still apply.
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, textures_.get(d.texture, frame_));
        // The last argument is a byte offset into the bound index buffer: first index 12 becomes
        // 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    // glClear obeys the scissor too, so a rectangle left on would limit the next frame's clear.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void GlRenderBackend::finish() {
    glFinish();
    reportGlErrors();  // waiting for the driver anyway: a good moment to hear about errors
}

bool GlRenderBackend::readPixels(Image& out, std::string& error) {
    // Before the first frame the size is still 0 by 0 and the back buffer holds nothing drawn
    // here.
    if (!drewFrame_) {
        error = "no frame has been drawn yet: no screenshot";
        return false;
    }
    reportGlErrors();  // earlier frames' errors are theirs, not the read's
    out = Image(width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The frame must be read before the window swaps its buffers, as the back buffer's content is
    // undefined after that.
    glReadBuffer(GL_BACK);
    // RGBA pixels are 4 bytes, so rows come out without padding at any width and fit the image
    // exactly.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    if (glGetError() != GL_NO_ERROR) {
        error = "the GL driver refused to read the frame back";
        return false;
    }
    // GL returns the bottom row first, while the image starts at the top.
    out.flipVertically();
    for (int y = 0; y < out.height(); ++y)  // a screenshot is opaque whatever alpha the blending left
        for (int x = 0; x < out.width(); ++x) {
            Rgba8 p = out.pixel(x, y);
            p.a = 255;
            out.setPixel(x, y, p);
        }
    return true;
}

} // namespace engine
