// getComponent<T> answers from a remembered cast per dynamic type: it must answer as
// dynamic_cast does for every pairing, the second time as the first, also when many types share
// the memo's slots.
#include "platform/core/ComponentCast.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace core_test {
namespace {

using engine::Component;
using engine::componentCast;

struct Hearing {  // an interface beside Component: reached by a cross cast only
    virtual ~Hearing() = default;
};
struct Base : Component {};
struct Derived : Base {};
struct Listener : Component, Hearing {};
struct Other : Component {};
template <int N> struct Many : Component {};  // distinct types to crowd the memo

template <int... N> void addMany(std::vector<std::unique_ptr<Component>>& out, std::integer_sequence<int, N...>) {
    (out.push_back(std::make_unique<Many<N>>()), ...);
}

TEST(ComponentCastTest, AnswersAsDynamicCastForEveryPairingEveryTime) {
    std::vector<std::unique_ptr<Component>> all;
    all.push_back(std::make_unique<Base>());
    all.push_back(std::make_unique<Derived>());
    all.push_back(std::make_unique<Listener>());
    all.push_back(std::make_unique<Other>());
    addMany(all, std::make_integer_sequence<int, 150>{});
    for (int round = 0; round < 3; ++round) {
        for (const auto& c : all) {
            Component* p = c.get();
            const Component* cp = p;
            EXPECT_EQ(componentCast<Base>(p), dynamic_cast<Base*>(p)) << "round " << round;
            EXPECT_EQ(componentCast<Derived>(p), dynamic_cast<Derived*>(p)) << "round " << round;
            EXPECT_EQ(componentCast<Hearing>(p), dynamic_cast<Hearing*>(p)) << "round " << round;
            EXPECT_EQ(componentCast<Other>(p), dynamic_cast<Other*>(p)) << "round " << round;
            EXPECT_EQ(componentCast<Many<7>>(p), dynamic_cast<Many<7>*>(p)) << "round " << round;
            EXPECT_EQ(componentCast<const Base>(cp), dynamic_cast<const Base*>(cp)) << "round " << round;
            EXPECT_EQ(componentCast<Component>(p), p);
        }
    }
    EXPECT_EQ(componentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
    // A cross cast lands on the interface part of the object, not on its start.
    Component* listener = all[2].get();
    EXPECT_EQ(componentCast<Hearing>(listener), static_cast<Hearing*>(static_cast<Listener*>(listener)));
}

TEST(ComponentCastTest, GetComponentFindsDerivedTypesInOrder) {
    engine::GameObject object("Holder");
    object.addComponent<Other>();
    auto* derived = object.addComponent<Derived>();
    auto* base = object.addComponent<Base>();
    auto* listener = object.addComponent<Listener>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(object.getComponent<Base>(), derived);
        EXPECT_EQ(object.getComponents<Base>(), (std::vector<Base*>{derived, base}));
        EXPECT_EQ(object.getComponent<Hearing>(), static_cast<Hearing*>(listener));
        EXPECT_EQ(object.getComponent<Many<3>>(), nullptr);
    }
}

} // namespace
} // namespace core_test
