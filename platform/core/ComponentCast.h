#pragma once
// componentCast<T>(c): dynamic_cast<T*>(c), with each dynamic type's answer remembered. A miss
// costs dynamic_cast a walk of the class tree comparing type names character by character
// (libstdc++ compares names, not addresses), and every getComponent<T> tries each component of
// an object in turn; the UI and the contact tracker do that for every widget and pair each frame.
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

namespace detail {

// Whether dynamic types cast to one target, for the last few types seen: a small table indexed
// by the type's address, an entry overwritten when another type lands on it.
struct CastMemo {
    static constexpr unsigned kSlots = 64;
    struct Slot {
        const std::type_info* type = nullptr;
        bool casts = false;
    };
    Slot slots[kSlots];
    Slot& slotOf(const std::type_info* type) {
        return slots[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    }
};

} // namespace detail

template <class T, class From> T* componentCast(From* c) {
    static_assert(std::is_polymorphic_v<From>);
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<T, From>) {
        return c;
    } else {
        thread_local detail::CastMemo memo;
        const std::type_info* type = &typeid(*c);
        detail::CastMemo::Slot& slot = memo.slotOf(type);
        if (slot.type == type) {
            if (!slot.casts) return nullptr;
            // A plain downcast is exact once the type is known to be a T; a cross cast is not one.
            if constexpr (requires(From* p) { static_cast<T*>(p); }) return static_cast<T*>(c);
            else return dynamic_cast<T*>(c);
        }
        T* cast = dynamic_cast<T*>(c);
        slot = {type, cast != nullptr};
        return cast;
    }
}

} // namespace engine
