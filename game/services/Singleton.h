#pragma once
// The per-type singleton base of the service managers. Instance finds a live
// T in the loaded scenes or makes one on "_Managers", an object kept across
// scene loads, and calls Initialize each time it had to look the instance up.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

template <class T> class Singleton : public engine::Component {
public:
    /// The one T, found or made on first use.
    static T* Instance() {
        if (T* live = _instance.get()) return live;
        _instance = engine::Engine::current().findObjectOfType<T>();
        if (!_instance) {
            engine::GameObject* managers = engine::GameObject::find("_Managers");
            if (!managers) {
                managers = engine::GameObject::create("_Managers");
                engine::dontDestroyOnLoad(managers);
            }
            // Made straight under "_Managers", which is already kept across loads.
            engine::GameObject* object = engine::GameObject::create("", &managers->transform());
            _instanceObject = object;
            _instance = object->addComponent<T>();
            object->setName(_instance->typeName());
        }
        T* instance = _instance.get();
        // Called through the base, where the hook is declared, so T may keep its override protected.
        static_cast<Singleton*>(instance)->Initialize();
        return instance;
    }

    /// The live instance, or nullptr; never makes one (for hooks that run while things are torn down).
    static T* existing() { return _instance.get(); }

    /// Forgets the instance and destroys the object Instance made for it.
    virtual void Destroy() {
        _instance.reset();
        if (engine::GameObject* object = _instanceObject.get()) engine::destroy(object);
        _instanceObject.reset();
    }

protected:
    /// Called each time Instance had to look the instance up.
    virtual void Initialize() {}

    /// The application is ending (or the instance is destroyed): forget it.
    void onDestroy() override {
        if (_instance.get() == this) {
            _instance.reset();
            _instanceObject.reset();
        }
    }

private:
    static inline engine::Ref<T> _instance;
    static inline engine::Ref<engine::GameObject> _instanceObject;
};
