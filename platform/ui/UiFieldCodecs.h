/*
 * Translates UI values to and from the JSON of template files. The enum tables pair each value
 * with its spelling, and the sprite codec goes through the shared sprites of SpriteShapes.
 * Listener lists take two steps: read() checks the JSON at once, then queues a step on the context
 * that finds the targets and delivers the finished event. Values set from code have no JSON form
 * and are written as placeholder text.
 */
#pragma once
// How the UI value types are written in template files (see FieldCodec and
// FieldTable): enums by name, sprites by name ("disc", "ring", "star",
// "arrow"), and listeners as calls by name,
//   [{"target": "path/from/root", "method": "pause"}, ...],
// bound when the whole template is built to the first component of the target
// that has that method in its MethodTable.
#include "platform/core/FieldTable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiImage.h"

#include <utility>

namespace engine {

// The strings are the spelling used in template files, so changing one stops existing files from
// matching. A new enumerator needs a row in its table to have a name.
template <> struct EnumNames<SliderDirection> {
    static constexpr std::pair<const char*, SliderDirection> values[] = {
        {"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft}};
};
template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<const char*, CanvasScaleMode> values[] = {
        {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
        {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}};
};
template <> struct EnumNames<ImageShape> {
    static constexpr std::pair<const char*, ImageShape> values[] = {{"Rectangle", ImageShape::Rectangle},
                                                                    {"RoundedRectangle", ImageShape::RoundedRectangle},
                                                                    {"Ellipse", ImageShape::Ellipse}};
};
template <> struct EnumNames<ImageType> {
    static constexpr std::pair<const char*, ImageType> values[] = {{"Simple", ImageType::Simple},
                                                                   {"Filled", ImageType::Filled}};
};
template <> struct EnumNames<FillMethod> {
    static constexpr std::pair<const char*, FillMethod> values[] = {{"Horizontal", FillMethod::Horizontal},
                                                                    {"Vertical", FillMethod::Vertical},
                                                                    {"Radial360", FillMethod::Radial360}};
};
template <> struct EnumNames<FillOrigin> {
    static constexpr std::pair<const char*, FillOrigin> values[] = {
        {"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}, {"Bottom", FillOrigin::Bottom}, {"Top", FillOrigin::Top}};
};
// The order of these rows does not matter to alignment: Text works out row and column from the
// enumerator's number, not from this table.
template <> struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> values[] = {
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};
template <> struct EnumNames<TextOverflow> {
    static constexpr std::pair<const char*, TextOverflow> values[] = {{"Wrap", TextOverflow::Wrap},
                                                                      {"Overflow", TextOverflow::Overflow}};
};

// Only null and the sprites from SpriteShapes::named() survive a write and a read. Reading a name
// gives the shared instance, so two images naming "disc" hold the same pointer.
template <> struct FieldCodec<std::shared_ptr<Sprite>> {
    static std::string kind() { return std::string("a sprite name (") + SpriteShapes::knownNames() + ") or null"; }
    static nlohmann::json write(const std::shared_ptr<Sprite>& sprite) {
        if (!sprite) return nullptr;
        const std::string name = SpriteShapes::nameOf(sprite);
        // The placeholder is not a known name, so read() answers it with an error instead of
        // choosing some sprite.
        return name.empty() ? nlohmann::json("(made in code)") : nlohmann::json(name);
    }
    // Returns an empty string on success and a message on failure; out is assigned only on
    // success, so a bad value leaves it as it was.
    static std::string read(const nlohmann::json& j, std::shared_ptr<Sprite>& out) {
        if (j.is_null()) {
            out = nullptr;
            return {};
        }
        if (j.is_string()) {
            if (auto sprite = SpriteShapes::named(j.get<std::string>())) {
                out = sprite;
                return {};
            }
            return "unknown sprite " + j.dump() + " (expected " + SpriteShapes::knownNames() + ")";
        }
        return "expected " + kind() + ", not " + j.dump();
    }
    static std::vector<std::shared_ptr<Sprite>> variants(const std::shared_ptr<Sprite>& sprite) {
        // Picks a value that differs from the given one: "disc" gives "star", and anything else,
        // null included, gives "disc".
        return {SpriteShapes::named(SpriteShapes::nameOf(sprite) == "disc" ? "star" : "disc")};
    }
};

// Specialises FieldValue, not FieldCodec: reading a listener needs the template context and
// finishes later, so it hands its result to a callback instead of filling an output argument.
template <> struct FieldValue<UiEvent> {
    static std::string kind() { return "a list of calls {\"target\": object path, \"method\": name}"; }
    static nlohmann::json write(const UiEvent& event) {
        nlohmann::json out = nlohmann::json::array();
        for (const UiEvent::Entry& e : event.entries()) {
            Component* target = e.target.get();
            // A plain function, a bound member call or a target that is gone has no path and
            // method to write. The placeholder keeps one array element for each listener.
            if (e.fn || e.bound || !target) out.push_back("(set in code)");
            else out.push_back({{"target", target->gameObject()->path()}, {"method", e.method}});
        }
        return out;
    }
    template <class Deliver>
    static void read(const nlohmann::json& j, const UiEvent&, TemplateContext& context, const std::string& where,
                     Deliver deliver) {
        // Anything but an array is reported and deliver is not called.
        if (!j.is_array()) return context.warn(where, "expected " + kind() + ", not " + j.dump());
        std::vector<std::pair<std::string, std::string>> calls; // target path, method
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const nlohmann::json& call = j[i];
            // The type checks come first because value() below throws when "target" holds
            // something other than a string, and the const operator[] needs the key to exist. A
            // missing target is allowed and becomes an empty path.
            if (!call.is_object() || !call.contains("method") || !call["method"].is_string() ||
                (call.contains("target") && !call["target"].is_string())) {
                context.warn(at, "a call needs a \"method\" name and may name a \"target\" path, not " + call.dump());
                // Only the malformed call is dropped; the others in the list are still bound.
                continue;
            }
            calls.emplace_back(call.value("target", ""), call["method"].get<std::string>());
        }
        // The path, calls and callback are copied because this runs after read() has returned. The
        // context is held by reference, so it must outlive the queued step.
        context.later([&context, where, calls, deliver] {
            UiEvent event;
            for (size_t i = 0; i < calls.size(); ++i) {
                const auto& [path, method] = calls[i];
                const std::string at = where + "/" + std::to_string(i);
                GameObject* target = context.resolve(at + "/target", path);
                if (!target) continue;
                Component* receiver = nullptr;
                for (const auto& c : target->components()) {
                    // The first component in list order that has the method wins, even if a later
                    // one has a method of the same name.
                    if (c->methods().find(method)) {
                        receiver = c.get();
                        break;
                    }
                }
                if (receiver) event.addCall(receiver, method);
                else context.warn(at, "no component of '" + path + "' has a method '" + method + "'");
            }
            // Runs once for the whole list, even if no call could be bound, in which case the
            // event delivered is empty.
            deliver(std::move(event));
        });
    }
    static std::vector<UiEvent> variants(const UiEvent& event, GameObject& target) {
        if (target.components().empty()) return {};
        // Adding one call to a copy makes the variant differ from the event given, whatever that
        // holds. The method name is only stored here, since addCall() does not look it up. An
        // object without components offers no target and so no variant.
        UiEvent more = event;
        more.addCall(target.components().front().get(), "refresh");
        return {more};
    }
};

} // namespace engine
