#pragma once
// An ordered multicast list of component methods, raised with no argument or
// with one. A handler is a (component, method) pair: remove() matches both.
// add and remove replace the whole list with one compare-and-swap, and raise()
// walks the list as it was when the raise began, so a handler may remove
// itself (or add others) while it runs. A handler whose component is gone is
// skipped, never called.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

template <class... Args> class CallbackList {
public:
    CallbackList() = default;
    /// A copy (instantiate) starts with the same registrations.
    CallbackList(const CallbackList& other) : list_(other.list_.load()) {}
    CallbackList& operator=(const CallbackList& other) {
        list_.store(other.list_.load());
        return *this;
    }

    /// Adds target->method at the end.
    template <class T> void add(T* target, void (T::*method)(Args...)) {
        engine::Ref<T> ref(target);
        Entry entry{target, keyOf(method), [ref, method](Args... args) {
                        if (T* t = ref.get()) (t->*method)(args...);
                    }};
        update([&](List& list) { list.push_back(std::move(entry)); });
    }
    /// Removes the last registration of target->method, if any.
    template <class T> void remove(T* target, void (T::*method)(Args...)) {
        const Key key = keyOf(method);
        update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->target == target && it->key == key) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }
    /// Calls every handler registered when the raise began, in order.
    void raise(Args... args) const {
        const std::shared_ptr<const List> snapshot = list_.load();
        for (const Entry& entry : *snapshot) entry.call(args...);
    }
    /// Drops every registration.
    void clear() { list_.store(std::make_shared<const List>()); }
    /// How many registrations there are.
    size_t size() const { return list_.load()->size(); }

private:
    using Key = std::array<unsigned char, sizeof(void (engine::Component::*)())>;
    struct Entry {
        const void* target;
        Key key;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Entry>;

    template <class M> static Key keyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member function pointer larger than expected");
        Key key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    template <class Edit> void update(Edit edit) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (list_.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};
