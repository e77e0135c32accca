#pragma once
// The engine loop. One frame, in this order (the contract every hook relies on):
//   1. start() of components enabled since the last frame
//   2. fixed steps, as many as scaled time allows (none at time scale 0); each:
//      fixedUpdate() of every live component, then EngineSystem::physicsStep(dt),
//      in which the physics world steps and delivers trigger and collision hooks
//   3. EngineSystem::inputRefresh()
//   4. update() of every live component (start() first for any not yet started)
//   5. routines and delayed calls that are due
//   6. lateUpdate()
//   7. EngineSystem::render()
//   8. deferred destroys, then a requested scene load
//   9. EngineSystem::endOfFrame()
//
// Changing the tree from inside a hook. Any hook may create, destroy, re-parent, reorder,
// activate or deactivate objects and components, or keep a root across loads; no walk then
// skips an object or visits one twice:
//  - Activation (setActive, a scene waking after its load, instantiate) first sets
//    activeInHierarchy for the whole subtree, then walks the objects as they stood when it
//    began, parent first, running on each the hooks its flag asks for when its turn comes:
//    an object switched off or moved under an inactive parent before its turn stays asleep;
//    one moved elsewhere has already had the hooks its new place called for.
//  - What a hook creates wakes at once (inside create, addComponent, instantiate) when its
//    place is active; the walk that was running does not visit it again.
//  - The per-frame walks (steps 2, 4, 6) and the pause and focus sends visit the components
//    registered when the walk began, in that order, each only if still live when reached;
//    components that wake during the walk join from the next phase.
//  - Destroys (step 8) and scene unloads mark the whole subtree first, then run onDisable and
//    onDestroy, parent first. A marked object cannot be re-parented or kept across loads (a
//    warning says so); objects made under it, components added to it and objects made in a
//    scene being unloaded never wake and go with it. Destroys asked for by onDestroy run in the
//    same step, up to eight rounds deep; deeper ones wait for the next frame.
#include "platform/core/Component.h"
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Scheduler;
class SceneManagerState;
template <class T> class Snapshot;
class ResourceStore;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The running engine (exactly one at a time).
    static Engine& current();
    static bool exists();

    /// Registers a subsystem; the engine does not own it.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    /// The registered subsystems in the order each phase calls them.
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    /// Seconds of scaled time the fixed steps have not taken yet.
    double fixedAccumulator() const { return fixedAccumulator_; }
    /// Puts the fixed steps at this phase (a replay that starts where a recorded ride started).
    void setFixedAccumulator(double seconds) { fixedAccumulator_ = seconds; }

    /// Runs one frame that lasted `frameSeconds` of real time.
    void tick(float frameSeconds);

    /// Removes the object (and its children) at the end of the frame, or after `delay` scaled seconds.
    void destroy(GameObject* object, float delay = 0);
    /// Removes one component at the end of the frame, or after `delay`.
    void destroy(Component* component, float delay = 0);
    /// Keeps a root object when scenes load.
    void dontDestroyOnLoad(GameObject* object);
    /// Tells every live component the application went to / came back from the background.
    void sendApplicationPause(bool paused);
    /// Tells every live component the application gained / lost focus.
    void sendApplicationFocus(bool focused);

    /// The first live component of type T in creation order, or nullptr.
    template <class T> T* findObjectOfType() const {
        for (Component* c : components_) {
            if (c && c->isActiveAndEnabled()) {
                if (auto* t = componentCast<T>(c)) return t;
            }
        }
        return nullptr;
    }
    /// Every live component of type T.
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        for (Component* c : components_) {
            if (c && c->isActiveAndEnabled()) {
                if (auto* t = componentCast<T>(c)) out.push_back(t);
            }
        }
        return out;
    }

    /// The active scene, and the one holding objects kept across loads.
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    /// Visits every loaded scene: the active one, then the persistent one.
    void forEachScene(const std::function<void(Scene&)>& visit);

    Scheduler& scheduler() { return *scheduler_; }
    SceneManagerState& sceneState() { return *sceneState_; }
    ResourceStore& resourceStore() { return *resources_; }

    /// Live components registered with the loop (tests, benchmarks).
    size_t liveComponentCount() const;

private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class SceneManagerState;

    void registerComponent(Component* c);
    void unregisterComponent(Component* c);
    void queueStart(Component* c);
    void runPendingStarts();
    void runFixedSteps();
    template <class Hook> void forEachLive(Hook hook);
    void processDestroys();
    void teardown(GameObject& object);
    void teardown(Snapshot<GameObject*>& walk);
    void teardown(Component& component);
    void compactRegistry();
    void replaceActiveScene(std::unique_ptr<Scene> scene);
    void destroyRoots(Scene& scene);

    struct PendingDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double dueTime;
    };

    std::vector<EngineSystem*> systems_;
    std::vector<Component*> components_;
    size_t registryHoles_ = 0;
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<PendingDestroy> pendingDestroys_;
    double fixedAccumulator_ = 0;
    std::unique_ptr<Scene> activeScene_;
    std::unique_ptr<Scene> persistentScene_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<SceneManagerState> sceneState_;
    std::unique_ptr<ResourceStore> resources_;
};

/// Shorthands for the running engine.
inline void destroy(GameObject* object, float delay = 0) { Engine::current().destroy(object, delay); }
inline void destroy(Component* component, float delay = 0) { Engine::current().destroy(component, delay); }
inline void dontDestroyOnLoad(GameObject* object) { Engine::current().dontDestroyOnLoad(object); }

} // namespace engine
