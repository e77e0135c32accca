#pragma once
// Draws frames with OpenGL 3.3 core: a shadow pass, opaque meshes instanced
// by mesh and look, the sky where nothing was drawn, water, transparent meshes
// far to near, trails, particles, then the 2D overlay. Needs the window's GL
// context for its whole life: destroy it before the Window.
#include "platform/render/DrawBatcher.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlMeshCache.h"
#include "platform/render/gl/GlShader.h"
#include "platform/render/gl/GlTextureCache.h"

#include <map>
#include <memory>
#include <utility>

namespace engine {

class GlRenderBackend : public RenderBackend {
public:
    /// Builds the programs and buffers; nullptr and `error` naming what failed (a shader, the shadow map).
    static std::unique_ptr<GlRenderBackend> create(std::string& error);
    ~GlRenderBackend() override;

    const char* name() const override { return "gl"; }
    void drawFrame(const RenderFrame& frame) override;
    bool readPixels(Image& out, std::string& error) override;
    void finish() override;
    const RenderStats& stats() const override { return stats_; }

    /// Side of the square shadow map, texels.
    static constexpr int kShadowMapSize = 1024;  // 6 cm texels over the default 60 m: crisp enough, cheap on llvmpipe

private:
    GlRenderBackend() = default;
    bool init(std::string& error);
    bool compilePrograms(std::string& error);
    bool createShadowMap(std::string& error);
    void createParticleQuad();
    void createOverlayBuffers();

    DetailScale detailScale(const RenderFrame& frame, const Matrix4x4& lightViewProj) const;
    Matrix4x4 lightViewProjection(const RenderFrame& frame) const;
    void uploadInstances();
    void drawShadowPass(const Matrix4x4& lightViewProj);
    void drawSky(const RenderFrame& frame, const Matrix4x4& viewProj);
    void setLitUniforms(const RenderFrame& frame, const Matrix4x4& viewProj, const Matrix4x4& lightViewProj);
    void drawGroups(const std::vector<DrawGroup>& groups, bool transparent, bool shadows);
    /// The lit program for a look with or without a picture, with or without the sun's shadow map.
    GlShader& lit(bool textured, bool shadowed) { return *lits_[(textured ? 1 : 0) | (shadowed ? 2 : 0)]; }
    /// Makes `shader` current, when it is not already.
    void useLit(GlShader& shader);
    void drawWater(const RenderFrame& frame, const Matrix4x4& viewProj);
    const Mesh* waterGrid(const Mesh& full, int level);  // the tile mesh drawn at a detail level
    void drawDynamics(const RenderFrame& frame);
    void drawParticles(const RenderFrame& frame, const Matrix4x4& viewProj);
    void drawOverlay(const RenderFrame& frame);
    void setBlend(BlendMode mode);
    void reportGlErrors();

    std::unique_ptr<GlShader> lits_[4];  // by lit(): picture and shadow map read or not
    std::unique_ptr<GlShader> depth_, particle_, water_, overlay_;
    GlShader* litInUse_ = nullptr;       // the lit variant made current last, while drawing lit groups
    std::unique_ptr<GlShader> skies_[4];  // by SkyKind; none for SolidColor
    GlMeshCache meshes_;
    GlTextureCache textures_;
    unsigned instanceBuffer_ = 0;
    unsigned waterInstances_ = 0;
    std::vector<DrawInstance> waterTiles_;
    std::shared_ptr<Mesh> flatTile_;  // stands in for far water tiles, whose waves are flat
    std::map<std::pair<int, int>, std::shared_ptr<Mesh>> waterGrids_;  // coarser tiles by segments along x and z
    unsigned emptyVao_ = 0;
    unsigned shadowFbo_ = 0, shadowMap_ = 0;
    unsigned particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    unsigned overlayVao_ = 0, overlayVertices_ = 0, overlayIndices_ = 0;
    GlMesh dynamicMesh_;

    DrawBatcher batcher_;
    int width_ = 0, height_ = 0;
    long frame_ = 0;
    int fogMode_ = 0;
    int errorsReported_ = 0;
    bool drewFrame_ = false;
    RenderStats stats_;
};

} // namespace engine
