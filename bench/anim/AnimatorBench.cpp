// What animation costs a frame: a menu full of animated panels, a riding rider, a rider's pose
// clip sampled on its 13 limbs, and controllers deciding transitions.
#include "platform/anim/Animator.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/RiderRig.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/RiderAnimation.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

// A fixed step gives the engine the same amount of game time in each tick, however fast the
// benchmark runs.
constexpr float kFrame = 1.0f / 60.0f;

// Panels that pop in (scale), wobble a child (rotation) and fade a flag, looping forever.
ControllerPtr panelController() {
    auto wobble = std::make_shared<AnimationClip>("Wobble");
    wobble->addLinear("Icon", "localEulerAngles.z", {{0.0f, -10.0f}, {0.5f, 10.0f}, {1.0f, -10.0f}});
    wobble->addLinear("Icon", "localPosition.y", {{0.0f, 0.0f}, {0.5f, 0.2f}, {1.0f, 0.0f}});
    wobble->addActiveSteps("Glow", {{0.0f, true}, {0.8f, false}});
    auto c = std::make_shared<AnimatorController>("Panel");
    // "open" starts at 1 and nothing here changes it, nor sets "bump". The two transitions back to
    // "PopIn" therefore have to be considered without being taken, which is part of the cost being
    // measured.
    c->addParameter("open", ParameterType::Bool, 1);
    c->addParameter("bump", ParameterType::Trigger);
    c->addState("PopIn", ClipLibrary::panelPopIn());
    c->addState("Idle", wobble, {1, true});
    c->addTransition("PopIn", "Idle", {}, {1.0f, 0.1f});
    c->addTransition("Idle", "PopIn", {AnimatorCondition::isFalse("open")});
    c->addAnyStateTransition("PopIn", {AnimatorCondition::trigger("bump")});
    return c;
}

void BM_AnimatedPanelsFrame(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    const ControllerPtr controller = panelController();
    for (int i = 0; i < state.range(0); ++i) {
        // The child names must match the paths in panelController(): the wobble clip drives "Icon"
        // and "Glow", so renaming one here would leave its curves without the object they are
        // meant to move.
        GameObject* panel = GameObject::create("Panel");
        GameObject::create("Icon", &panel->transform());
        GameObject::create("Glow", &panel->transform());
        panel->addComponent<Animator>(controller);
    }
    // The first tick runs outside the timed loop, so one-off start-up work of the new objects does
    // not count towards the cost of a frame.
    engine.tick(kFrame);
    for (auto _ : state) engine.tick(kFrame);
    // One item is one panel for one frame, which makes the rates for 30 and 300 panels directly
    // comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatedPanelsFrame)->Arg(30)->Arg(300);

void BM_RiderPoseClip(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    GameObject* rider = GameObject::create("Rider");
    for (std::string_view path : RiderRig::limbs) {
        const std::string p(path);
        // Splits a limb path at its last slash: "A/B/C" becomes a child "C" under the object found
        // at "A/B", and a path without a slash hangs directly from the rider. Parents must come
        // before their children in the limb list, because findChild() can only find objects that
        // have already been created.
        const size_t slash = p.rfind('/');
        GameObject* parent = slash == std::string::npos ? rider : rider->findChild(p.substr(0, slash));
        GameObject::create(p.substr(slash == std::string::npos ? 0 : slash + 1), &parent->transform());
    }
    auto* player = rider->addComponent<ClipPlayer>(ClipLibrary::riderCheer(1), true);
    engine.tick(kFrame);
    float t = 0;
    for (auto _ : state) {
        // The clip is sampled directly, with no engine tick in the loop, so the time measured is
        // that of posing the limbs and not of a whole frame.
        player->sampleAt(t);
        t += kFrame;
    }
}
BENCHMARK(BM_RiderPoseClip);

void BM_ControllerDecisionsOnly(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    auto c = std::make_shared<AnimatorController>("Counter");
    for (const char* t : {"_1", "_2", "_3"}) c->addParameter(t, ParameterType::Trigger);
    // None of the states has a clip, so the animators have no curves to sample and the work left
    // is mostly choosing transitions.
    c->addState("Wait");
    for (const char* s : {"One", "Two", "Three"}) c->addState(s);
    c->addAnyStateTransition("One", {AnimatorCondition::trigger("_1")});
    c->addAnyStateTransition("Two", {AnimatorCondition::trigger("_2")}, {-1, 0, true});
    c->addAnyStateTransition("Three", {AnimatorCondition::trigger("_3")}, {-1, 0, true});
    std::vector<Animator*> animators;
    // All animators share one controller object, while triggers are set on each animator
    // separately.
    for (int i = 0; i < 100; ++i) animators.push_back(GameObject::create("Count")->addComponent<Animator>(c));
    engine.tick(kFrame);
    for (auto _ : state) {
        // The trigger is set before the tick so that the same frame acts on it. "_1" and "_3" are
        // never set, so their transitions are only there to be checked.
        for (Animator* a : animators) a->setTrigger("_2"); // the coin count fires one every frame
        engine.tick(kFrame);
    }
    // The 100 repeats the number of animators created above; change both together or the rate per
    // animator will be wrong.
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_ControllerDecisionsOnly);

} // namespace

namespace {

// One riding rider for a frame: pose blend on 13 limbs, both arms solved to the grips, head turned.
void BM_RiderAnimationFrame(benchmark::State& state) {
    Log::setEcho(false);
    EngineHost host{EngineHostOptions::bare()};
    Engine& engine = host.engine();
    GameObject* bike = GameObject::create("Bike");
    // Rider and grips are all children of the bike, so the grip positions below are in the bike's
    // own space.
    GameObject* rider = GameObject::create("Rider", &bike->transform());
    for (std::string_view path : RiderRig::limbs) {
        const std::string p(path);
        const size_t slash = p.rfind('/');
        GameObject* parent = slash == std::string::npos ? rider : rider->findChild(p.substr(0, slash));
        // Each limb gets an offset from its parent, unlike in the pose clip benchmark. Without it
        // all joints would sit at one point, and the arms would have no length to solve with.
        GameObject::create(p.substr(slash == std::string::npos ? 0 : slash + 1), &parent->transform())
            ->transform()
            .setLocalPosition(Vector3(0.0f, 0.25f, 0.05f));
    }
    GameObject* gripL = GameObject::create("GripL", &bike->transform());
    GameObject* gripR = GameObject::create("GripR", &bike->transform());
    gripL->transform().setLocalPosition(Vector3(-0.3f, 1.0f, 0.4f));
    gripR->transform().setLocalPosition(Vector3(0.3f, 1.0f, 0.4f));
    auto* animation = rider->addComponent<RiderAnimation>();
    // The hand targets are set before the first tick, so the untimed frame already runs with both
    // grips in place.
    animation->setHandTargets(gripL, gripR);
    engine.tick(kFrame);
    float t = 0;
    for (auto _ : state) {
        t += kFrame;
        // The inputs change each frame, so the pose blend does not settle on a constant result.
        // The two waves run at different speeds, 1 and 0.7, which takes the rider through many
        // combinations instead of one short cycle.
        animation->setInputs({std::sin(t), std::cos(0.7f * t), 0.5f, false});
        engine.tick(kFrame);
    }
}
BENCHMARK(BM_RiderAnimationFrame);

} // namespace
