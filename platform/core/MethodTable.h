#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Component;

/// The methods of one component class that scene content, delayed calls,
/// buttons and animation hooks may reach by name. One static table per class:
///
///     const MethodTable& methods() const override {
///         static const auto table = MethodTable::of<Coin>({{"collect", &Coin::collect}});
///         return table;
///     }
class MethodTable {
public:
    using Call = std::function<void(Component&)>;

    MethodTable() = default;

    /// Builds the table of class T from (name, member function) pairs.
    template <class T>
    static MethodTable of(std::initializer_list<std::pair<const char*, void (T::*)()>> methods,
                          const MethodTable* base = nullptr) {
        MethodTable table;
        if (base) table.entries_ = base->entries_;
        for (const auto& [name, method] : methods) {
            auto member = method;
            table.entries_.push_back({name, [member](Component& c) { (static_cast<T&>(c).*member)(); }});
        }
        return table;
    }

    /// The call registered under the name, or nullptr.
    const Call* find(std::string_view name) const {
        for (const auto& entry : entries_) {
            if (entry.name == name) return &entry.call;
        }
        return nullptr;
    }
    /// Every registered name, in order (for diagnostics).
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& entry : entries_) out.push_back(entry.name);
        return out;
    }

private:
    struct Entry {
        std::string name;
        Call call;
    };
    std::vector<Entry> entries_;
};

} // namespace engine
