#include "platform/core/GameObject.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    children_.clear();
    components_.clear();
}

GameObject* GameObject::create(std::string name, Transform* parent) {
    GameObject* raw = adopt(std::make_unique<GameObject>(std::move(name)), parent);
    raw->refreshActivation();
    return raw;
}

GameObject* GameObject::adopt(std::unique_ptr<GameObject> object, Transform* parent) {
    GameObject* raw = object.get();
    if (parent) {
        GameObject& owner = parent->gameObject();
        raw->parent_ = &owner;
        owner.children_.push_back(std::move(object));
        raw->setSceneRecursive(owner.scene_);
    } else {
        Scene& scene = Engine::current().activeScene();
        scene.roots_.push_back(std::move(object));
        raw->setSceneRecursive(&scene);
    }
    return raw;
}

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

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActivation();
}

bool GameObject::lifecycleRuns() const { return scene_ && scene_->awake_; }

void GameObject::refreshActivation() {
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool was = activeInHierarchy_;
    activeInHierarchy_ = activeSelf_ && parentActive;
    if (lifecycleRuns()) {
        // Index loops: a hook may add components or children while we walk.
        for (size_t i = 0; i < components_.size(); ++i) {
            if (activeInHierarchy_) {
                wakeComponent(*components_[i]);
            } else if (was) {
                sleepComponent(*components_[i], true);
            }
        }
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->refreshActivation();
    }
}

void GameObject::wakeComponent(Component& c) {
    if (c.destroyPending_) return;
    Engine& engine = Engine::current();
    if (!c.awoken_) {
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

void GameObject::sleepComponent(Component& c, bool objectWentInactive) {
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    if (objectWentInactive) c.stopAllCoroutines();
}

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

std::unique_ptr<GameObject> GameObject::detachFromOwner() {
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void GameObject::reparent(GameObject* newParent, Scene* newScene) {
    if (!parent_ && !scene_) {
        Log::error("GameObject '", name_, "': a template root cannot be re-parented; instantiate it instead");
        return;
    }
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
    refreshActivation();
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

namespace {
std::string_view nextSegment(std::string_view& path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    return head;
}
} // namespace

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
    for (size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.methods().find(method)) c.callMethod(method);
    }
}

namespace {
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
            std::string_view rest = nameOrPath.front() == '/' ? nameOrPath.substr(1) : nameOrPath;
            if (nextSegment(rest) != root.name()) continue;
            GameObject* found = root.findChild(rest);
            if (found && found->activeInHierarchy()) hit = found;
        }
    });
    return hit;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    Engine::current().forEachScene([&](Scene& scene) {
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
