#pragma once
// Turns a frame's draw items into instanced draws: culls against the camera
// (and the shadow box), groups opaque items by mesh and look so one draw call
// covers them all, and orders transparent ones far to near. Colour and
// emission travel per instance, so items differing only in those still share a draw.
// Each draw knows whether it reaches into the shadow box at all: one wholly outside
// it is in sunlight everywhere, with no shadow-map lookups to make.
// A mesh with coarser stand-ins is drawn with the coarsest one that stays within a
// pixel of the full shape where it stands (within two texels in the shadow map).
#include "platform/render/RenderFrame.h"

#include <vector>

namespace engine {

struct DrawInstance {
    float model[16];    // column-major object to world
    float color[4];     // material colour
    float emission[4];  // material emission (alpha unused)
};

struct DrawGroup {
    const Mesh* mesh;
    const Material* material;  // the look every instance of the group shares
    size_t firstInstance;      // into DrawBatcher::instances()
    int count;
    bool inShadowBox = false;  // some instance reaches into the shadow box: the sun is looked up there
};

/// How large a metre shows, to choose a mesh's stand-ins (Mesh::lods). Zero keeps full detail.
struct DetailScale {
    float cameraPixelsPerMetre = 0;  // screen pixels across one metre seen one metre in front of the camera
    float shadowTexelsPerMetre = 0;  // shadow-map texels across one metre
};

class DrawBatcher {
public:
    /// Most a stand-in may stray from the full shape on screen, in pixels.
    static constexpr float kMaxDetailError = 1.0f;
    /// The same in shadow-map texels: the filtered lookup already softens each shadow edge
    /// over two of them.
    static constexpr float kMaxShadowDetailError = 2.0f;

    /// Sorts the items into groups; `lightViewProj` (or nullptr without shadows) bounds the shadow casters.
    void build(const RenderFrame& frame, const Matrix4x4& viewProj, const Matrix4x4* lightViewProj,
               const DetailScale& detail = {});

    /// Opaque draws, grouped by mesh, look and whether they reach into the shadow box.
    const std::vector<DrawGroup>& opaque() const { return opaque_; }
    /// Transparent and additive draws, far to near; neighbours of one mesh and look share a draw.
    const std::vector<DrawGroup>& transparent() const { return transparent_; }
    /// Opaque shadow casters inside the shadow box, grouped by mesh alone.
    const std::vector<DrawGroup>& shadowCasters() const { return shadowCasters_; }
    /// Per-instance data of every group, to upload in one buffer.
    const std::vector<DrawInstance>& instances() const { return instances_; }
    /// Items outside the camera's view in the last build.
    int culled() const { return culled_; }

    /// True when two materials can share one instanced draw.
    static bool sameLook(const Material& a, const Material& b);

private:
    void appendGroups(const RenderFrame& frame, const std::vector<size_t>& order, std::vector<DrawGroup>& groups);
    void sortNearestFirst();
    const Mesh* cameraDetail(const DrawItem& item, const CameraView& camera, float pixelsPerMetre) const;

    std::vector<DrawInstance> instances_;
    std::vector<DrawGroup> opaque_, transparent_, shadowCasters_;
    std::vector<size_t> visibleOpaque_, visibleTransparent_, casters_;
    std::vector<const Mesh*> drawn_, cast_;  // per item: the version each pass draws
    std::vector<char> inShadowBox_;          // per item: reaches into the shadow box
    std::vector<float> depth_;
    std::vector<float> groupNear_;  // metres along the view, per opaque group
    std::vector<size_t> order_;
    std::vector<DrawGroup> sorted_;
    int culled_ = 0;
};

} // namespace engine
