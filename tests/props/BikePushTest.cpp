// Launches that several rules give off one prop within one contact do not add
// up: the bike gets the strongest of them once. Different props, or the same
// prop after the contact, push again.
#include "tests/props/PropsFixture.h"

#include <vector>

namespace props_test {
namespace {

struct Push {
    int prop;        // which of two props pushes
    float newtons;   // for one step
    int afterSteps;  // steps run before this push
};

struct PushCase {
    std::vector<Push> pushes;
    float expectedLift; // m/s gained in all
    const char* name;
};

class BikePushTest : public PropsFixture {};

TEST_F(BikePushTest, PushesFromOnePropInOneContactGiveTheStrongestOnce) {
    const int apart = static_cast<int>(BikePush::kContactSeconds / kStep) + 1; // steps: a new contact
    const std::vector<PushCase> cases = {
        {{{0, 200000, 0}}, liftOf(200000), "one push"},
        {{{0, 100000, 0}, {0, 200000, 0}, {0, 100000, 0}}, liftOf(200000), "wheel, box and ball in one step"},
        {{{0, 100000, 0}, {0, 200000, 2}}, liftOf(200000), "a stronger rule two steps later tops it up"},
        {{{0, 200000, 0}, {0, 200000, 1}, {0, 200000, 1}}, liftOf(200000), "a pad heard on three frames"},
        {{{0, 100000, 0}, {1, 100000, 0}}, liftOf(200000), "two props push twice"},
        {{{0, 100000, 0}, {0, 100000, apart}}, liftOf(200000), "the same prop in a later contact"},
        {{{0, 0, 0}, {0, -5, 0}}, 0, "nothing for a push that is not upward"},
    };
    for (const PushCase& c : cases) {
        BikePush::reset();
        GameObject* props[2] = {GameObject::create("PropA"), GameObject::create("PropB")};
        GameObject* o = GameObject::create("Bike");
        Rigidbody* body = o->addComponent<Rigidbody>();
        body->setMass(kBikeMass);
        body->setUseGravity(false);
        for (const Push& p : c.pushes) {
            steps(p.afterSteps);
            BikePush::up(*body, *props[p.prop], p.newtons);
        }
        steps(1);
        EXPECT_NEAR(body->velocity().y, c.expectedLift, 0.01f) << c.name;
        destroy(o);
        destroy(props[0]);
        destroy(props[1]);
        steps(1);
    }
}

} // namespace
} // namespace props_test
