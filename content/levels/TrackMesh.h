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

struct TrackShape {
    engine::MeshData surface; // the riding surface, in the piece's look
    engine::MeshData body;    // sides, bottom and open ends, in the darker earth below it
};

class TrackMesh {
public:
    /// The profile's meshes in world metres (the piece's object sits at the origin).
    static TrackShape build(const TrackProfile& profile, const TrackEnds& ends, float tileMetres);
};

} // namespace content
