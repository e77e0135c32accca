/*
 * Converts values to and from JSON through one FieldCodec specialisation per kind of type, chosen
 * at compile time. Codecs for structs, optionals and lists call the codecs of their parts, so
 * nested data needs no code of its own. A failed read returns its message and leaves the target
 * untouched, because results are built in a local and assigned last. Messages gain a member name
 * or list index at each level on the way out, which gives the path to the bad value.
 */
#pragma once
// How one kind of field value is written in data files and the state dump:
// numbers, true/false, text, [x, y(, z)] vectors, rotations as Euler degrees
// [x, y, z], colours as "#RRGGBB[AA]" or [r, g, b(, a)], enums by name, plain
// structs as objects of their members, lists as arrays, optional values as a
// value or null. `read` answers "" or what was wrong; `variants` gives values
// different from the given one (the check that every field survives a copy).
//
// A subsystem makes its own types readable by specialising:
//   template <> struct EnumNames<CameraClear> {
//       static constexpr std::pair<const char*, CameraClear> values[] = {{"Sky", ...}, ...};
//   };
//   template <> struct StructMembers<JointSpring> {
//       static constexpr auto members = std::make_tuple(member("spring", &JointSpring::spring), ...);
//   };
// or FieldCodec<T> itself (meshes and materials by name do).
#include "platform/math/Color.h"
#include "platform/math/Color32.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace engine {

// Declared without a body, so a field of a type that has no codec fails to compile.
template <class T> struct FieldCodec;

/// Names of an enum's values in data files (specialise per enum).
template <class E> struct EnumNames;
// Holds only for enums that have a names table; without one, an enum matches none of the codecs
// here, since enums are not integral types.
template <class E> concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

/// One member of a plain struct read from data.
template <class S, class M> struct StructMember {
    const char* name;
    // A pointer to member holds no object, so one constant table serves every instance:
    // s.*(m.member) picks the field out of a given s.
    M S::*member;
};
// Lets S and M be deduced from the pointer, so that a members tuple can mix fields of different
// types.
template <class S, class M> constexpr StructMember<S, M> member(const char* name, M S::*pointer) {
    return {name, pointer};
}
/// The members of a plain struct in data files (specialise per struct).
template <class S> struct StructMembers;
// Holds once StructMembers is specialised for the struct; that alone gives it the struct codec
// below.
template <class S> concept DataStruct = requires { StructMembers<S>::members; };

template <> struct FieldCodec<bool> {
    static std::string kind() { return "true or false"; }
    static nlohmann::json write(bool v) { return v; }
    static std::string read(const nlohmann::json& j, bool& out) {
        if (!j.is_boolean()) return "expected true or false, not " + j.dump();
        out = j.get<bool>();
        return {};
    }
    static std::vector<bool> variants(bool v) { return {!v}; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldCodec<T> {
    static std::string kind() { return std::is_unsigned_v<T> ? "a whole number, 0 or more" : "a whole number"; }
    static nlohmann::json write(T v) { return v; }
    static std::string read(const nlohmann::json& j, T& out) {
        // Decides by the JSON type and not by the value, so 3.0 is refused even though it is
        // whole.
        if (!j.is_number_integer()) return "expected " + kind() + ", not " + j.dump();
        // The parser stores whole numbers without a minus sign as unsigned, so values beyond the
        // int64_t range are compared correctly here. For a uint8_t field, 300 exceeds 255 and is
        // refused before the cast could wrap it to 44.
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > uint64_t(std::numeric_limits<T>::max())) return "number " + j.dump() + " is too large";
            out = T(v);
            return {};
        }
        const auto v = j.get<int64_t>();
        // For an unsigned T the minimum is 0, so -1 stops at the first test. The upper limit is
        // compared as uint64_t, since the maximum of a 64-bit unsigned T does not fit int64_t; the
        // v > 0 test keeps negative values out of that cast.
        if (v < int64_t(std::numeric_limits<T>::min()) ||
            (v > 0 && uint64_t(v) > uint64_t(std::numeric_limits<T>::max())))
            return "number " + j.dump() + " is out of range";
        out = T(v);
        return {};
    }
    static std::vector<T> variants(T v) { return {T(v + 1), T(v - 1), T(3)}; }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static std::string kind() { return "a number"; }
    static nlohmann::json write(T v) {
        if (std::isfinite(v)) return v;
        // NaN fails both comparisons and so falls through to the last name.
        return v > 0 ? "inf" : v < 0 ? "-inf" : "nan"; // JSON has no infinities (an unbreakable joint has one)
    }
    static std::string read(const nlohmann::json& j, T& out) {
        if (j.is_number()) {
            out = j.get<T>();
            return {};
        }
        if (j == "inf") {
            out = std::numeric_limits<T>::infinity();
            return {};
        }
        return "expected a number, not " + j.dump();
    }
    static std::vector<T> variants(T v) {
        // Adding to an infinity gives the same infinity, so a finite value is offered instead.
        if (!std::isfinite(v)) return {T(1000)};
        // The fixed values help where a step of 0.25 is lost to rounding: as a float, 1e9 + 0.25
        // is still 1e9.
        return {v + T(0.25), v - T(0.25), T(0.5), T(3)};
    }
};

template <> struct FieldCodec<std::string> {
    static std::string kind() { return "text"; }
    static nlohmann::json write(const std::string& v) { return v; }
    static std::string read(const nlohmann::json& j, std::string& out) {
        if (!j.is_string()) return "expected text, not " + j.dump();
        out = j.get<std::string>();
        return {};
    }
    static std::vector<std::string> variants(const std::string& v) { return {v + "x"}; }
};

/// Reads `count` numbers of an array into `out`; "" or what was wrong.
inline std::string readNumbers(const nlohmann::json& j, size_t minCount, size_t maxCount, float* out) {
    // Gives "3" for a fixed count and "3 or 4" for a range.
    const std::string expected = minCount == maxCount ? std::to_string(minCount) : std::to_string(minCount) + " or " +
                                                                                         std::to_string(maxCount);
    if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return "expected " + expected + " numbers, not " + j.dump();
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return "expected " + expected + " numbers, not " + j.dump();
        // Writes just the numbers present. Slots past the end of the array keep what the caller
        // put there, which is how colours get their default alpha. After an error, out may be
        // partly filled, so callers pass a local array.
        out[i] = j[i].get<float>();
    }
    return {};
}

template <> struct FieldCodec<Vector2> {
    static std::string kind() { return "[x, y]"; }
    static nlohmann::json write(const Vector2& v) { return {v.x, v.y}; }
    static std::string read(const nlohmann::json& j, Vector2& out) {
        float n[2];
        std::string error = readNumbers(j, 2, 2, n);
        // Assigned only on success, because n is not fully set after an error.
        if (error.empty()) out = {n[0], n[1]};
        return error;
    }
    static std::vector<Vector2> variants(const Vector2& v) { return {{v.x + 0.25f, v.y + 0.5f}, {0.5f, 0.25f}}; }
};

template <> struct FieldCodec<Vector3> {
    static std::string kind() { return "[x, y, z]"; }
    static nlohmann::json write(const Vector3& v) { return {v.x, v.y, v.z}; }
    static std::string read(const nlohmann::json& j, Vector3& out) {
        float n[3];
        std::string error = readNumbers(j, 3, 3, n);
        if (error.empty()) out = {n[0], n[1], n[2]};
        return error;
    }
    static std::vector<Vector3> variants(const Vector3& v) {
        return {{v.x + 0.25f, v.y + 0.5f, v.z + 0.75f}, {0.5f, 0.25f, 0.75f}};
    }
};

/// Rotations are Euler degrees [x, y, z], as in the editor and the template pose.
template <> struct FieldCodec<Quaternion> {
    static std::string kind() { return "Euler degrees [x, y, z]"; }
    static nlohmann::json write(const Quaternion& q) {
        // The angles are derived from the quaternion, so they may differ from the ones it was read
        // from and still describe the same rotation.
        const Vector3 e = q.eulerAngles();
        return {e.x, e.y, e.z};
    }
    static std::string read(const nlohmann::json& j, Quaternion& out) {
        float n[3];
        std::string error = readNumbers(j, 3, 3, n);
        if (error.empty()) out = Quaternion::euler(n[0], n[1], n[2]);
        return error;
    }
    // Turning q by a rotation that is not the identity always gives a different orientation,
    // whatever q is.
    static std::vector<Quaternion> variants(const Quaternion& q) { return {Quaternion::euler(10, 20, 30) * q}; }
};

template <> struct FieldCodec<Color> {
    static std::string kind() { return "\"#RRGGBB[AA]\" or [r, g, b(, a)]"; }
    static nlohmann::json write(const Color& c) { return {c.r, c.g, c.b, c.a}; }
    static std::string read(const nlohmann::json& j, Color& out) {
        if (j.is_string()) {
            if (auto c = Color::fromHex(j.get<std::string>())) {
                out = *c;
                return {};
            }
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\", not " + j.dump();
        }
        // The fourth slot is the alpha used when only three numbers are given: [1, 0, 0] reads as
        // opaque red.
        float n[4] = {0, 0, 0, 1};
        std::string error = readNumbers(j, 3, 4, n);
        // Replaces the message from readNumbers, which would not mention the hex form.
        if (!error.empty()) return "expected a colour, \"#RRGGBB[AA]\" or [r, g, b(, a)], not " + j.dump();
        out = {n[0], n[1], n[2], n[3]};
        return {};
    }
    static std::vector<Color> variants(const Color& c) {
        // Each channel has its own formula, so swapped channels show up as well. Opaque white
        // gives 0.6, 0.45, 0.8 and alpha 0.75, and inputs within 0..1 stay within it.
        return {{c.r * 0.5f + 0.1f, c.g * 0.25f + 0.2f, c.b * 0.75f + 0.05f, c.a * 0.5f + 0.25f}};
    }
};

/// Byte colours: "#RRGGBB[AA]" or [r, g, b(, a)] with each channel 0..255.
template <> struct FieldCodec<Color32> {
    static std::string kind() { return "\"#RRGGBB[AA]\" or [r, g, b(, a)] of 0..255"; }
    static nlohmann::json write(const Color32& c) { return {c.r, c.g, c.b, c.a}; }
    static std::string read(const nlohmann::json& j, Color32& out) {
        if (j.is_string()) {
            if (auto c = Color::fromHex(j.get<std::string>())) {
                out = c->toColor32();
                return {};
            }
            return "expected \"#RRGGBB\" or \"#RRGGBBAA\", not " + j.dump();
        }
        // Alpha defaults to 255 here, not 1, because the channels are bytes.
        float n[4] = {0, 0, 0, 255};
        std::string error = readNumbers(j, 3, 4, n);
        for (float v : n) {
            // Refuses fractions as well as values out of range, so the casts below are exact: 12.5
            // differs from its floor of 12. The text only marks failure, as the message below
            // replaces it.
            if (error.empty() && (v < 0 || v > 255 || v != std::floor(v))) error = "a channel outside 0..255";
        }
        if (!error.empty()) return "expected a colour, \"#RRGGBB[AA]\" or [r, g, b(, a)] of whole 0..255, not " + j.dump();
        out = {static_cast<uint8_t>(n[0]), static_cast<uint8_t>(n[1]), static_cast<uint8_t>(n[2]), static_cast<uint8_t>(n[3])};
        return {};
    }
    static std::vector<Color32> variants(const Color32& c) {
        // Flipping bits with a non-zero mask changes every channel and cannot leave the byte
        // range: 255 ^ 0x55 is 170.
        return {{static_cast<uint8_t>(c.r ^ 0x55), static_cast<uint8_t>(c.g ^ 0x33), static_cast<uint8_t>(c.b ^ 0x0f),
                 static_cast<uint8_t>(c.a ^ 0x80)}};
    }
};

template <NamedEnum E> struct FieldCodec<E> {
    static std::string kind() {
        std::string names;
        for (const auto& [name, value] : EnumNames<E>::values) names += (names.empty() ? "" : ", ") + std::string(name);
        return "one of " + names;
    }
    static nlohmann::json write(E v) {
        for (const auto& [name, value] : EnumNames<E>::values) {
            // When two names share a value, the first in the table is the one written.
            if (value == v) return name;
        }
        // A value that has no name in the table is written as its number.
        return static_cast<int64_t>(v);
    }
    static std::string read(const nlohmann::json& j, E& out) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::values) {
                // The match is exact, including case. Numbers are not accepted, and the error
                // lists every valid name.
                if (j.get<std::string>() == name) {
                    out = value;
                    return {};
                }
            }
        }
        return "expected " + kind() + ", not " + j.dump();
    }
    static std::vector<E> variants(E v) {
        std::vector<E> out;
        for (const auto& [name, value] : EnumNames<E>::values) {
            // Offers every other listed value; the result is empty when the table holds nothing
            // but v.
            if (value != v) out.push_back(value);
        }
        return out;
    }
};

template <DataStruct S> struct FieldCodec<S> {
    static std::string kind() { return "an object of " + memberNames(); }
    static nlohmann::json write(const S& s) {
        nlohmann::json out = nlohmann::json::object();
        // The fold expression visits the tuple's members in order, each written by the codec for
        // its own type.
        std::apply([&](const auto&... m) { ((out[m.name] = codecOf(m).write(s.*(m.member))), ...); },
                   StructMembers<S>::members);
        return out;
    }
    /// Members left out keep their value; an unknown member is an error (a typo would go unnoticed).
    static std::string read(const nlohmann::json& j, S& out) {
        if (!j.is_object()) return "expected " + kind() + ", not " + j.dump();
        // Works on a copy: it supplies the values of members left out, and it is discarded if a
        // later member fails.
        S value = out;
        for (const auto& entry : j.items()) {
            // Named copies rather than structured bindings: clang before 16 (the fuzz build) cannot
            // capture a binding in the lambda below.
            const std::string& key = entry.key();
            const nlohmann::json& item = entry.value();
            // Starts out as the unknown-member error. The fold below offers the key to every
            // member, and the one whose name matches overwrites this with its own result, empty on
            // success. If none matches, the text stands and is returned.
            std::string error = "unknown member '" + key + "' (expected " + memberNames() + ")";
            std::apply([&](const auto&... m) { (readMember(m, key, item, value, error), ...); },
                       StructMembers<S>::members);
            if (!error.empty()) return error;
        }
        out = value;
        return {};
    }
    static std::vector<S> variants(const S& s) {
        S changed = s;
        // Changes all members at once, so a single variant shows whether any of them is lost in a
        // copy. Each takes the first variant of its own value.
        std::apply(
            [&](const auto&... m) {
                ((changed.*(m.member) = firstOr(codecOf(m).variants(s.*(m.member)), s.*(m.member))), ...);
            },
            StructMembers<S>::members);
        return {changed};
    }

private:
    static std::string memberNames() {
        std::string names;
        std::apply([&](const auto&... m) { ((names += (names.empty() ? "" : ", ") + std::string(m.name)), ...); },
                   StructMembers<S>::members);
        return names;
    }
    template <class M>
    static void readMember(const StructMember<S, M>& m, const std::string& key, const nlohmann::json& item, S& value,
                           std::string& error) {
        if (key != m.name) return;
        error = FieldCodec<M>::read(item, value.*(m.member));
        // With a member named "spring", a bad value gives "spring: expected a number, not true";
        // inside a list the index comes in front, as in "2: spring: ...".
        if (!error.empty()) error = key + ": " + error;
    }
    // Exists to deduce M from the member, which the generic lambdas above do not name. The codec
    // has no state, so a fresh one costs nothing.
    template <class M> static FieldCodec<M> codecOf(const StructMember<S, M>&) { return {}; }
    template <class V> static V firstOr(const std::vector<V>& list, const V& fallback) {
        // The list can be empty, for instance for an enum with one name; the member then keeps its
        // value.
        return list.empty() ? fallback : list.front();
    }
};

template <class T> struct FieldCodec<std::optional<T>> {
    static std::string kind() { return FieldCodec<T>::kind() + " or null"; }
    static nlohmann::json write(const std::optional<T>& v) { return v ? FieldCodec<T>::write(*v) : nlohmann::json(); }
    static std::string read(const nlohmann::json& j, std::optional<T>& out) {
        if (j.is_null()) {
            out.reset();
            return {};
        }
        // Reads on top of the present value, so a struct inside the optional keeps the members the
        // data leaves out. An empty optional starts from T{}.
        T value = out.value_or(T{});
        std::string error = FieldCodec<T>::read(j, value);
        if (error.empty()) out = value;
        return error;
    }
    static std::vector<std::optional<T>> variants(const std::optional<T>& v) {
        std::vector<std::optional<T>> out;
        for (const T& t : FieldCodec<T>::variants(v.value_or(T{}))) out.push_back(t);
        // Null is a change only when there is a value; for an empty optional, every value pushed
        // above already differs.
        if (v) out.push_back(std::nullopt);
        return out;
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static std::string kind() { return "a list of " + FieldCodec<T>::kind(); }
    static nlohmann::json write(const std::vector<T>& list) {
        nlohmann::json out = nlohmann::json::array();
        for (const T& v : list) out.push_back(FieldCodec<T>::write(v));
        return out;
    }
    static std::string read(const nlohmann::json& j, std::vector<T>& out) {
        if (!j.is_array()) return "expected " + kind() + ", not " + j.dump();
        // Elements start from T{} and not from the old list, so members left out of a struct in a
        // list get their defaults. The data replaces the whole list; nothing is merged.
        std::vector<T> values(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string error = FieldCodec<T>::read(j[i], values[i]);
            // The index counts from 0.
            if (!error.empty()) return std::to_string(i) + ": " + error;
        }
        out = std::move(values);
        return {};
    }
    static std::vector<std::vector<T>> variants(const std::vector<T>& list) {
        std::vector<T> longer = list;
        // The added element makes the list differ by length alone, and as a variant of the last
        // one it also differs from its neighbour: the integers [1, 2] become [1, 2, 3]. An empty
        // list gets a variant of T{}.
        const auto more = FieldCodec<T>::variants(list.empty() ? T{} : list.back());
        longer.push_back(more.empty() ? T{} : more.front());
        return {longer};
    }
};

} // namespace engine
