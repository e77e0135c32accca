/*
 * Keeps the tree of game objects and drives the lifecycle hooks of their components. An object is
 * owned by its parent's child list, by its scene's root list, or by the caller while detached. A
 * change to the tree or to an active flag goes through refreshActivation, which first updates the
 * flags of the whole subtree and then runs hooks from the recorded walk. Hooks run only in a scene
 * that is awake; wakeRoots starts those held back until then. Lookups by name, path or tag walk
 * the same tree.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Snapshot.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Children go first, then components, while this object's name, transform and other members still
// exist.
GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    GameObject* raw = adopt(std::make_unique<GameObject>(std::move(name)), parent);
    raw->refreshActivation();
    return raw;
}

// Places the object under the parent, or among the active scene's roots when parent is null, and
// returns a pointer that does not own it. No activation happens here: the caller must follow with
// refreshActivation, as create does.
GameObject* GameObject::adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    if (parent) {
        GameObject& owner = parent->gameObject();
        raw->parent_ = &owner;
        owner.children_.push_back(std::move(object));
        raw->setSceneRecursive(owner.scene_);
        if (owner.destroyPending_) {
            // Made under an object that is going: it never wakes and goes with it.
            Snapshot<GameObject*> unused;
            raw->markDestroyPending(unused);
        }
    } else {
        Scene& scene = Engine::current().activeScene();
        scene.roots_.push_back(std::move(object));
        raw->setSceneRecursive(&scene);
    }
    return raw;
}

// With neither parent nor scene, lifecycleRuns is false: the active flag is computed but no hook
// runs. The caller owns the result.
std::unique_ptr<GameObject> GameObject::createDetached(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name));
    object->refreshActivation();
    return object;
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::warn("GameObject '", path(), "': layer must be 0..31, got ", layer, "; kept ", layer_);
        return;
    }
    layer_ = layer;
}

// Sets only the object's own switch. Under an inactive parent, switching on leaves
// activeInHierarchy_ false, so nothing wakes.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActivation();
}

bool GameObject::lifecycleRuns() const { return scene_ && scene_->awake_; }

void GameObject::refreshActivation() {
    Snapshot<ActivationStep> walk;
    collectActivation(walk);
    runActivation(walk);
}

// Flags of all roots are settled before the first hook, so an early awake() sees the final state
// of later roots. The scene's awake_ must already be set, or runActivation skips every object.
void GameObject::wakeRoots(Scene& scene) {
    Snapshot<ActivationStep> walk;
    for (auto& root : scene.roots_) root->collectActivation(walk);
    runActivation(walk);
}

void GameObject::collectActivation(Snapshot<ActivationStep>& walk) {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    // The old flag is recorded before it is overwritten; runActivation needs it to tell an object
    // that went inactive from one that already was. Parents are handled before children, since a
    // child reads its parent's new flag.
    walk.push({this, activeInHierarchy_});
    activeInHierarchy_ = activeSelf_ && parentActive;
    for (auto& child : children_) child->collectActivation(walk);
}

void GameObject::runActivation(Snapshot<ActivationStep>& walk) {
    for (size_t i = 0; i < walk.size(); ++i) {
        const ActivationStep step = walk[i];
        GameObject& object = *step.object;
        if (!object.lifecycleRuns()) continue;
        // The flag is read again at each component: a hook may have moved or switched the object since.
        // Components added meanwhile woke inside addComponent.
        const size_t count = object.components_.size();
        // Indexing, unlike iterators, survives a hook that adds a component and makes the vector
        // grow.
        for (size_t k = 0; k < count; ++k) {
            if (object.activeInHierarchy_) {
                object.wakeComponent(*object.components_[k]);
            } else if (step.wasActive) {
                // An object inactive both before and after the change is left alone.
                object.sleepComponent(*object.components_[k], true);
            }
        }
    }
}

void GameObject::markDestroyPending(Snapshot<GameObject*>& walk) {
    destroyPending_ = true;
    walk.push(this);
    for (auto& child : children_) child->markDestroyPending(walk);
}

// Calls awake() once in a component's life and onEnable() each time it goes live. Waking a
// component that is already live does nothing, so repeated walks are harmless.
void GameObject::wakeComponent(Component& c) {
    if (c.destroyPending_ || destroyPending_) return;
    Engine& engine = Engine::current();
    if (!c.awoken_) {
        // Set before the call: if awake() switches the object and causes another walk, that walk
        // must not call awake() again.
        c.awoken_ = true;
        engine.registerComponent(&c);
        c.awake();
    }
    // awake() may have switched the object or the component off again.
    if (c.enabled_ && activeInHierarchy_ && !c.live_ && !c.destroyPending_) {
        c.live_ = true;
        c.onEnable();
        if (!c.started_) engine.queueStart(&c);
    }
}

// Disabling just the component leaves its coroutines running; they stop when the object goes
// inactive, even for a component that was not live.
void GameObject::sleepComponent(Component& c, bool objectWentInactive) {
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    if (objectWentInactive) c.stopAllCoroutines();
}

// The owner is set before waking, so awake() can already reach its object. On an inactive object
// or in a scene not yet awake, the component waits for a later activation walk.
void GameObject::attach(std::unique_ptr<Component> component, Component::CloneFn clone) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->clone_ = clone;
    components_.push_back(std::move(component));
    if (lifecycleRuns() && activeInHierarchy_) wakeComponent(*raw);
}

void GameObject::setSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->setSceneRecursive(scene);
}

// Hands ownership to the caller, which must store the object in another list or it is destroyed.
// parent_ and scene_ keep their old values, and one of them must be set on entry.
std::unique_ptr<GameObject> GameObject::detachFromOwner() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

// newScene is used only when newParent is null, and must then be valid. Every refusal comes before
// the object is detached, so a refused move leaves the tree as it was.
void GameObject::reparent(GameObject* newParent, Scene* newScene) {
    if (!parent_ && !scene_) {
        Log::error("GameObject '", name_, "': a template root cannot be re-parented; instantiate it instead");
        return;
    }
    if (destroyPending_) {
        Log::warn("GameObject '", path(), "': cannot be re-parented while it is being destroyed");
        return;
    }
    if (newParent && newParent->destroyPending_) {
        Log::warn("GameObject '", path(), "': cannot move under '", newParent->path(), "', which is being destroyed");
        return;
    }
    // The walk starts at newParent itself, so moving an object under itself is refused too. Such a
    // cycle would cut the subtree off from its scene and leave it owning itself.
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) {
            Log::warn("GameObject '", path(), "': cannot become a child of its own descendant '", newParent->path(), "'");
            return;
        }
    }
    std::unique_ptr<GameObject> self = detachFromOwner();
    if (!self) return;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        setSceneRecursive(newParent->scene_);
    } else {
        parent_ = nullptr;
        newScene->roots_.push_back(std::move(self));
        setSceneRecursive(newScene);
    }
    transform_.markDirty();
    // The new ancestors may differ in activity: an active object moved under an inactive parent
    // gets onDisable() on its live components.
    refreshActivation();
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

namespace {
// Takes the first segment off path: "Body/Arm" returns "Body" and leaves "Arm"; a further call
// returns "Arm" and leaves it empty.
std::string_view nextSegment(std::string_view& path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return head;
}
} // namespace

// An empty path gives this object. Inactive children count, and among siblings of one name the
// first is taken, without trying the others if the rest of the path fails below it.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::string_view segment = nextSegment(path);
        const GameObject* next = nullptr;
        for (const auto& child : at->children_) {
            if (child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

void GameObject::sendMessage(std::string_view method) {
    const size_t count = components_.size(); // components added by a receiver miss this message
    for (size_t i = 0; i < count; ++i) {
        Component& c = *components_[i];
        if (c.methods().find(method)) c.callMethod(method);
    }
}

namespace {
// Depth first, parent before children; an inactive object hides its whole subtree.
GameObject* findByName(GameObject& object, std::string_view name) {
    if (!object.activeInHierarchy()) return nullptr;
    if (object.name() == name) return &object;
    for (size_t i = 0; i < object.childCount(); ++i) {
        if (GameObject* hit = findByName(*object.child(i), name)) return hit;
    }
    return nullptr;
}

void collectTagged(GameObject& object, std::string_view tag, std::vector<GameObject*>& out, bool firstOnly) {
    if (!object.activeInHierarchy() || (firstOnly && !out.empty())) return;
    if (object.compareTag(tag)) out.push_back(&object);
    for (size_t i = 0; i < object.childCount(); ++i) collectTagged(*object.child(i), tag, out, firstOnly);
}
} // namespace

GameObject* GameObject::find(std::string_view nameOrPath) {
    GameObject* hit = nullptr;
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    Engine::current().forEachScene([&](Scene& scene) {
        for (size_t i = 0; i < scene.rootCount() && !hit; ++i) {
            GameObject& root = *scene.root(i);
            if (!isPath) {
                hit = findByName(root, nameOrPath);
                continue;
            }
            // A leading slash is optional: "/Level/Door" and "Level/Door" both start at a root
            // named "Level". "/Door" leaves an empty rest, so only a root can match.
            std::string_view rest = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
            if (nextSegment(rest) != root.name()) continue;
            GameObject* found = root.findChild(rest);
            // findChild ignores activity, so it is checked here; an inactive match lets the search
            // go on to later roots.
            if (found && found->activeInHierarchy()) hit = found;
        }
    });
    return hit;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::current().forEachScene([&](Scene& scene) {
        // Once a match is in out, firstOnly makes the calls for remaining roots and scenes return
        // at once.
        for (size_t i = 0; i < scene.rootCount(); ++i) collectTagged(*scene.root(i), tag, out, true);
    });
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::current().forEachScene([&](Scene& scene) {
        for (size_t i = 0; i < scene.rootCount(); ++i) collectTagged(*scene.root(i), tag, out, false);
    });
    return out;
}

} // namespace engine
