#pragma once
// The drawn and the solid shape of a track profile: a surface along the height
// line, two sides, a bottom and end faces. Normals are smooth along the
// surface and, where another piece carries on, shared with it, so joins show
// no crease; texture coordinates are world metres, so no jump in the pattern.
#include "content/levels/LevelData.h"
#include "platform/render/MeshData.h"

#include <optional>

namespace content {

struct TrackEnds {
    /// Direction of the neighbouring piece's segment at each end (none: an open end gets a face).
    std::optional<engine::Vector2> before, after;
};

class TrackMesh {
public:
    /// The profile's mesh in world metres (the piece's object sits at the origin).
    static engine::MeshData build(const TrackProfile& profile, const TrackEnds& ends, float tileMetres);
};

} // namespace content
