#pragma once
// The settable fields of one component class, in one static table per class.
// The same table reads the component from template files, copies it inside
// Instantiate and writes it in the state dump, so a field listed once is never
// missed by one of the three:
//
//     const FieldTable& Rigidbody::fields() const {
//         static const auto table = FieldTable::of<Rigidbody>({
//             field("mass", &Rigidbody::mass, &Rigidbody::setMass),
//             field("isKinematic", &Rigidbody::isKinematic_),
//         }, &PhysicsComponent::fields());
//         return table;
//     }
//
// A class whose table lists every field it copies needs no copy constructor;
// members left out (bindings, caches, runtime state) start fresh in a copy.
// Values read as FieldCodec says; references to objects and components are
// object paths from the template root, resolved once the whole template is
// built, and inside Instantiate they follow the copy (see Ref).
#include "platform/core/FieldCodec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/TemplateContext.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

/// "Rigidbody" for engine::Rigidbody: a C++ type named as data files name it.
std::string readableTypeName(const std::type_info& type);

/// One field of a component class.
class Field {
public:
    Field(std::string name, bool inData) : name_(std::move(name)), inData_(inData) {}
    virtual ~Field() = default;

    const std::string& name() const { return name_; }
    /// False for copy-only fields (listeners, set-up only code can give): copied, never read or written.
    bool inData() const { return inData_; }
    /// What a data file writes here ("a number", "[x, y, z]", "one of Sky, SolidColor").
    virtual std::string kind() const = 0;
    /// The value as JSON (state dump, tests); references as object paths.
    virtual nlohmann::json write(const Component& c) const = 0;
    /// Sets the field from JSON at `where`; a bad value is one message through the context, the field unchanged.
    virtual void read(Component& c, const nlohmann::json& value, TemplateContext& context,
                      const std::string& where) const = 0;
    /// Copies the field from a template's component onto its copy.
    virtual void copy(const Component& from, Component& to) const = 0;
    /// Gives the field a value different from its current one (references point into `target`);
    /// false when no value tried changed what it writes. For the check that copies keep every field.
    virtual bool vary(Component& c, GameObject& target) const = 0;

private:
    std::string name_;
    bool inData_;
};
using FieldPtr = std::shared_ptr<const Field>;

/// Reading, writing and sample values of one field type; references add what plain values lack.
template <class T> struct FieldValue {
    static std::string kind() { return FieldCodec<T>::kind(); }
    static nlohmann::json write(const T& v) { return FieldCodec<T>::write(v); }
    template <class Deliver>
    static void read(const nlohmann::json& j, T value, TemplateContext& context, const std::string& where,
                     Deliver deliver) {
        const std::string error = FieldCodec<T>::read(j, value);
        if (error.empty()) deliver(std::move(value));
        else context.warn(where, error);
    }
    static std::vector<T> variants(const T& v, GameObject&) { return FieldCodec<T>::variants(v); }
};

namespace field_detail {
template <class T> GameObject* objectOf(T* target) {
    if constexpr (std::is_same_v<T, GameObject>) return target;
    else return target ? target->gameObject() : nullptr;
}
template <class T> std::string targetKind() {
    if constexpr (std::is_same_v<T, GameObject>) return "an object path from the template root";
    else return "the path of an object with a " + readableTypeName(typeid(T));
}
/// The object or component T at `path`, with one message when there is none.
template <class T> T* find(TemplateContext& context, const std::string& where, const std::string& path) {
    GameObject* object = context.resolve(where, path);
    if (!object) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        return object;
    } else {
        T* found = object->getComponent<T>();
        if (!found) context.warn(where, "'" + path + "' has no " + readableTypeName(typeid(T)));
        return found;
    }
}
/// A T on `target` for sample values: the one there, or a new one where T can be made.
template <class T> T* sample(GameObject& target) {
    if constexpr (std::is_same_v<T, GameObject>) {
        return &target;
    } else {
        if (T* found = target.getComponent<T>()) return found;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) return target.addComponent<T>();
        return nullptr;
    }
}
} // namespace field_detail

template <class T> struct FieldValue<Ref<T>> {
    static std::string kind() { return field_detail::targetKind<T>() + ", or null"; }
    static nlohmann::json write(const Ref<T>& ref) {
        GameObject* object = field_detail::objectOf(ref.get());
        return object ? nlohmann::json(object->path()) : nlohmann::json();
    }
    template <class Deliver>
    static void read(const nlohmann::json& j, const Ref<T>&, TemplateContext& context, const std::string& where,
                     Deliver deliver) {
        if (j.is_null()) return deliver(Ref<T>());
        if (!j.is_string()) return context.warn(where, "expected " + kind() + ", not " + j.dump());
        context.later([&context, where, path = j.get<std::string>(), deliver] {
            if (T* found = field_detail::find<T>(context, where, path)) deliver(Ref<T>(found));
        });
    }
    static std::vector<Ref<T>> variants(const Ref<T>&, GameObject& target) {
        T* picked = field_detail::sample<T>(target);
        return picked ? std::vector<Ref<T>>{Ref<T>(picked)} : std::vector<Ref<T>>{};
    }
};

template <class T> struct FieldValue<std::vector<Ref<T>>> {
    static std::string kind() { return "a list of " + field_detail::targetKind<T>(); }
    static nlohmann::json write(const std::vector<Ref<T>>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const Ref<T>& ref : list) out.push_back(FieldValue<Ref<T>>::write(ref));
        return out;
    }
    template <class Deliver>
    static void read(const nlohmann::json& j, const std::vector<Ref<T>>&, TemplateContext& context,
                     const std::string& where, Deliver deliver) {
        if (!j.is_array()) return context.warn(where, "expected " + kind() + ", not " + j.dump());
        std::vector<std::string> paths;
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_string()) return context.warn(where + "/" + std::to_string(i), "expected an object path, not " + j[i].dump());
            paths.push_back(j[i].get<std::string>());
        }
        context.later([&context, where, paths, deliver] {
            std::vector<Ref<T>> found;
            for (size_t i = 0; i < paths.size(); ++i) {
                if (T* t = field_detail::find<T>(context, where + "/" + std::to_string(i), paths[i])) found.emplace_back(t);
            }
            deliver(std::move(found));
        });
    }
    static std::vector<std::vector<Ref<T>>> variants(const std::vector<Ref<T>>& list, GameObject& target) {
        T* picked = field_detail::sample<T>(target);
        if (!picked) return {};
        std::vector<Ref<T>> longer = list;
        longer.emplace_back(picked);
        return {longer};
    }
};

/// A field read and written through `get(const C&)` and `set(C&, T)`.
template <class C, class T, class Get, class Set> class AccessorField final : public Field {
public:
    AccessorField(std::string name, Get get, Set set) : Field(std::move(name), true), get_(get), set_(set) {}

    std::string kind() const override { return FieldValue<T>::kind(); }
    nlohmann::json write(const Component& c) const override {
        return FieldValue<T>::write(get_(static_cast<const C&>(c)));
    }
    void read(Component& c, const nlohmann::json& value, TemplateContext& context,
              const std::string& where) const override {
        // A reference resolves after the whole template is built: hold the component by handle till then.
        Ref<Component> self(&c);
        Set set = set_;
        FieldValue<T>::read(value, T(get_(static_cast<const C&>(c))), context, where, [self, set](T v) {
            if (Component* target = self.get()) set(static_cast<C&>(*target), v);
        });
    }
    void copy(const Component& from, Component& to) const override {
        set_(static_cast<C&>(to), get_(static_cast<const C&>(from)));
    }
    bool vary(Component& c, GameObject& target) const override {
        const nlohmann::json before = write(c);
        for (const T& v : FieldValue<T>::variants(T(get_(static_cast<const C&>(c))), target)) {
            set_(static_cast<C&>(c), v);
            if (write(c) != before) return true;
        }
        return false;
    }

private:
    Get get_;
    Set set_;
};

/// A member copied with the component and never read or written (a listener, a clip only code gives).
template <class C, class T> class CopyOnlyField final : public Field {
public:
    CopyOnlyField(std::string name, T C::*member) : Field(std::move(name), false), member_(member) {}
    std::string kind() const override { return "set from code only"; }
    nlohmann::json write(const Component&) const override { return nullptr; }
    void read(Component&, const nlohmann::json&, TemplateContext& context, const std::string& where) const override {
        context.warn(where, "'" + name() + "' is set from code only");
    }
    void copy(const Component& from, Component& to) const override {
        static_cast<C&>(to).*member_ = static_cast<const C&>(from).*member_;
    }
    bool vary(Component&, GameObject&) const override { return false; }

private:
    T C::*member_;
};

/// A field over a data member (private ones too, from inside the class's own fields()).
template <class C, class T> FieldPtr field(std::string name, T C::*member) {
    auto get = [member](const C& c) -> const T& { return c.*member; };
    auto set = [member](C& c, const T& v) { c.*member = v; };
    return std::make_shared<AccessorField<C, T, decltype(get), decltype(set)>>(std::move(name), get, set);
}

/// A field through a getter and a setter: the setter validates data and does the work a change needs.
template <class C, class R, class CS, class A> FieldPtr field(std::string name, R (C::*getter)() const, void (CS::*setter)(A)) {
    static_assert(std::is_base_of_v<CS, C> || std::is_base_of_v<C, CS>, "getter and setter of one class");
    using T = std::remove_cvref_t<R>;
    using Owner = std::conditional_t<std::is_base_of_v<C, CS>, CS, C>;
    auto get = [getter](const Owner& c) -> T { return (c.*getter)(); };
    auto set = [setter](Owner& c, const T& v) { (c.*setter)(v); };
    return std::make_shared<AccessorField<Owner, T, decltype(get), decltype(set)>>(std::move(name), get, set);
}

/// A field through any two callables, `T get(const C&)` and `void set(C&, const T&)`.
template <class C, class T, class Get, class Set> FieldPtr field(std::string name, Get get, Set set) {
    return std::make_shared<AccessorField<C, T, Get, Set>>(std::move(name), get, set);
}

/// A member copied with the component but never in data.
template <class C, class T> FieldPtr copyOnly(std::string name, T C::*member) {
    return std::make_shared<CopyOnlyField<C, T>>(std::move(name), member);
}

class FieldTable {
public:
    FieldTable() = default;

    /// The table of class T: the base class's fields, then these.
    template <class T> static FieldTable of(std::vector<FieldPtr> fields, const FieldTable* base = nullptr) {
        FieldTable table;
        if (base) table.fields_ = base->fields_;
        table.fields_.insert(table.fields_.end(), fields.begin(), fields.end());
        table.owner_ = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            table.make_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        return table;
    }

    /// Every field, base class first.
    const std::vector<FieldPtr>& fields() const { return fields_; }
    /// The field of that name, or nullptr.
    const Field* find(std::string_view name) const;
    /// True when this is the table of exactly that class (not one inherited from a base).
    bool describes(const std::type_info& type) const { return owner_ && *owner_ == type; }
    /// The class the table belongs to, for messages.
    std::string className() const { return owner_ ? readableTypeName(*owner_) : "Component"; }
    /// A fresh component of that class; nullptr for an abstract base.
    std::unique_ptr<Component> make() const { return make_ ? make_() : nullptr; }

    /// Copies every field from one component of the class onto another.
    void copy(const Component& from, Component& to) const {
        for (const FieldPtr& f : fields_) f->copy(from, to);
    }
    /// Every data field by name (state dump, tests).
    nlohmann::json write(const Component& c) const;
    /// Sets the fields an entry of a template file names; "type" names the component, any other
    /// unknown key is one message (with the known names), the rest still read.
    void read(Component& c, const nlohmann::json& entry, TemplateContext& context, const std::string& where) const;

private:
    std::vector<FieldPtr> fields_;
    const std::type_info* owner_ = nullptr;
    std::unique_ptr<Component> (*make_)() = nullptr;
};

} // namespace engine
