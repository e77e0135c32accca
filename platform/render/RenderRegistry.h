#pragma once
// The components the RenderSystem draws, registered while active and enabled.
// Kept apart from any RenderSystem so components made before it still count.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;
class Sky;
class TrailRenderer;
class Water;

template <class T> class Registered {
public:
    /// Adds the item once.
    void add(T* item) {
        if (std::find(items_.begin(), items_.end(), item) == items_.end()) items_.push_back(item);
    }
    /// Removes the item if present.
    void remove(T* item) { items_.erase(std::remove(items_.begin(), items_.end(), item), items_.end()); }
    /// The items in the order they were added.
    const std::vector<T*>& items() const { return items_; }

private:
    std::vector<T*> items_;  // enable order
};

struct RenderRegistry {
    static inline Registered<Camera> cameras;
    static inline Registered<Light> lights;
    static inline Registered<MeshRenderer> meshRenderers;
    static inline Registered<ParticleSystem> particleSystems;
    static inline Registered<Sky> skies;
    static inline Registered<TrailRenderer> trails;
    static inline Registered<Water> water;
};

} // namespace engine
