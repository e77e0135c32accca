/*
 * Owns the GL objects and runs the passes of a frame in a fixed order. Creation compiles the
 * programs and builds the buffers; after that each frame sorts its items into groups, uploads all
 * their instance records once, and lets the shadow and lit passes draw ranges of that one buffer.
 * Passes share GL state such as depth writes, culling and the active texture unit, so each sets
 * what it needs and puts back what later passes or the next clear count on. Uniforms persist
 * inside a program, which is why per-frame values are set once and only per-material ones change
 * between draws.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include "platform/core/Log.h"
#include "platform/render/Batch2D.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/gl/GlBufferStream.h"
#include "platform/render/gl/ShaderSources.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr long kEvictAfterFrames = 600;  // ten seconds at 60 fps without use frees a GPU copy
// Asking the driver for errors waits until its thread has caught up with every call made so
// far: once a second is enough to notice, and keeps the driver's work beside ours the rest.
constexpr long kErrorCheckFrames = 60;

struct ProgramSource {
    const char* name;
    const char* vertex;
    const char* fragment;
    std::unique_ptr<GlShader>* target;
};

} // namespace


std::unique_ptr<GlRenderBackend> GlRenderBackend::create(std::string& error) {
    // The constructor is private, so std::make_unique cannot reach it. When init() fails, the
    // half-built object is destroyed here; names never generated are still 0, which GL's delete
    // calls ignore.
    std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
    if (!backend->init(error)) return nullptr;
    return backend;
}

bool GlRenderBackend::init(std::string& error) {
    // The steps that can fail come first and stop at the first failure, with `error` already
    // filled in.
    if (!compilePrograms(error) || !createShadowMap(error)) return false;
    glGenBuffers(1, &instanceBuffer_);
    glGenBuffers(1, &waterInstances_);
    flatTile_ = Mesh::create("flat water tile", MeshBuilder::plane(1, 1));
    glGenVertexArrays(1, &emptyVao_);
    createParticleQuad();
    createOverlayBuffers();
    // Left-handed world, nothing mirrored: front faces wind clockwise on screen.
    glFrontFace(GL_CW);
    return true;
}

bool GlRenderBackend::compilePrograms(std::string& error) {
    // Each row holds the address of the member that receives the program, so one loop can compile
    // and store them all.
    const ProgramSource programs[] = {
        {"shadow depth", shaders::kDepthVertex, shaders::kDepthFragment, &depth_},
        {"particle", shaders::kParticleVertex, shaders::kParticleFragment, &particle_},
        {"water", shaders::kWaterVertex, shaders::kWaterFragment, &water_},
        {"overlay", shaders::kOverlayVertex, shaders::kOverlayFragment, &overlay_},
    };
    for (const ProgramSource& p : programs) {
        *p.target = GlShader::compile(p.name, p.vertex, p.fragment, error);
        if (!*p.target) return false;
    }
    // Bit 0 of the index means textured and bit 1 shadowed, the same coding lit() uses: variant 3
    // is "lit textured shadowed". The two must change together.
    for (int variant = 0; variant < 4; ++variant) {
        const bool textured = variant & 1, shadowed = variant & 2;
        const std::string name = std::string("lit") + (textured ? " textured" : "") + (shadowed ? " shadowed" : "");
        // GLSL wants #version before anything else, so the version and the defines are put in
        // front of a shared body.
        const std::string source = std::string("#version 330 core\n") + (textured ? "#define LIT_TEXTURE\n" : "") +
                                   (shadowed ? "#define LIT_SHADOWS\n" : "") + shaders::kLitFragmentBody;
        lits_[variant] = GlShader::compile(name, shaders::kLitVertex, source.c_str(), error);
        if (!lits_[variant]) return false;
    }
    // The kind's own value is the index into skies_, so it must stay below the array's 4 slots.
    // SolidColor gets no program, and drawFrame() skips the sky pass for it.
    for (SkyKind kind : {SkyKind::Gradient, SkyKind::Sunny, SkyKind::Night}) {
        const int k = static_cast<int>(kind);
        const std::string source = "#version 330 core\n#define SKY_KIND " + std::to_string(k) + "\n" + shaders::kSkyFragmentBody;
        skies_[k] = GlShader::compile("sky " + std::to_string(k), shaders::kSkyVertex, source.c_str(), error);
        if (!skies_[k]) return false;
    }
    return true;
}

bool GlRenderBackend::createShadowMap(std::string& error) {
    glGenTextures(1, &shadowMap_);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With comparison on, a shadow sampler returns the result of the depth test instead of the
    // depth: 1 where the reference is no farther than the stored value. Linear filtering then
    // blends neighbouring results, which softens the edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
    // There is no colour attachment. Leaving a draw or read buffer selected would make the
    // framebuffer incomplete in GL 3.3.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool ready = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // The default framebuffer is bound again on failure too, before the result is returned.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ready) error = "the shadow map framebuffer is incomplete on this driver";
    return ready;
}

void GlRenderBackend::createParticleQuad() {
    // Two triangles forming a unit square centred on the origin, so size and rotation act about
    // the particle's middle.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Per particle: position and size, colour, rotation (9 floats).
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    // 36 bytes a particle, with the parts at offsets 0, 16 and 32. drawParticles() packs its
    // floats in this same order, so a change here needs one there.
    constexpr GLsizei kStride = sizeof(float) * 9;
    const struct {
        GLuint location;
        GLint size;
        size_t offset;
    } attributes[] = {{1, 4, 0}, {2, 4, sizeof(float) * 4}, {3, 1, sizeof(float) * 8}};
    for (const auto& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(a.offset));
        // A divisor of 1 advances the attribute once per particle, while the corners at location 0
        // advance per vertex.
        glVertexAttribDivisor(a.location, 1);
    }
    // The vertex array remembers the buffer's name, not its storage, so drawParticles() can give
    // the buffer new storage without wiring it again.
    glBindVertexArray(0);
}

void GlRenderBackend::createOverlayBuffers() {
    glGenVertexArrays(1, &overlayVao_);
    glGenBuffers(1, &overlayVertices_);
    glGenBuffers(1, &overlayIndices_);
    glBindVertexArray(overlayVao_);
    glBindBuffer(GL_ARRAY_BUFFER, overlayVertices_);
    // This binding becomes part of the overlay's vertex array, so drawOverlay() gets its index
    // buffer just by binding the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, overlayIndices_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes: 0 to 255 reaches the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex2D), reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);
}

GlRenderBackend::~GlRenderBackend() {
    // The dynamic mesh lives outside the cache, so its names are freed here. The cached meshes are
    // freed after this body, when the members are destroyed, and the GL context must still exist
    // then.
    if (dynamicMesh_.vao) {
        glDeleteVertexArrays(1, &dynamicMesh_.vao);
        glDeleteBuffers(1, &dynamicMesh_.vertexBuffer);
        glDeleteBuffers(1, &dynamicMesh_.indexBuffer);
    }
    const GLuint buffers[] = {instanceBuffer_, waterInstances_, particleCorners_, particleInstances_, overlayVertices_,
                              overlayIndices_};
    glDeleteBuffers(6, buffers);
    const GLuint arrays[] = {emptyVao_, particleVao_, overlayVao_};
    glDeleteVertexArrays(3, arrays);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowMap_);
}

void GlRenderBackend::drawFrame(const RenderFrame& frame) {
    ++frame_;
    stats_ = {};
    stats_.frames = frame_;
    // At least 1 each way, so that a window of zero size still gives a valid viewport and readback
    // size.
    width_ = std::max(1, frame.width);
    height_ = std::max(1, frame.height);

    const Matrix4x4 viewProj = frame.camera.projection * frame.camera.view;
    const bool shadows = frame.hasCamera && frame.lighting.shadows;
    const Matrix4x4 lightViewProj = shadows ? lightViewProjection(frame) : Matrix4x4::identity();
    if (frame.hasCamera) {
        // A null light matrix tells the batcher that this frame has no shadow pass.
        batcher_.build(frame, viewProj, shadows ? &lightViewProj : nullptr, detailScale(frame, lightViewProj));
        stats_.itemsSubmitted = static_cast<int>(frame.items.size());
        stats_.itemsCulled = batcher_.culled();
        // Has to follow build() and precede both passes: the groups' firstInstance values are
        // positions in this upload.
        uploadInstances();
        if (shadows) drawShadowPass(lightViewProj);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    // glClear respects the depth mask: with writes off, the old depth would stay.
    glDepthMask(GL_TRUE);
    const Color& clear = frame.camera.clearColor;
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (frame.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Runs before the lit draws, because it also binds the shadow map and leaves texture unit
        // 0 active for the materials' pictures.
        setLitUniforms(frame, viewProj, shadows ? lightViewProj : Matrix4x4::zero());
        // Opaque meshes go first and write depth, so the sky shades only the pixels left over. The
        // blended passes follow, as they need the finished background beneath them.
        drawGroups(batcher_.opaque(), false, shadows);
        if (frame.camera.clearWithSky && frame.lighting.sky.kind != SkyKind::SolidColor) drawSky(frame, viewProj);
        drawWater(frame, viewProj);
        drawGroups(batcher_.transparent(), true, shadows);
        drawDynamics(frame);
        drawParticles(frame, viewProj);
    }
    // Outside the camera check: a frame with no camera still gets its clear and its overlay.
    drawOverlay(frame);
    glBindVertexArray(0);
    drewFrame_ = true;
    if (frame_ % kErrorCheckFrames == 0) reportGlErrors();

    // Scanning the caches every 120 frames means a copy is freed between 601 and 720 frames after
    // its last use.
    if (frame_ % 120 == 0) {
        meshes_.evictUnused(frame_, kEvictAfterFrames);
        textures_.evictUnused(frame_, kEvictAfterFrames);
    }
}

void GlRenderBackend::reportGlErrors() {
    constexpr int kMaxReports = 5;  // a driver that fails every frame must not flood the log
    // One call returns one error flag, so the loop runs until none is left. Errors past the log
    // limit are still taken out, or they would be blamed on a later frame.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (errorsReported_ < kMaxReports) {
            Log::warn("renderer: GL error 0x", std::hex, e, std::dec, " by frame ", frame_,
                      errorsReported_ + 1 == kMaxReports ? " (further GL errors are not logged)" : "");
        }
        ++errorsReported_;
    }
}

Matrix4x4 GlRenderBackend::lightViewProjection(const RenderFrame& frame) const {
    const LightingSettings& l = frame.lighting;
    const Vector3 travel = l.lightDirection.normalized();
    // For a shadow distance of 60, `half` is 30, the box's centre lies 24 ahead of the camera, and
    // the light's eye sits 60 back from that centre with a depth range of 120.
    const float half = l.shadowDistance * 0.5f;
    // Centre the shadow box ahead of the camera, where most of what is seen lies.
    Vector3 centre = frame.camera.position + frame.camera.forward * (half * 0.8f);
    // lookAt needs an up vector that is not parallel to the view direction. Within about 8 degrees
    // of vertical, world up comes too close, so forward replaces it.
    const Vector3 up = std::fabs(travel.y) > 0.99f ? Vector3::forward() : Vector3::up();
    const float depthRange = l.shadowDistance * 2;  // metres along the light: casters behind the box still count
    Matrix4x4 view = Matrix4x4::lookAt(centre - travel * depthRange * 0.5f, centre, up);
    // Snap the box to whole texels so shadow edges do not crawl as the camera moves.
    const float texel = (2 * half) / static_cast<float>(kShadowMapSize);
    const Vector3 inLight = view.multiplyPoint3x4(centre);
    const Vector3 snapped{std::round(inLight.x / texel) * texel, std::round(inLight.y / texel) * texel, inLight.z};
    view = Matrix4x4::translate(snapped - inLight) * view;
    return Matrix4x4::ortho(-half, half, -half, half, 0.1f, depthRange) * view;
}

DetailScale GlRenderBackend::detailScale(const RenderFrame& frame, const Matrix4x4& lightViewProj) const {
    DetailScale scale;
    // A perspective projection's y scale is 1 / tan(half the field of view): clip units per metre at one metre.
    scale.cameraPixelsPerMetre = std::fabs(frame.camera.projection(1, 1)) * static_cast<float>(height_) * 0.5f;
    // The light's projection is orthographic: its first row's length is clip units per metre across the map.
    const Matrix4x4& l = lightViewProj;
    // Rotation leaves a row's length alone, so only the projection's scale remains. A box 60 wide
    // gives 1/30, times 1024, times 0.5: about 17 texels per metre.
    scale.shadowTexelsPerMetre = std::sqrt(l(0, 0) * l(0, 0) + l(0, 1) * l(0, 1) + l(0, 2) * l(0, 2)) *
                                 static_cast<float>(kShadowMapSize) * 0.5f;
    return scale;
}

void GlRenderBackend::uploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const auto& instances = batcher_.instances();
    streamBufferData(GL_ARRAY_BUFFER, instances.size() * sizeof(DrawInstance), instances.data(), GL_STREAM_DRAW);
}

void GlRenderBackend::drawShadowPass(const Matrix4x4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth away from the light, more on steep slopes, so that lit surfaces do
    // not shadow themselves through rounding. It is switched off after the loop, or the camera's
    // passes would be shifted as well.
    glPolygonOffset(1.5f, 2.0f);
    depth_->use();
    depth_->set("uLightViewProj", lightViewProj);
    for (const DrawGroup& g : batcher_.shadowCasters()) {
        // A closed mesh's back faces are never nearest the light; thin decals and open tubes keep theirs.
        if (g.mesh->closed()) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        // May upload the mesh in the middle of the pass. A mesh already cached is not bound by
        // this call, hence the explicit bind after it.
        GlMesh& mesh = meshes_.get(*g.mesh, instanceBuffer_, frame_);
        glBindVertexArray(mesh.vao);
        GlMeshCache::pointInstances(instanceBuffer_, g.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, g.count);
        ++stats_.drawCalls;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlRenderBackend::drawSky(const RenderFrame& frame, const Matrix4x4& viewProj) {
    const SkySettings& sky = frame.lighting.sky;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);  // only where the depth is still the cleared far plane
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    // Dereferenced unchecked: the caller must have ruled out SolidColor, which has no program.
    GlShader& shader = *skies_[static_cast<int>(sky.kind)];
    shader.use();
    shader.set("uInvViewProj", viewProj.inverse());
    shader.set("uCameraPos", frame.camera.position);
    shader.set("uTop", sky.top);
    shader.set("uHorizon", sky.horizon);
    shader.set("uBottom", sky.bottom);
    shader.set("uToSun", -frame.lighting.lightDirection.normalized());
    shader.set("uSunColor", frame.lighting.lightColor);
    // Cosine falls as the angle grows, so the outer edge is the smaller number: a size of 0.1
    // gives about 0.9934 and 0.9950.
    shader.set("uSunEdge", std::cos(sky.sunSize * 1.15f), std::cos(sky.sunSize));
    // The core profile refuses to draw without a vertex array, even though these three vertices
    // have no attributes.
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    // Depth writes must come back on for the water pass and for the next clear.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void GlRenderBackend::setLitUniforms(const RenderFrame& frame, const Matrix4x4& viewProj,
                                     const Matrix4x4& lightViewProj) {
    const LightingSettings& l = frame.lighting;
    // Kept so that drawGroups() can restore the mode after a material that takes no fog.
    fogMode_ = static_cast<int>(l.fog.mode);
    // Uniforms belong to a program, so all four variants need the frame's values, whichever of
    // them end up drawing.
    for (const std::unique_ptr<GlShader>& lit : lits_) {
        lit->use();
        lit->set("uViewProj", viewProj);
        lit->set("uLightViewProj", lightViewProj);
        lit->set("uTexture", 0);
        lit->set("uShadowMap", 1);
        lit->set("uToLight", -l.lightDirection.normalized());
        lit->set("uLightColor", Color{l.lightColor.r * l.lightIntensity, l.lightColor.g * l.lightIntensity,
                                      l.lightColor.b * l.lightIntensity});
        lit->set("uAmbient", l.ambient);
        lit->set("uShadowStrength", l.shadowStrength);
        lit->set("uCameraPos", frame.camera.position);
        lit->set("uFogColor", l.fog.color);
        lit->set("uFogParams", Vector3{l.fog.start, l.fog.end, l.fog.density});
        lit->set("uFogMode", fogMode_);
    }
    litInUse_ = nullptr;
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap_);
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::setBlend(BlendMode mode) {
    if (mode == BlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    // Additive adds the colour times its alpha and never darkens. The other mode treats alpha
    // separately so the target stays opaque: 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour
    // factors would give 0.75.
    if (mode == BlendMode::Additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderBackend::useLit(GlShader& shader) {
    // Neighbouring groups often share a variant. The shortcut holds only while no one else changes
    // the program, so other users must clear litInUse_ or run where drawGroups() clears it
    // afterwards.
    if (litInUse_ == &shader) return;
    shader.use();
    litInUse_ = &shader;
}

void GlRenderBackend::drawGroups(const std::vector<DrawGroup>& groups, bool transparent, bool shadows) {
    // Transparent surfaces are tested against depth but do not write it, so one cannot hide
    // another drawn after it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    litInUse_ = nullptr;  // another program may have been used since
    for (const DrawGroup& g : groups) {
        const Material& m = *g.material;
        const bool textured = m.texture && !m.texture->image().empty();
        // The shadow variant is used only where its lookup can matter: shadows on, the group
        // inside the shadow box, and the material lit.
        GlShader& lit = this->lit(textured, shadows && g.inShadowBox && !m.unlit);
        useLit(lit);
        setBlend(m.blend);
        if (m.doubleSided) glDisable(GL_CULL_FACE);
        else glEnable(GL_CULL_FACE);
        lit.set("uUnlit", m.unlit ? 1 : 0);
        lit.set("uSpecular", m.specular);
        lit.set("uUvScale", m.textureScale.x, m.textureScale.y);
        glBindTexture(GL_TEXTURE_2D, textures_.get(m.texture.get(), frame_));
        if (!m.receiveFog) lit.set("uFogMode", 0);
        GlMesh& mesh = meshes_.get(*g.mesh, instanceBuffer_, frame_);
        glBindVertexArray(mesh.vao);
        GlMeshCache::pointInstances(instanceBuffer_, g.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, g.count);
        ++stats_.drawCalls;
        // Put back at once, as the next group may use the same program and expects the frame's
        // fog.
        if (!m.receiveFog) lit.set("uFogMode", fogMode_);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace engine
