#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene;
class Engine;

/// Progress of an asynchronous scene load; completes on a later frame.
struct AsyncOperation {
    float progress = 0;            // 0..1
    bool isDone = false;
    bool allowSceneActivation = true; // false holds the load at 0.9 until set again
    bool cancelled = false;        // replaced by a later load request
};

/// Builds a scene's objects; objects made inside wake together when it returns.
using SceneBuilder = std::function<void(Scene&)>;

/// The scene list by build index and the loads between them. Loads happen at
/// the end of the frame that asked (step 8 of the engine loop).
class SceneManager {
public:
    /// Adds the next scene of the build list; returns its build index.
    static int addScene(std::string name, SceneBuilder builder);
    /// Number of scenes in the build list.
    static int sceneCount();
    /// Replaces the active scene at the end of this frame.
    static void loadScene(int buildIndex);
    /// Starts loading; the scene replaces the active one on a later frame.
    static std::shared_ptr<AsyncOperation> loadSceneAsync(int buildIndex);
    /// The active scene's build index (-1 before any load).
    static int activeSceneIndex();
    /// Subscribes to "a scene finished loading"; returns an id for unsubscribe.
    static int subscribeSceneLoaded(std::function<void(int buildIndex)> listener);
    static void unsubscribeSceneLoaded(int id);
    /// True while a load is requested but not yet done.
    static bool loadPending();
};

/// Per-engine state behind SceneManager.
class SceneManagerState {
public:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<Entry> buildList;
    int requested = -1;
    std::shared_ptr<AsyncOperation> async;
    std::vector<std::pair<int, std::function<void(int)>>> listeners;
    int nextListenerId = 1;

    /// Runs a due load (engine loop, step 8).
    void processPending(Engine& engine);
    void load(Engine& engine, int buildIndex);
};

} // namespace engine
