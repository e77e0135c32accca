#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// The shadow pass skips back faces of closed meshes only: an open one called closed would
// lose its shadow seen from behind.
TEST(MeshClosed, ClosedOnlyWhenNoEdgeIsOpen) {
    MeshData holed = MeshBuilder::box({1, 1, 1});
    holed.indices.resize(holed.indices.size() - 6);  // one face gone
    MeshData flipped = MeshBuilder::box({1, 1, 1});
    std::swap(flipped.indices[0], flipped.indices[1]);  // one triangle wound against its neighbours
    const struct {
        MeshData data;
        bool closed;
        std::string name;
    } cases[] = {
        {MeshBuilder::box({2, 1, 6}), true, "box (split normals at its corners)"},
        {MeshBuilder::sphere(0.8f, 20, 14), true, "sphere (seam and poles)"},
        {MeshBuilder::cylinder(0.5f, 1.2f, 20), true, "capped cylinder"},
        {MeshBuilder::torus(2, 0.3f, 32, 10), true, "torus"},
        {MeshBuilder::extrude({{0, 0}, {4, 0}, {4, 1.2f}, {3.5f, 1.2f}}, 4), true, "extruded ramp"},
        {MeshBuilder::cylinder(2, 8, 32, false), false, "open tube"},
        {MeshBuilder::plane(1, 1, 4, 4), false, "plane"},
        {MeshBuilder::quad(1, 1), false, "quad"},
        {holed, false, "box missing a face"},
        {flipped, false, "box with a flipped triangle"},
        {MeshData{}, false, "empty"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Mesh::create(c.name, c.data)->closed(), c.closed) << c.name;
    }
}

TEST(MeshClosed, FollowsNewData) {
    auto mesh = Mesh::create("changing", MeshBuilder::plane(1, 1));
    EXPECT_FALSE(mesh->closed());
    mesh->setData(MeshBuilder::box({1, 1, 1}));
    EXPECT_TRUE(mesh->closed());
}

} // namespace
} // namespace engine
