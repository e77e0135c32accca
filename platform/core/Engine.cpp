/*
 * Owns the scenes, the scheduler and a flat registry of components, and drives them all from tick.
 * Waking components are registered and queued for start; the phase walks then go through the
 * registry by index and reach only those that are live. Destroy requests wait in a queue until the
 * end of the tick, when teardown runs the hooks before the memory is freed. Removal from the
 * registry leaves a null slot, and the slots are closed up as the last act of the tick, so indices
 * stay valid while hooks change the tree.
 */
#include "platform/core/Engine.h"

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Snapshot.h"
#include "platform/core/Time.h"
#include "platform/core/TimeState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Engine* g_current = nullptr;
// More rounds than this of destroys queued by onDestroy hooks wait for the next frame.
constexpr int kDestroyRounds = 8;
} // namespace

Engine::Engine()
    : activeScene_(std::make_unique<Scene>(-1, "Untitled")),
      persistentScene_(std::make_unique<Scene>(-1, "DontDestroyOnLoad")),
      scheduler_(std::make_unique<Scheduler>()),
      sceneState_(std::make_unique<SceneManagerState>()),
      resources_(std::make_unique<ResourceStore>()) {
    if (g_current) Log::error("Engine: a second engine was created while one runs; the new one takes over");
    g_current = this;
    // Time lives outside the engine object, so a new engine has to reset it or it would carry on
    // from the previous one's clock.
    timeState() = TimeState{};
}

Engine::~Engine() {
    // Scenes go first because teardown runs hooks and calls scheduler_, and those hooks may reach
    // the engine through current(). Only after that can the stores and g_current go.
    destroyRoots(*activeScene_);
    destroyRoots(*persistentScene_);
    resources_.reset();
    scheduler_.reset();
    // A newer engine may have taken over g_current; its pointer must survive the end of this one.
    if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() { return *g_current; }
bool Engine::exists() { return g_current != nullptr; }

void Engine::addSystem(EngineSystem* system) {
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::forEachScene(const std::function<void(Scene&)>& visit) {
    visit(*activeScene_);
    visit(*persistentScene_);
}

size_t Engine::liveComponentCount() const {
    return static_cast<size_t>(std::count_if(components_.begin(), components_.end(),
                                             [](Component* c) { return c && c->isActiveAndEnabled(); }));
}

void Engine::registerComponent(Component* c) {
    // The index is stored in the component so that unregistering needs no search.
    c->registryIndex_ = components_.size();
    components_.push_back(c);
}

void Engine::unregisterComponent(Component* c) {
    // The SIZE_MAX of an unregistered component fails the range test, which makes a second call
    // harmless. The slot is nulled rather than erased because a walk may be standing in the list:
    // [A, B, C] without B becomes [A, null, C], and C keeps index 2.
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        components_[c->registryIndex_] = nullptr;
        ++registryHoles_;
    }
    c->registryIndex_ = SIZE_MAX;
}

void Engine::compactRegistry() {
    if (registryHoles_ == 0) return;
    std::erase(components_, nullptr);
    // Closing the gaps shifts later components, so each stored index is rewritten: in [A, null,
    // C], C moves from 2 to 1. Must not run during a walk over components_.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
    registryHoles_ = 0;
}

void Engine::queueStart(Component* c) { pendingStarts_.emplace_back(c); }

void Engine::runPendingStarts() {
    while (!pendingStarts_.empty()) {
        std::vector<Ref<Component>> batch;
        // start() may enable further components, which queue into the now empty list and run in
        // the next round. The loop ends once a round queues nothing.
        batch.swap(pendingStarts_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            // A component switched off before its turn is dropped from the queue here with
            // started_ still false.
            if (!c || c->started_ || !c->live_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

template <class Hook> void Engine::forEachLive(Hook hook) {
    // Components added during the walk wait for the next phase.
    const size_t count = components_.size();
    // Goes by index because a hook may register components and make the vector reallocate, which
    // would break iterators.
    for (size_t i = 0; i < count; ++i) {
        Component* c = components_[i];
        if (c && c->live_ && c->started_) hook(*c);
    }
}

void Engine::runFixedSteps() {
    TimeState& t = timeState();
    // The small tolerance lets a step run when rounding leaves the sum a hair short of it. With a
    // step of 0.02, an accumulator of 0.05 gives two steps and carries 0.01 into the next frame.
    while (fixedAccumulator_ + 1e-9 >= t.fixedDeltaTime) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        t.inFixedStep = true;
        forEachLive([](Component& c) { c.fixedUpdate(); });
        for (EngineSystem* s : systems_) s->physicsStep(t.fixedDeltaTime);
        t.inFixedStep = false;
    }
}

void Engine::tick(float frameSeconds) {
    TimeState& t = timeState();
    // Written as a negated comparison so that NaN, which fails every comparison, becomes 0 along
    // with negative times.
    if (!(frameSeconds >= 0) || !std::isfinite(frameSeconds)) frameSeconds = 0;
    t.unscaledDeltaTime = frameSeconds;
    t.unscaledTime += frameSeconds;
    t.realtime += frameSeconds;
    // The cap applies before the scale: a 0.5 s frame with a maximum of 0.1 and a time scale of 2
    // advances scaled time by 0.2, while the unscaled clocks take the full 0.5.
    t.deltaTime = std::min(frameSeconds, t.maximumDeltaTime) * t.timeScale;
    t.time += t.deltaTime;
    fixedAccumulator_ += t.deltaTime;
    ++t.frameCount; // frames started: a "next frame" wait made now resumes in the following tick

    runPendingStarts();
    runFixedSteps();
    for (EngineSystem* s : systems_) s->inputRefresh();
    // Fixed steps and input may have enabled components since the first call; they need their
    // start() before update, as forEachLive skips unstarted ones.
    runPendingStarts();
    forEachLive([](Component& c) { c.update(); });
    scheduler_->tick();
    forEachLive([](Component& c) { c.lateUpdate(); });
    for (EngineSystem* s : systems_) s->render();
    processDestroys();
    sceneState_->processPending(*this);
    for (EngineSystem* s : systems_) s->endOfFrame();
    compactRegistry();
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object) return;
    // Due times are on the scaled clock, so a delayed destroy does not come due while time scale
    // is 0. A negative delay counts as none.
    pendingDestroys_.push_back({Ref<GameObject>(object), {}, Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Engine::destroy(Component* component, float delay) {
    if (!component) return;
    pendingDestroys_.push_back({{}, Ref<Component>(component), Time::timeAsDouble() + std::max(0.0f, delay)});
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object || !object->scene()) return;
    if (object->parent()) {
        Log::warn("dontDestroyOnLoad: '", object->path(), "' is not a root object; it stays with its scene");
        return;
    }
    if (object->scene() == persistentScene_.get()) return;
    object->reparent(nullptr, persistentScene_.get());
}

void Engine::teardown(Component& c) {
    // Makes teardown run once per component, even when both it and its object were queued for
    // destruction.
    if (c.destroyPending_) return;
    c.destroyPending_ = true;
    if (c.live_) {
        // Cleared before the hook so that isActiveAndEnabled() is already false inside onDisable.
        c.live_ = false;
        c.onDisable();
    }
    if (c.awoken_) c.onDestroy();
    // Comes after the hooks so that delayed calls they ask for are dropped too, before the
    // component is freed.
    scheduler_->removeOwner(&c);
    unregisterComponent(&c);
}

void Engine::teardown(GameObject& object) {
    Snapshot<GameObject*> walk;
    object.markDestroyPending(walk);
    teardown(walk);
}

void Engine::teardown(Snapshot<GameObject*>& walk) {
    for (size_t i = 0; i < walk.size(); ++i) {
        // The size is read again on each pass because a hook may add components to this object.
        GameObject& object = *walk[i];
        // Components added to a marked object never woke; visiting them only marks them too.
        for (size_t k = 0; k < object.components_.size(); ++k) teardown(*object.components_[k]);
    }
}

void Engine::processDestroys() {
    for (int round = 0; round < kDestroyRounds && !pendingDestroys_.empty(); ++round) {
        const double now = Time::timeAsDouble();
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        // Both lists are copies, so returning early with nothing due leaves the queue as it was.
        // Requests made by hooks land in the queue behind the later ones and are sorted in the
        // next round.
        for (auto& p : pendingDestroys_) (p.dueTime <= now ? due : later).push_back(p);
        if (due.empty()) return;
        pendingDestroys_ = std::move(later);
        for (auto& p : due) {
            // An entry whose target has already gone, say with its parent earlier in this round,
            // resolves to null in both branches and is skipped.
            if (GameObject* object = p.object.get()) {
                teardown(*object);
                // Takes ownership from the parent or scene; the object is freed at the end of this
                // block, after its hooks have run.
                std::unique_ptr<GameObject> owned = object->detachFromOwner();
            } else if (Component* component = p.component.get()) {
                teardown(*component);
                if (GameObject* owner = component->gameObject()) {
                    std::erase_if(owner->components_, [component](const auto& c) { return c.get() == component; });
                }
            }
        }
    }
}

void Engine::destroyRoots(Scene& scene) {
    scene.awake_ = false; // objects made in the scene from here on never wake and go with it
    Snapshot<GameObject*> walk;
    for (auto& root : scene.roots_) root->markDestroyPending(walk);
    teardown(walk);
    // The scene's list is emptied before the objects are freed, so their destructors run with no
    // roots left in the scene.
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.swap(scene.roots_);
}

void Engine::replaceActiveScene(std::unique_ptr<Scene> scene) {
    // Systems hear of the unload while the old objects still exist.
    for (EngineSystem* s : systems_) s->onSceneUnloading();
    destroyRoots(*activeScene_);
    activeScene_ = std::move(scene);
}

void Engine::sendApplicationPause(bool paused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        // Unlike the frame phases, this also reaches live components whose start() has not run
        // yet.
        if (Component* c = components_[i]; c && c->live_) c->onApplicationPause(paused);
    }
}

void Engine::sendApplicationFocus(bool focused) {
    const size_t count = components_.size();
    for (size_t i = 0; i < count; ++i) {
        if (Component* c = components_[i]; c && c->live_) c->onApplicationFocus(focused);
    }
}

} // namespace engine
