#include "platform/ui/UiTemplateTypes.h"

#include "platform/core/GameObject.h"
#include "platform/core/TemplateFile.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <array>
#include <map>
#include <string>
#include <utility>

namespace engine {

namespace {

using nlohmann::json;

struct Reader {
    const json& fields;
    TemplateContext& context;
    const std::string& where;

    void vec2(const char* key, Vector2& out) const {
        if (!fields.contains(key)) return;
        const json& v = fields[key];
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
            context.warn(where + "/" + key, "expected two numbers");
            return;
        }
        out = {v[0].get<float>(), v[1].get<float>()};
    }
    void color(const char* key, Color& out) const {
        if (!fields.contains(key)) return;
        const json& v = fields[key];
        if (v.is_string()) {
            if (auto c = Color::fromHex(v.get<std::string>())) out = *c;
            else context.warn(where + "/" + key, "expected \"#RRGGBB\" or \"#RRGGBBAA\", not " + v.dump());
        } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
            out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1};
        } else {
            context.warn(where + "/" + key, "expected a colour, not " + v.dump());
        }
    }
    template <class T> void number(const char* key, T& out) const {
        if (fields.contains(key)) out = fields[key].get<T>();
    }
    template <class E, size_t N>
    void choice(const char* key, E& out, const std::array<std::pair<const char*, E>, N>& names) const {
        if (!fields.contains(key)) return;
        const std::string given = fields[key].get<std::string>();
        std::string known;
        for (const auto& [name, value] : names) {
            if (given == name) {
                out = value;
                return;
            }
            known += known.empty() ? name : std::string(", ") + name;
        }
        context.warn(where + "/" + key, "unknown value '" + given + "' (expected " + known + ")");
    }
    /// Runs `apply` with the object at the path the field names, once the template is built.
    void reference(const char* key, std::function<void(GameObject&)> apply) const {
        if (!fields.contains(key)) return;
        const std::string path = fields[key].get<std::string>();
        TemplateContext* ctx = &context;
        const std::string at = where + "/" + key;
        context.later([ctx, path, at, apply] {
            if (GameObject* target = ctx->resolve(at, path)) apply(*target);
        });
    }
};

void readGraphic(const Reader& r, Graphic& g) {
    r.color("color", g.color);
    r.number("raycastTarget", g.raycastTarget);
}

void readSelectable(const Reader& r, Selectable& s) {
    if (r.fields.contains("interactable")) s.setInteractable(r.fields["interactable"].get<bool>());
    r.color("normalColor", s.colors.normal);
    r.color("pressedColor", s.colors.pressed);
    r.color("disabledColor", s.colors.disabled);
}

// [{"target": path, "method": name}, ...]: calls by name through the target's method table.
void readCalls(const Reader& r, const char* key, Button& button, UiEvent Button::*event) {
    if (!r.fields.contains(key)) return;
    const json& list = r.fields[key];
    if (!list.is_array()) return r.context.warn(r.where + "/" + key, "expected a list of calls");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string at = r.where + "/" + key + "/" + std::to_string(i);
        const std::string path = list[i].value("target", "");
        const std::string method = list[i].value("method", "");
        if (method.empty()) {
            r.context.warn(at, "a call needs a \"method\"");
            continue;
        }
        Ref<Button> self(&button);
        TemplateContext* ctx = &r.context;
        r.context.later([self, event, path, method, at, ctx] {
            GameObject* target = ctx->resolve(at + "/target", path);
            if (!target || !self) return;
            for (const auto& c : target->components()) {
                if (c->methods().find(method)) {
                    ((*self).*event).addCall(c.get(), method);
                    return;
                }
            }
            ctx->warn(at, "no component of '" + path + "' has a method '" + method + "'");
        });
    }
}

// One picture per name, shared by every image that names it (they then batch together).
std::shared_ptr<Sprite> spriteNamed(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Sprite>> made;
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (name == "disc") sprite = SpriteShapes::disc(64);
    else if (name == "ring") sprite = SpriteShapes::ring(64, 8);
    else if (name == "star") sprite = SpriteShapes::star(64);
    else if (name == "arrow") sprite = SpriteShapes::arrow(64);
    else return nullptr;
    made.emplace(name, sprite);
    return sprite;
}

template <class T> using Fill = void (*)(const Reader&, T&);

template <class T> void add(const char* type, Fill<T> fill) {
    TemplateFile::registerType(type, [fill](GameObject& o, const json& f, TemplateContext& ctx,
                                            const std::string& where) -> Component* {
        T* component = o.getComponent<T>();
        if (!component) component = o.addComponent<T>();
        fill(Reader{f, ctx, where}, *component);
        return component;
    });
}

} // namespace

void UiTemplateTypes::registerAll() {
    add<Canvas>("Canvas", [](const Reader& r, Canvas& c) {
        r.vec2("referenceResolution", c.referenceResolution);
        r.number("matchWidthOrHeight", c.matchWidthOrHeight);
        r.number("sortingOrder", c.sortingOrder);
        r.number("constantScaleFactor", c.constantScaleFactor);
        r.choice("scaleMode", c.scaleMode,
                 std::array{std::pair{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                            std::pair{"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    });
    add<RectLayout>("RectLayout", [](const Reader& r, RectLayout& l) {
        r.vec2("anchorMin", l.anchorMin);
        r.vec2("anchorMax", l.anchorMax);
        r.vec2("pivot", l.pivot);
        r.vec2("anchoredPosition", l.anchoredPosition);
        r.vec2("sizeDelta", l.sizeDelta);
    });
    add<CanvasGroup>("CanvasGroup", [](const Reader& r, CanvasGroup& g) {
        r.number("alpha", g.alpha);
        r.number("interactable", g.interactable);
        r.number("blocksRaycasts", g.blocksRaycasts);
        r.number("ignoreParentGroups", g.ignoreParentGroups);
    });
    add<UiImage>("Image", [](const Reader& r, UiImage& img) {
        readGraphic(r, img);
        r.choice("shape", img.shape,
                 std::array{std::pair{"Rectangle", ImageShape::Rectangle},
                            std::pair{"RoundedRectangle", ImageShape::RoundedRectangle},
                            std::pair{"Ellipse", ImageShape::Ellipse}});
        r.number("cornerRadius", img.cornerRadius);
        r.choice("type", img.type, std::array{std::pair{"Simple", ImageType::Simple}, std::pair{"Filled", ImageType::Filled}});
        r.choice("fillMethod", img.fillMethod,
                 std::array{std::pair{"Horizontal", FillMethod::Horizontal}, std::pair{"Vertical", FillMethod::Vertical},
                            std::pair{"Radial360", FillMethod::Radial360}});
        r.choice("fillOrigin", img.fillOrigin,
                 std::array{std::pair{"Left", FillOrigin::Left}, std::pair{"Right", FillOrigin::Right},
                            std::pair{"Bottom", FillOrigin::Bottom}, std::pair{"Top", FillOrigin::Top}});
        r.number("fillClockwise", img.fillClockwise);
        if (r.fields.contains("fillAmount")) img.setFillAmount(r.fields["fillAmount"].get<float>());
        if (r.fields.contains("sprite")) {
            const std::string name = r.fields["sprite"].get<std::string>();
            img.sprite = spriteNamed(name);
            if (!img.sprite) r.context.warn(r.where + "/sprite", "unknown sprite '" + name + "' (expected disc, ring, star, arrow)");
        }
    });
    add<Text>("Text", [](const Reader& r, Text& t) {
        readGraphic(r, t);
        if (r.fields.contains("text")) t.setText(r.fields["text"].get<std::string>());
        r.number("fontPath", t.fontPath);
        r.number("fontSize", t.fontSize);
        r.choice("alignment", t.alignment,
                 std::array{std::pair{"UpperLeft", TextAnchor::UpperLeft}, std::pair{"UpperCenter", TextAnchor::UpperCenter},
                            std::pair{"UpperRight", TextAnchor::UpperRight}, std::pair{"MiddleLeft", TextAnchor::MiddleLeft},
                            std::pair{"MiddleCenter", TextAnchor::MiddleCenter},
                            std::pair{"MiddleRight", TextAnchor::MiddleRight}, std::pair{"LowerLeft", TextAnchor::LowerLeft},
                            std::pair{"LowerCenter", TextAnchor::LowerCenter}, std::pair{"LowerRight", TextAnchor::LowerRight}});
        r.choice("horizontalOverflow", t.horizontalOverflow,
                 std::array{std::pair{"Wrap", TextOverflow::Wrap}, std::pair{"Overflow", TextOverflow::Overflow}});
        r.number("lineSpacing", t.lineSpacing);
        r.number("bestFit", t.bestFit);
        r.number("minSize", t.minSize);
        r.number("maxSize", t.maxSize);
        r.number("outline", t.outline);
        r.color("outlineColor", t.outlineColor);
        r.vec2("outlineDistance", t.outlineDistance);
    });
    add<Button>("Button", [](const Reader& r, Button& b) {
        readSelectable(r, b);
        readCalls(r, "onClick", b, &Button::onClick);
        readCalls(r, "onPointerDown", b, &Button::onPointerDown);
        readCalls(r, "onPointerUp", b, &Button::onPointerUp);
    });
    add<Slider>("Slider", [](const Reader& r, Slider& s) {
        readSelectable(r, s);
        float lo = s.minValue(), hi = s.maxValue(), value = s.value();
        r.number("minValue", lo);
        r.number("maxValue", hi);
        r.number("value", value);
        s.setRange(lo, hi);
        if (r.fields.contains("wholeNumbers")) s.setWholeNumbers(r.fields["wholeNumbers"].get<bool>());
        s.setValue(value);
        Ref<Slider> self(&s);
        r.reference("fillRect", [self](GameObject& target) {
            if (self) self->fillRect = target.getComponent<RectLayout>();
        });
        r.reference("handleRect", [self](GameObject& target) {
            if (self) self->handleRect = target.getComponent<RectLayout>();
        });
    });
}

} // namespace engine
