// Each see-through tube gets back its own look when the rider leaves it, in
// whatever order overlapping tubes are entered and left.
#include "tests/props/PropsFixture.h"

#include "game/bike/SeeThroughTube.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <vector>

namespace props_test {
namespace {

// One move in a case, applied in list order; the same index picks the renderer and the material it
// started with.
struct Step {
    int tube;    // 0 or 1
    bool enter;  // false: leave
};

// A true entry in seeThrough means the renderer must hold the shared glass afterwards, a false one
// that it must hold its own material again.
struct TubeCase {
    std::vector<Step> steps;
    bool seeThrough[2]; // after the steps
    const char* name;
};

class TubeTest : public PropsFixture {};

TEST_F(TubeTest, EachTubeRestoresItsOwnMaterial) {
    // Enters are counted per tube. With two enters and one leave the tube stays see-through, and
    // the second leave brings its own look back. So a repeated enter must not save the glass as
    // the look to return to, and a leave without an enter must change nothing.
    const std::vector<TubeCase> cases = {
        {{{0, true}}, {true, false}, "inside one"},
        {{{0, true}, {0, false}}, {false, false}, "through one"},
        {{{0, true}, {1, true}, {0, false}, {1, false}}, {false, false}, "overlapping, left in entry order"},
        {{{0, true}, {1, true}, {1, false}, {0, false}}, {false, false}, "overlapping, left in reverse"},
        {{{0, true}, {0, true}, {0, false}}, {true, false}, "entered twice, left once"},
        {{{0, true}, {0, true}, {0, false}, {0, false}}, {false, false}, "entered twice, left twice"},
        {{{1, false}}, {false, false}, "left without entering"},
    };
    auto glass = std::make_shared<Material>();
    for (const TubeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Both tubes get a material of their own, and the check below compares pointers, so
        // handing one tube the other's look fails even though both materials have default
        // contents.
        std::shared_ptr<Material> own[2] = {std::make_shared<Material>(), std::make_shared<Material>()};
        MeshRenderer* renderers[2];
        for (int i = 0; i < 2; ++i) {
            GameObject* o = GameObject::create(i == 0 ? "TubeA" : "TubeB");
            o->setTag("tube");
            renderers[i] = o->addComponent<MeshRenderer>(nullptr, own[i]);
        }
        for (const Step& s : c.steps) {
            // The lookup result is dereferenced at once, so both objects need a MeshRenderer of
            // their own, added above.
            MeshRenderer& r = *SeeThroughTube::tubeRenderer(*renderers[s.tube]->gameObject());
            if (s.enter) SeeThroughTube::show(r, glass);
            else SeeThroughTube::restore(r);
        }
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(renderers[i]->sharedMaterial(), c.seeThrough[i] ? glass : own[i]) << "tube " << i;
        }
        clearScene();
    }
}

TEST_F(TubeTest, ATube1VolumeChangesTheRendererOfItsNearestParent) {
    auto glass = std::make_shared<Material>();
    auto own = std::make_shared<Material>();
    GameObject* tube = GameObject::create("Tube");
    auto* renderer = tube->addComponent<MeshRenderer>(nullptr, own);
    // The zone has no renderer, only a parent that has one. That separates the two lookups:
    // tube1Renderer climbs to the parent, while tubeRenderer stays on the object and returns null.
    GameObject* zone = GameObject::create("Zone", &tube->transform());
    ASSERT_EQ(SeeThroughTube::tube1Renderer(*zone), renderer);
    EXPECT_EQ(SeeThroughTube::tubeRenderer(*zone), nullptr) << "a tube volume changes only its own mesh";
}

} // namespace
} // namespace props_test

#include "game/bike/BodyTrigger.h"
#include "platform/physics/BoxCollider.h"

namespace props_test {
namespace {

TEST_F(TubeTest, TheRiderLeavingOverlappingTubesLeavesEachWithItsOwnLook) {
    GameObject* holder = GameObject::create("GameManager");
    holder->setActive(false);
    auto* manager = holder->addComponent<GameManager>();
    // The rider's rules are expected to put this very material on a tube, so it and the instance
    // must be in place before the first enter call.
    manager->tubeTransparent = Material::transparent("Glass", Color{1, 1, 1, 0.3f});
    GameManager::instance = manager;
    GameObject* rider = GameObject::create("Rider");
    auto* own = rider->addComponent<BoxCollider>();
    own->setIsTrigger(true);
    auto* rules = rider->addComponent<BodyTrigger>();
    std::shared_ptr<Material> looks[2] = {Material::create("Red", Color{1, 0, 0, 1}),
                                          Material::create("Blue", Color{0, 0, 1, 1})};
    BoxCollider* volumes[2];
    MeshRenderer* renderers[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* tube = GameObject::create(i == 0 ? "TubeA" : "TubeB");
        tube->setTag("tube");
        renderers[i] = tube->addComponent<MeshRenderer>(nullptr, looks[i]);
        volumes[i] = tube->addComponent<BoxCollider>();
        volumes[i]->setIsTrigger(true);
    }
    // The trigger callbacks are called by hand, without a physics step, which fixes the order:
    // into A, into B, out of A, out of B.
    rules->onTriggerEnter(*volumes[0], *own);
    rules->onTriggerEnter(*volumes[1], *own);
    // This is the order that a single remembered look would get wrong: entering the second tube
    // would replace red with blue, and leaving the first would then paint it blue.
    rules->onTriggerExit(*volumes[0], *own);
    EXPECT_EQ(renderers[0]->sharedMaterial(), looks[0]) << "the first tube is red again, not blue";
    EXPECT_EQ(renderers[1]->sharedMaterial(), manager->tubeTransparent) << "still inside the second";
    rules->onTriggerExit(*volumes[1], *own);
    EXPECT_EQ(renderers[1]->sharedMaterial(), looks[1]);
}

} // namespace
} // namespace props_test
