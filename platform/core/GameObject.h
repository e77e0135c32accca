#pragma once
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace engine {

class Scene;
template <class T> class Snapshot;

/// An object in a scene (or in a template): name, tag, layer, active flag, a
/// transform, ordered children and components. It owns its children and its
/// components; the scene owns its root objects. What a hook may change in the
/// tree while a walk runs, and what the walk then does, is written in Engine.h.
class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    /// Makes an object in the active scene (or under `parent`, in the parent's scene).
    static GameObject* create(std::string name, Transform* parent = nullptr);
    /// Makes an object in no scene, to build a template: its components never run.
    static std::unique_ptr<GameObject> createDetached(std::string name);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    /// Exact, case-sensitive tag comparison.
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// Layer 0..31 (see Layers).
    int layer() const { return layer_; }
    /// Sets the layer; values outside 0..31 are refused with a log line.
    void setLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active itself and every parent active.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates the object; runs awake/onEnable or onDisable down the tree
    /// (flags first for the whole subtree, then the hooks, parent first).
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    GameObject* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    /// The scene the object lives in, or nullptr for a template.
    Scene* scene() const { return scene_; }
    /// "Root/Child/Leaf": the names from the scene root down to this object.
    std::string path() const;
    /// A descendant by relative path ("Panel/Button"), inactive ones too; nullptr if absent.
    GameObject* findChild(std::string_view path) const;

    /// Adds a component; on an active object in a scene it wakes at once.
    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component), &cloneAs<T>);
        return raw;
    }
    /// The first component of type T (or derived), or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    /// Every component of type T, in order.
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = componentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first T on this object or a descendant (depth first), active ones unless asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    /// The first T on this object or an ancestor.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls the named method on every component of this object that has it.
    void sendMessage(std::string_view method);

    /// The first active object of that name in the loaded scenes; a name with '/' is a path from a root.
    static GameObject* find(std::string_view nameOrPath);
    /// The first active object with the tag, or nullptr.
    static GameObject* findWithTag(std::string_view tag);
    /// Every active object with the tag, in scene order.
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);

private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class SceneManager;
    friend class SceneManagerState;
    friend class Instantiator;
    friend class Component;

    // A class with a field table of its own (or one that cannot be copy-constructed) is copied field by
    // field onto a fresh component; any other class by its copy constructor.
    template <class T> static std::unique_ptr<Component> cloneAs(const Component& c, GameObject& owner) {
        if constexpr (std::is_default_constructible_v<T>) {
            // The clone function of T only ever copies a T: ask its table once.
            static const bool byTable = !std::is_copy_constructible_v<T> || hasOwnFieldTable(c, typeid(T));
            if (byTable) {
                constructOntoReservedSlot(c);
                return copyByFields(c, std::make_unique<T>(), owner);
            }
        }
        if constexpr (std::is_copy_constructible_v<T>) {
            return placeCopy(std::make_unique<T>(static_cast<const T&>(c)), owner);
        } else {
            static_assert(std::is_default_constructible_v<T>,
                          "a component is copied through its field table (needs a default constructor) or its copy constructor");
        }
    }
    // Defined with the rest of the copying, in Instantiate.cpp.
    static bool hasOwnFieldTable(const Component& c, const std::type_info& type);
    static void constructOntoReservedSlot(const Object& original);
    static std::unique_ptr<Component> copyByFields(const Component& original, std::unique_ptr<Component> fresh,
                                                   GameObject& owner);
    static std::unique_ptr<Component> placeCopy(std::unique_ptr<Component> copy, GameObject& owner);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& child : children_) child->collectInChildren(out, includeInactive);
    }

    /// One object of an activation walk, with its activeInHierarchy from before the walk.
    struct ActivationStep {
        GameObject* object;
        bool wasActive;
    };

    void attach(std::unique_ptr<Component> component, Component::CloneFn clone);
    /// Takes ownership of a new object under `parent`, or at the root of the active scene; no hooks run yet.
    static GameObject* adopt(std::unique_ptr<GameObject> object, Transform* parent);
    /// Recomputes activeInHierarchy down the tree and runs the hooks that change.
    void refreshActivation();
    /// Wakes a freshly built scene: every root's tree, as one walk.
    static void wakeRoots(Scene& scene);
    /// Sets activeInHierarchy of this subtree from the parent's, noting each object in walk order.
    void collectActivation(Snapshot<ActivationStep>& walk);
    /// Runs awake/onEnable or onDisable as each object's flag now asks, components in order.
    static void runActivation(Snapshot<ActivationStep>& walk);
    /// Marks this subtree as being destroyed, noting each object in walk order.
    void markDestroyPending(Snapshot<GameObject*>& walk);
    bool lifecycleRuns() const;
    void wakeComponent(Component& c);
    void sleepComponent(Component& c, bool objectWentInactive);
    /// Moves ownership of this object under `newParent` (nullptr: scene root of `newScene`).
    void reparent(GameObject* newParent, Scene* newScene);
    void setSceneRecursive(Scene* scene);
    std::unique_ptr<GameObject> detachFromOwner();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine
