#pragma once
// A list of things to do when a widget event happens (click, pointer down,
// pointer up). Three kinds of listener:
//  - a plain function (code-built UI; not remapped when a template is copied),
//  - a method by name on a target component, through its MethodTable,
//  - a member function with one bound argument ("Buttonsargs", "Home").
// Targets are held by Ref, so a copied template calls the copied target and a
// destroyed target is skipped.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class UiEvent {
public:
    /// Adds a plain function.
    void addListener(std::function<void()> fn);
    /// Adds a call of a method by name on `target` (logged when the class has no such method).
    void addCall(Component* target, std::string method);
    /// Adds a call of a member function of `target` with no argument.
    template <class T> void addCall(T* target, void (T::*method)()) {
        entries_.push_back({{}, Ref<Component>(target), {}, [method](Component& c) { (static_cast<T&>(c).*method)(); }});
    }
    /// Adds a call of a member function of `target` with one fixed argument.
    template <class T, class Arg, class Value>
    void addCall(T* target, void (T::*method)(Arg), Value&& argument) {
        std::decay_t<Arg> bound(std::forward<Value>(argument));
        entries_.push_back({{}, Ref<Component>(target), {},
                            [method, bound](Component& c) { (static_cast<T&>(c).*method)(bound); }});
    }
    /// Removes every listener.
    void removeAllListeners() { entries_.clear(); }
    /// Number of listeners.
    size_t listenerCount() const { return entries_.size(); }
    /// Runs every listener in the order added; listeners added meanwhile wait for the next time.
    void invoke() const;

    /// One listener: a function, a call by name (target and method) or a bound member call (target and bound).
    struct Entry {
        std::function<void()> fn;
        Ref<Component> target;
        std::string method;
        std::function<void(Component&)> bound;
    };
    /// Every listener, in order (for writing calls back to data).
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

} // namespace engine
