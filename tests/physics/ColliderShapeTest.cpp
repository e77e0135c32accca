// Every collider kind: it rests on a triangle-mesh floor at the height its shape says, and its
// bounds cover it.
#include "PhysicsFixture.h"

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"

#include <functional>
#include <memory>

namespace physics_test {
namespace {

// Builds small meshes in code, drops bodies of different collider shapes onto a triangle floor and
// checks where they come to rest and how far down their bounds reach. This cube and the floor
// below are the geometry the cases share. A second test hands over a missing mesh and one with a
// bad index and looks for the log line about each.
std::shared_ptr<const CollisionMesh> cubeMesh(float half) {
    auto mesh = std::make_shared<CollisionMesh>();
    // The three low bits of the number pick the sign of x, y and z. Corner 5 is binary 101, so it
    // has x and z positive and y negative.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(Vector3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
    // Two triangles for each of the six faces, relying on the numbering above: corners 0, 1, 2 and
    // 3 have the third bit clear and form the face with negative z.
    mesh->indices = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                     2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    return mesh;
}

// A 20 m square floor of two triangles, top at y = 0.
std::shared_ptr<const CollisionMesh> floorMesh() {
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // The order makes both triangles face up: for the first, (20, 0, 20) cross (20, 0, 0) is (0,
    // 400, 0).
    mesh->indices = {0, 2, 1, 0, 3, 2};
    return mesh;
}

using ColliderShapeTest = PhysicsFixture;

TEST_F(ColliderShapeTest, EachShapeRestsOnATriangleFloorAtItsOwnHeight) {
    struct Case {
        const char* name;
        // Adds only the collider; the loop adds the body afterwards, so every shape goes through
        // the same steps.
        std::function<void(GameObject&)> add;
        // The distance from the origin down to the lowest point: a box 0.4 high gives 0.2, a
        // sphere of radius 0.3 gives 0.3.
        float restingHeight;  // metres, of the object's origin
        const char* logged;   // a line the set-up must log, or nullptr
    };
    const Case cases[] = {
        {"box", [](GameObject& o) { o.addComponent<BoxCollider>()->setSize(Vector3(1, 0.4f, 1)); }, 0.2f, nullptr},
        {"sphere", [](GameObject& o) { o.addComponent<SphereCollider>()->setRadius(0.3f); }, 0.3f, nullptr},
        {"standing capsule",
         [](GameObject& o) {
             auto* c = o.addComponent<CapsuleCollider>();
             c->setRadius(0.2f);
             // The height includes the round ends, so the capsule rests at half of 1.0 and the
             // radius is not added.
             c->setHeight(1.0f);
         },
         0.5f, nullptr},
        {"convex mesh",
         [](GameObject& o) {
             auto* m = o.addComponent<MeshCollider>();
             m->setMesh(cubeMesh(0.25f));
             m->setConvex(true);
         },
         0.25f, nullptr},
        {"triangle mesh on a body",
         [](GameObject& o) { o.addComponent<MeshCollider>()->setMesh(cubeMesh(0.25f)); }, 0.25f, "convex hull"},
    };
    GameObject* floor = GameObject::create("Floor");
    floor->addComponent<MeshCollider>()->setMesh(floorMesh());
    // Bodies stay on the floor after their case, so each gets its own place: x = -8, -4, 0, 4 and
    // 8, all inside the floor's edges at 10.
    float x = -8;
    for (const Case& c : cases) {
        // Emptied for each case, so an expected line cannot come from an earlier shape.
        Log::clear();
        GameObject* o = GameObject::create(c.name);
        o->transform().setPosition(Vector3(x, 1.5f, 0));
        c.add(*o);
        o->addComponent<Rigidbody>()->setMass(2);
        steps(120);
        EXPECT_NEAR(o->transform().position().y, c.restingHeight, 0.03f) << c.name;
        const Bounds b = o->getComponent<Collider>()->bounds();
        EXPECT_NEAR(b.min().y, 0.0f, 0.05f) << c.name << ": its bounds reach down to the floor";
        if (c.logged) {
            EXPECT_TRUE(Log::contains(c.logged)) << c.name;
        }
        x += 4;
    }
}

TEST_F(ColliderShapeTest, BrokenMeshesAreReportedAndLeftOut) {
    auto badIndex = std::make_shared<CollisionMesh>();
    badIndex->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow indices 0 to 2, so 7 points past the end.
    badIndex->indices = {0, 1, 7};
    struct Case {
        const char* name;
        std::shared_ptr<const CollisionMesh> mesh;
        const char* logged;
    };
    const Case cases[] = {
        {"NoMesh", nullptr, "no triangles"},
        {"BadIndex", badIndex, "index 7 past its 3 vertices"},
    };
    for (const Case& c : cases) {
        Log::clear();
        GameObject* o = GameObject::create(c.name);
        o->addComponent<MeshCollider>()->setMesh(c.mesh);
        // One step is enough for the problem to be reported.
        steps(1);
        EXPECT_TRUE(Log::contains(c.logged)) << c.name;
        EXPECT_TRUE(Log::contains(c.name)) << c.name << ": the line names the object";
    }
}

} // namespace
} // namespace physics_test
