// How draw items become instanced draws: the GPU work a full level needs
// depends on this grouping, so it is checked without a GPU.
#include "platform/render/DrawBatcher.h"
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace engine {
namespace {

class DrawBatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame.camera.view = Matrix4x4::lookAt({0, 0, 0}, {0, 0, 1});
        frame.camera.projection = Matrix4x4::perspective(60, 16.0f / 9, 0.3f, 100);
        frame.camera.position = {0, 0, 0};
        frame.camera.forward = {0, 0, 1};
        viewProj = frame.camera.projection * frame.camera.view;
    }
    void add(const Mesh* mesh, const Material* material, const Vector3& at) {
        frame.items.push_back({mesh, material, Matrix4x4::translate(at)});
    }
    std::shared_ptr<Mesh> box = Mesh::create("box", MeshBuilder::box());
    std::shared_ptr<Mesh> ball = Mesh::create("ball", MeshBuilder::sphere());
    RenderFrame frame;
    Matrix4x4 viewProj;
    DrawBatcher batcher;
};

TEST_F(DrawBatcherTest, OpaqueItemsShareADrawPerMeshAndLookWhateverTheirColour) {
    auto red = Material::create("red", Color::red());
    auto blue = Material::create("blue", Color::blue());  // only the colour differs: same draw
    auto textured = Material::create("checker", Color::white());
    textured->texture = Texture::create("checker", Image(2, 2));
    auto noShadow = Material::create("no shadow", Color::red());
    noShadow->castShadows = false;
    for (int i = 0; i < 3; ++i) add(box.get(), red.get(), {float(i), 0, 10});
    add(ball.get(), red.get(), {0, 1, 10});
    add(box.get(), blue.get(), {0, 2, 10});
    add(box.get(), textured.get(), {0, 3, 10});
    add(box.get(), noShadow.get(), {0, 4, 10});
    add(box.get(), red.get(), {0, 0, -10});  // behind the camera
    batcher.build(frame, viewProj, nullptr);

    EXPECT_EQ(batcher.culled(), 1);
    struct Expected {
        const Mesh* mesh;
        int count;
    };
    std::vector<Expected> got;
    for (const DrawGroup& g : batcher.opaque()) got.push_back({g.mesh, g.count});
    ASSERT_EQ(got.size(), 4u) << "box red+blue, box textured, box without shadow, ball";
    int boxes = 0;
    for (const DrawGroup& g : batcher.opaque()) boxes += g.mesh == box.get() ? g.count : 0;
    EXPECT_EQ(boxes, 6);
    const DrawGroup& shared = *std::find_if(batcher.opaque().begin(), batcher.opaque().end(),
                                            [&](const DrawGroup& g) { return g.count == 4; });
    // Each instance keeps its own colour inside the shared draw.
    int blues = 0;
    for (int i = 0; i < shared.count; ++i) blues += batcher.instances()[shared.firstInstance + i].color[2] == 1.0f;
    EXPECT_EQ(blues, 1);
    EXPECT_TRUE(batcher.transparent().empty());
    EXPECT_TRUE(batcher.shadowCasters().empty()) << "no shadow box: no casters";
}

TEST_F(DrawBatcherTest, TransparentItemsGoFarToNearAndSplitWhereTheOrderNeedsIt) {
    auto glass = Material::transparent("glass", {1, 1, 1, 0.5f});
    auto spark = Material::create("spark", Color::yellow());
    spark->blend = BlendMode::Additive;
    add(box.get(), glass.get(), {0, 0, 5});
    add(box.get(), glass.get(), {0, 0, 30});
    add(box.get(), glass.get(), {0, 0, 20});
    add(ball.get(), spark.get(), {0, 0, 10});
    batcher.build(frame, viewProj, nullptr);
    std::vector<float> depths;
    std::vector<int> counts;
    for (const DrawGroup& g : batcher.transparent()) {
        depths.push_back(batcher.instances()[g.firstInstance].model[14]);
        counts.push_back(g.count);
    }
    // 30 and 20 are neighbours in the order and share a draw; the spark at 10 splits them from 5.
    EXPECT_EQ(depths, (std::vector<float>{30, 10, 5}));
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 1}));
    EXPECT_TRUE(batcher.opaque().empty());
}

TEST_F(DrawBatcherTest, ShadowCastersAreTheOpaqueOnesInsideTheShadowBox) {
    // A 20 m box straight down over the origin.
    const Matrix4x4 light = Matrix4x4::ortho(-10, 10, -10, 10, 0.1f, 100) *
                            Matrix4x4::lookAt({0, 50, 0}, {0, 0, 0}, Vector3::forward());
    auto stone = Material::create("stone", Color::gray());
    auto glass = Material::transparent("glass", {1, 1, 1, 0.5f});
    add(box.get(), stone.get(), {0, 0, 5});    // seen and inside the box
    add(box.get(), stone.get(), {0, 0, -5});   // behind the camera, but its shadow may fall in view
    add(ball.get(), stone.get(), {3, 0, 8});
    add(box.get(), stone.get(), {0, 0, 60});   // seen, far outside the box
    add(box.get(), glass.get(), {1, 0, 5});    // transparent: casts nothing
    batcher.build(frame, viewProj, &light);
    int casters = 0;
    for (const DrawGroup& g : batcher.shadowCasters()) casters += g.count;
    EXPECT_EQ(casters, 3);
    EXPECT_EQ(batcher.shadowCasters().size(), 2u) << "grouped by mesh alone";
    EXPECT_EQ(batcher.culled(), 1);
}

// A draw wholly outside the shadow box is drawn without looking the sun up in the shadow map, so
// one that reaches into it must say so, and one mesh and look split where the box ends.
TEST_F(DrawBatcherTest, DrawsSayWhetherTheyReachIntoTheShadowBox) {
    const Matrix4x4 light = Matrix4x4::ortho(-10, 10, -10, 10, 0.1f, 100) *
                            Matrix4x4::lookAt({0, 50, 0}, {0, 0, 0}, Vector3::forward());
    auto stone = Material::create("stone", Color::gray());
    auto glass = Material::transparent("glass", {1, 1, 1, 0.5f});
    auto lamp = Material::create("lamp", Color::white());
    lamp->castShadows = false;  // casts none, but shadows still fall on it
    add(box.get(), stone.get(), {0, 0, 5});
    add(box.get(), stone.get(), {-9.6f, 0, 9.8f});  // its corner pokes into the box
    add(box.get(), stone.get(), {0, 0, 40});     // far outside it
    add(box.get(), stone.get(), {5, 0, 60});
    add(ball.get(), lamp.get(), {2, 0, 6});
    add(box.get(), glass.get(), {1, 0, 5});
    add(box.get(), glass.get(), {1, 0, 30});

    struct Counted {
        int inside = 0, outside = 0;
    };
    auto count = [](const std::vector<DrawGroup>& groups, const Mesh* mesh, const Material* look) {
        Counted c;
        for (const DrawGroup& g : groups) {
            if (g.mesh != mesh || g.material != look) continue;
            (g.inShadowBox ? c.inside : c.outside) += g.count;
        }
        return c;
    };
    batcher.build(frame, viewProj, &light);
    const Counted stones = count(batcher.opaque(), box.get(), stone.get());
    EXPECT_EQ(stones.inside, 2);
    EXPECT_EQ(stones.outside, 2);
    EXPECT_EQ(count(batcher.opaque(), ball.get(), lamp.get()).inside, 1) << "a look casting no shadow still receives one";
    EXPECT_EQ(count(batcher.transparent(), box.get(), glass.get()).inside, 1);
    EXPECT_EQ(count(batcher.transparent(), box.get(), glass.get()).outside, 1);
    EXPECT_EQ(batcher.opaque().size(), 3u) << "the stones inside share a draw, the stones outside another";

    batcher.build(frame, viewProj, nullptr);
    for (const DrawGroup& g : batcher.opaque()) EXPECT_FALSE(g.inShadowBox) << "no shadow box, no shadow lookups";
}

// A ball stands in for itself with fewer triangles once its facets are under a pixel
// (a texel in the shadow map); the stand-ins are separate draws.
TEST_F(DrawBatcherTest, SmallOnScreenItemsDrawTheirCoarserVersions) {
    ASSERT_EQ(ball->lods().size(), 2u);
    const Mesh* full = ball.get();
    const Mesh* coarse = ball->lods()[0].mesh.get();
    const Mesh* coarsest = ball->lods()[1].mesh.get();
    auto stone = Material::create("stone", Color::gray());
    auto drawnMeshes = [&](const DetailScale& detail, const Matrix4x4* light) {
        batcher.build(frame, viewProj, light, detail);
        std::vector<std::pair<const Mesh*, int>> got;
        for (const DrawGroup& g : light ? batcher.shadowCasters() : batcher.opaque()) got.push_back({g.mesh, g.count});
        std::sort(got.begin(), got.end(), [](auto& a, auto& b) { return a.first->data().triangleCount() > b.first->data().triangleCount(); });
        return got;
    };
    add(ball.get(), stone.get(), {0, 0, 3});
    add(ball.get(), stone.get(), {0, 0, 50});
    add(ball.get(), stone.get(), {1, 0, 52});
    add(ball.get(), stone.get(), {0, 0, 90});
    add(box.get(), stone.get(), {0, 0, 90});  // nothing coarser to offer
    using Drawn = std::vector<std::pair<const Mesh*, int>>;
    EXPECT_EQ(drawnMeshes({}, nullptr), (Drawn{{full, 4}, {box.get(), 1}})) << "no scale given: full detail";
    EXPECT_EQ(drawnMeshes({1000, 0}, nullptr), (Drawn{{full, 1}, {coarse, 2}, {coarsest, 1}, {box.get(), 1}}));

    frame.items.resize(1);  // the near ball alone, now judged by the shadow map's texels
    frame.items[0].model = Matrix4x4::translate({0, 0, 3}) * Matrix4x4::scale({1, 3, 1});
    const Matrix4x4 light = Matrix4x4::ortho(-10, 10, -10, 10, 0.1f, 100) *
                            Matrix4x4::lookAt({0, 50, 0}, {0, 0, 0}, Vector3::forward());
    struct Case {
        float texelsPerMetre;
        const Mesh* expected;
    };
    // Stretched threefold, the ball needs three times the detail of its own size; shadows
    // allow two texels of error (their edges are filtered over that much).
    for (const Case& c : {Case{100, full}, Case{3, coarsest}, Case{10, coarse}, Case{20, coarse}, Case{40, full}}) {
        SCOPED_TRACE(c.texelsPerMetre);
        EXPECT_EQ(drawnMeshes({1000, c.texelsPerMetre}, &light), (Drawn{{c.expected, 1}}));
    }
}

} // namespace
} // namespace engine
