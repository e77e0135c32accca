/*
 * Keeps one pending scene request per engine and carries it out when processPending() runs. A
 * direct load needs one such call; an asynchronous one first spends calls raising its progress,
 * then waits for allowSceneActivation. A newer valid request replaces the pending one and marks
 * its operation, if it has one, as cancelled. Loading swaps in the new scene, runs its builder
 * while the scene is not awake, wakes the roots and then tells the listeners.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace engine {

namespace {
SceneManagerState& state() { return Engine::current().sceneState(); }

bool validIndex(int buildIndex) {
    if (buildIndex >= 0 && buildIndex < SceneManager::sceneCount()) return true;
    Log::error("SceneManager: no scene with build index ", buildIndex, " (the build list has ",
               SceneManager::sceneCount(), ")");
    return false;
}

// Each frame an asynchronous load advances this much, so it takes a few frames.
constexpr float kAsyncProgressPerFrame = 0.3f;
} // namespace

int SceneManager::addScene(std::string name, SceneBuilder builder) {
    state().buildList.push_back({std::move(name), std::move(builder)});
    return static_cast<int>(state().buildList.size()) - 1;
}

int SceneManager::sceneCount() { return static_cast<int>(state().buildList.size()); }

void SceneManager::loadScene(int buildIndex) {
    // An invalid index leaves a request that is already pending untouched.
    if (!validIndex(buildIndex)) return;
    SceneManagerState& s = state();
    if (s.async) {
        s.async->cancelled = true;
        s.async.reset();
    }
    s.requested = buildIndex;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (!validIndex(buildIndex)) {
        // The caller still gets an operation, already cancelled, so it need not test for null.
        op->cancelled = true;
        return op;
    }
    SceneManagerState& s = state();
    if (s.async) s.async->cancelled = true;
    s.async = op;
    s.requested = buildIndex;
    return op;
}

int SceneManager::activeSceneIndex() { return Engine::current().activeScene().buildIndex(); }

int SceneManager::subscribeSceneLoaded(std::function<void(int)> listener) {
    SceneManagerState& s = state();
    // Ids count up from 1 and are not reused after an unsubscribe.
    s.listeners.emplace_back(s.nextListenerId, std::move(listener));
    return s.nextListenerId++;
}

void SceneManager::unsubscribeSceneLoaded(int id) {
    std::erase_if(state().listeners, [id](const auto& entry) { return entry.first == id; });
}

bool SceneManager::loadPending() { return state().requested >= 0; }

void SceneManagerState::processPending(Engine& engine) {
    if (requested < 0) return;
    if (async) {
        // The frame that asked does not load; progress climbs to 0.9 first.
        if (async->progress < 0.9f) {
            // Successive calls give 0.3, 0.6 and 0.9; the fourth is the first that can load.
            async->progress = std::min(0.9f, async->progress + kAsyncProgressPerFrame);
            return;
        }
        if (!async->allowSceneActivation) return;
    }
    const int index = requested;
    // The request is taken out before load() runs, so one made by the builder or a listener stays
    // pending for the next call.
    std::shared_ptr<AsyncOperation> op = std::move(async);
    requested = -1;
    load(engine, index);
    if (op) {
        op->progress = 1;
        op->isDone = true;
    }
}

void SceneManagerState::load(Engine& engine, int buildIndex) {
    auto scene = std::make_unique<Scene>(buildIndex, buildList[buildIndex].name);
    Scene* raw = scene.get();
    raw->awake_ = false;
    engine.replaceActiveScene(std::move(scene));
    if (buildList[buildIndex].builder) buildList[buildIndex].builder(*raw);
    raw->awake_ = true;
    GameObject::wakeRoots(*raw);
    Log::info("scene ", buildIndex, " (", raw->name(), ") loaded");
    auto listenersNow = listeners; // a listener may subscribe or unsubscribe
    // A listener removed by an earlier one still gets this call; one added now hears only of later
    // loads.
    for (auto& [id, listener] : listenersNow) listener(buildIndex);
}

} // namespace engine
