#include "platform/render/DrawBatcher.h"

#include "platform/render/FrustumCuller.h"

#include <algorithm>
#include <limits>
#include <cmath>
#include <tuple>

namespace engine {

namespace {

// The part of a material that decides whether two draws can share one instanced call.
auto lookKey(const Material& m) {
    return std::make_tuple(m.texture.get(), static_cast<int>(m.blend), m.doubleSided, m.unlit, m.receiveFog,
                           m.specular, m.textureScale.x, m.textureScale.y, m.castShadows);
}

DrawInstance instanceOf(const DrawItem& item) {
    DrawInstance inst{};
    std::copy(item.model.m, item.model.m + 16, inst.model);
    const Color& c = item.material->color;
    const Color& e = item.material->emission;
    inst.color[0] = c.r;
    inst.color[1] = c.g;
    inst.color[2] = c.b;
    inst.color[3] = c.a;
    inst.emission[0] = e.r;
    inst.emission[1] = e.g;
    inst.emission[2] = e.b;
    return inst;
}

// Largest factor the model matrix stretches any direction by (its longest axis).
float largestScale(const Matrix4x4& model) {
    float longest = 0;
    for (int c = 0; c < 3; ++c) {
        const Vector4 axis = model.getColumn(c);
        longest = std::max(longest, axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    }
    return std::sqrt(longest);
}

} // namespace

const Mesh* DrawBatcher::cameraDetail(const DrawItem& item, const CameraView& camera, float pixelsPerMetre) const {
    if (pixelsPerMetre <= 0 || item.mesh->lods().empty()) return item.mesh;
    const float scale = largestScale(item.model);
    const Bounds& b = item.mesh->bounds();
    const Vector3 centre = item.model.multiplyPoint3x4(b.center);
    // The nearest point of the item decides: a long piece close by keeps its detail.
    const float distance = (centre - camera.position).magnitude() - b.extents.magnitude() * scale;
    if (distance <= 0 || scale <= 0) return item.mesh;
    return &item.mesh->forError(kMaxDetailError * distance / (pixelsPerMetre * scale));
}

bool DrawBatcher::sameLook(const Material& a, const Material& b) { return lookKey(a) == lookKey(b); }

void DrawBatcher::build(const RenderFrame& frame, const Matrix4x4& viewProj, const Matrix4x4* lightViewProj,
                        const DetailScale& detail) {
    instances_.clear();
    opaque_.clear();
    transparent_.clear();
    shadowCasters_.clear();
    visibleOpaque_.clear();
    visibleTransparent_.clear();
    casters_.clear();
    depth_.assign(frame.items.size(), 0);
    drawn_.assign(frame.items.size(), nullptr);
    cast_.assign(frame.items.size(), nullptr);
    inShadowBox_.assign(frame.items.size(), 0);
    culled_ = 0;
    const FrustumCuller camera(viewProj);
    const FrustumCuller light(lightViewProj ? *lightViewProj : viewProj);
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const DrawItem& item = frame.items[i];
        if (!item.mesh || !item.material || item.mesh->data().indices.empty()) continue;
        const bool opaque = item.material->blend == BlendMode::Opaque;
        inShadowBox_[i] = lightViewProj && light.isVisible(item.mesh->bounds(), item.model);
        // Casters are culled against the shadow box: most of a long level lies outside it.
        if (inShadowBox_[i] && opaque && item.material->castShadows) {
            casters_.push_back(i);
            // The shadow map's texels are the same size everywhere in it.
            const float texelsPerMetre = detail.shadowTexelsPerMetre * largestScale(item.model);
            cast_[i] = texelsPerMetre > 0 ? &item.mesh->forError(kMaxShadowDetailError / texelsPerMetre) : item.mesh;
        }
        if (!camera.isVisible(item.mesh->bounds(), item.model)) {
            ++culled_;
            continue;
        }
        drawn_[i] = cameraDetail(item, frame.camera, detail.cameraPixelsPerMetre);
        if (opaque) {
            // The nearest the item comes: the groups are drawn nearest first (see below).
            const Bounds& b = item.mesh->bounds();
            const Vector3 centre = item.model.multiplyPoint3x4(b.center);
            depth_[i] = Vector3::dot(centre - frame.camera.position, frame.camera.forward) -
                        b.extents.magnitude() * largestScale(item.model);
            visibleOpaque_.push_back(i);
        } else {
            depth_[i] = Vector3::dot(item.model.getPosition() - frame.camera.position, frame.camera.forward);
            visibleTransparent_.push_back(i);
        }
    }
    const auto& items = frame.items;
    std::sort(visibleOpaque_.begin(), visibleOpaque_.end(), [&](size_t a, size_t b) {
        return std::make_tuple(drawn_[a]->id(), lookKey(*items[a].material), inShadowBox_[a]) <
               std::make_tuple(drawn_[b]->id(), lookKey(*items[b].material), inShadowBox_[b]);
    });
    std::stable_sort(visibleTransparent_.begin(), visibleTransparent_.end(),
                     [&](size_t a, size_t b) { return depth_[a] > depth_[b]; });
    appendGroups(frame, visibleOpaque_, opaque_);
    sortNearestFirst();
    appendGroups(frame, visibleTransparent_, transparent_);
    // The depth pass ignores the look: casters group by mesh alone.
    std::sort(casters_.begin(), casters_.end(), [&](size_t a, size_t b) { return cast_[a]->id() < cast_[b]->id(); });
    for (size_t index : casters_) {
        const DrawItem& item = items[index];
        if (shadowCasters_.empty() || shadowCasters_.back().mesh != cast_[index]) {
            shadowCasters_.push_back({cast_[index], item.material, instances_.size(), 0, true});
        }
        ++shadowCasters_.back().count;
        instances_.push_back(instanceOf(item));
    }
}

void DrawBatcher::sortNearestFirst() {
    // Each group keeps its instances; only the order of the draws changes. Drawn near to far, the
    // depth test turns away most hidden pixels before they are shaded: a software rasteriser
    // spends most of a frame shading, and the track and bike hide much of the scenery.
    groupNear_.clear();
    size_t next = 0;
    for (const DrawGroup& g : opaque_) {
        float nearest = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < g.count; ++k) nearest = std::min(nearest, depth_[visibleOpaque_[next + k]]);
        next += g.count;
        groupNear_.push_back(nearest);
    }
    order_.resize(opaque_.size());
    for (size_t k = 0; k < order_.size(); ++k) order_[k] = k;
    std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return groupNear_[a] < groupNear_[b]; });
    sorted_.clear();
    for (size_t k : order_) sorted_.push_back(opaque_[k]);
    opaque_.swap(sorted_);
}

void DrawBatcher::appendGroups(const RenderFrame& frame, const std::vector<size_t>& order, std::vector<DrawGroup>& groups) {
    for (size_t index : order) {
        const DrawItem& item = frame.items[index];
        const Mesh* mesh = drawn_[index];
        const bool inBox = inShadowBox_[index] != 0;
        if (!groups.empty() && groups.back().mesh == mesh && groups.back().inShadowBox == inBox &&
            sameLook(*groups.back().material, *item.material)) {
            ++groups.back().count;
        } else {
            groups.push_back({mesh, item.material, instances_.size(), 1, inBox});
        }
        instances_.push_back(instanceOf(item));
    }
}

} // namespace engine
