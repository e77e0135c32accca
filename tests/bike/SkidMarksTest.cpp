// Skid marks behind a sliding rear wheel: the speed threshold, one mark per
// physics step, marks pointing back along the skid, the fade and the removal.
#include "game/bike/BikeSkid.h"
#include "game/bike/SkidMarksDestr.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "tests/bike/RideScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace bike_test {
namespace {

/// A bike standing on flat ground with its controller off, so the test sets its speed and grip.
class SkidScene : public RideScene {
public:
    SkidScene() {
        flat();
        buildBike({0, 0, 0});
        bike->setEnabled(false);
        decal = GameObject::createDetached("SkidMark");
        GameObject* quad = GameObject::create("Quad", &decal->transform());
        quad->addComponent<engine::MeshRenderer>(engine::Mesh::create("skid", engine::MeshBuilder::box()),
                                                 engine::Material::transparent("skid", {0, 0, 0, 0.6f}));
        decal->addComponent<SkidMarksDestr>();
        skid = bike->gameObject()->addComponent<BikeSkid>();
        skid->skidMarkDecal = decal.get();
        seconds(1); // settles on its springs
    }
    void slide(float kmh, float stiffness = 0.4f) {
        bike->bikeSpeed = kmh;
        auto curve = bike->coll_rearWheel->sidewaysFriction();
        curve.stiffness = stiffness;
        bike->coll_rearWheel->setSidewaysFriction(curve);
    }
    std::vector<GameObject*> marks() const {
        std::vector<GameObject*> out;
        engine::Scene& scene = engine::Engine::current().activeScene();
        for (size_t i = 0; i < scene.rootCount(); ++i) {
            if (scene.root(i)->name() == "SkidMark(Clone)") out.push_back(scene.root(i));
        }
        return out;
    }
    /// Runs physics steps one at a time (a frame of 0.02 s holds exactly one).
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kStep);
    }

    std::unique_ptr<GameObject> decal;
    BikeSkid* skid = nullptr;
};

TEST(SkidMarks, LaidOnlyAboveOneKmhAndOnePerStepWhileSliding) {
    struct Case {
        float kmh;
        float stiffness;
        int marks; // after 10 steps; the first step of a skid only records where it is
        const char* name;
    };
    const Case cases[] = {
        {1.0f, 0.4f, 0, "at exactly 1 km/h no marks"},
        {1.1f, 0.4f, 9, "at 1.1 km/h one a step"},
        {30.0f, 0.4f, 9, "faster, still one a step"},
        {30.0f, 0.5f, 0, "grip of 0.5 is not a slide"},
        {30.0f, 0.0f, 9, "no grip at all slides"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkidScene scene;
        scene.slide(c.kmh, c.stiffness);
        scene.steps(10);
        EXPECT_EQ(static_cast<int>(scene.marks().size()), c.marks);
    }
}

TEST(SkidMarks, NoMarksWithTheRearWheelInTheAir) {
    SkidScene scene;
    scene.bike->transform().setPosition(scene.position() + Vector3(0, 3, 0));
    scene.slide(30);
    scene.steps(5);
    EXPECT_TRUE(scene.marks().empty());
}

TEST(SkidMarks, EachMarkPointsBackAtThePreviousOneAcrossSkids) {
    SkidScene scene;
    scene.slide(30);
    scene.steps(3);
    const Vector3 last = scene.skid->lastSkidMarkPos;
    scene.slide(30, 1); // the skid ends
    scene.steps(3);
    // The bike is carried 4 m along +x; the next skid's first mark points back at the last one.
    const Vector3 moved = scene.position() + Vector3(4, 0, 0);
    scene.bike->transform().setPosition(moved);
    scene.steps(1); // the wheel finds the ground at its new place
    const std::vector<GameObject*> before = scene.marks();
    scene.slide(30);
    scene.steps(1);
    const std::vector<GameObject*> marks = scene.marks();
    ASSERT_EQ(marks.size(), before.size() + 1);
    const GameObject* first = nullptr;
    for (GameObject* m : marks) {
        if (std::find(before.begin(), before.end(), m) == before.end()) first = m;
    }
    ASSERT_NE(first, nullptr);
    const Vector3 back = (last - first->transform().position()).normalized();
    EXPECT_GT(Vector3::dot(first->transform().forward(), back), 0.999f);
    EXPECT_GT(std::fabs(last.x - first->transform().position().x), 3.5f);
    EXPECT_NEAR(first->transform().position().y, 0.02f, 0.01f) << "marks float 2 cm above the ground";
}

TEST(SkidMarks, FadeByTheirStepEachFrameAndGoAfterThreeSeconds) {
    SkidScene scene;
    scene.slide(30);
    scene.steps(2);
    scene.slide(30, 1);
    ASSERT_EQ(scene.marks().size(), 1u);
    GameObject* mark = scene.marks().front();
    engine::MeshRenderer* look = mark->getComponentInChildren<engine::MeshRenderer>();
    struct Case {
        int frames; // at 60 fps since the mark was laid
        float alpha;
        bool there;
    };
    const Case cases[] = {{1, 0.6f - 0.001f, true}, {60, 0.6f - 0.06f, true}, {179, 0.6f - 0.179f, true}, {181, 0, false}};
    int done = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        scene.frames(c.frames - done);
        done = c.frames;
        ASSERT_EQ(!scene.marks().empty(), c.there);
        if (c.there) EXPECT_NEAR(look->material()->color.a, c.alpha, 2e-3f);
    }
    EXPECT_FLOAT_EQ(scene.decal->getComponentInChildren<engine::MeshRenderer>(true)->sharedMaterial()->color.a, 0.6f)
        << "each mark fades its own copy; the template's look stays";
}

} // namespace
} // namespace bike_test
