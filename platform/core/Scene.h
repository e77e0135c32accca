#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: it owns its root objects. Build index -1 is the scene that
/// exists before any load (tests) and the one holding objects kept across loads.
class Scene {
public:
    Scene(int buildIndex, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t index) const { return index < roots_.size() ? roots_[index].get() : nullptr; }
    /// False while the scene's builder runs: objects made then wake together afterwards.
    bool awake() const { return awake_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Engine;
    friend class Transform;
    friend class Instantiator;
    friend class SceneManagerState;

    int buildIndex_;
    std::string name_;
    bool awake_ = true;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace engine
