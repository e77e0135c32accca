/*
 * Converts an object path into queued pointer events at the widget's centre. tap(), hold() and
 * release() return false with a message when they cannot act. centreOf() does the checks and the
 * conversion to pixels before any event is queued. hold() records its finger and position in a
 * static map keyed by path, and release() and releaseAll() read that map to lift the same finger
 * at the same spot.
 */
#include "platform/ui/Ui.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

#include <map>
#include <optional>

namespace engine {

namespace {

struct HeldTouch {
    int fingerId;
    Vector2 position;
};

// The transparent comparator std::less<> lets find() take a string_view without building a string.
std::map<std::string, HeldTouch, std::less<>>& heldTouches() {
    static std::map<std::string, HeldTouch, std::less<>> held;
    return held;
}

// Each press gets a new id counting up from kScriptedPointerBase, so a tap made during a hold is a
// separate finger.
int nextFingerId() {
    static int next = kScriptedPointerBase;
    return next++;
}

// The widget's centre on screen, or an error naming what is wrong.
std::optional<Vector2> centreOf(std::string_view path, std::string& error) {
    if (!UiSystem::current()) {
        error = "no UI system is running";
        return std::nullopt;
    }
    GameObject* widget = Ui::findWidgetByPath(path);
    if (!widget) {
        error = "no active UI object at path '" + std::string(path) + "'";
        return std::nullopt;
    }
    const auto placement = RectLayout::placementOf(*widget);
    const Canvas* canvas = Canvas::rootOf(*widget);
    if (!placement || !canvas) {
        error = "UI object '" + std::string(path) + "' is not laid out on a canvas";
        return std::nullopt;
    }
    const Vector2 screen = UiSystem::screenSize();
    const float s = canvas->scaleFactor(screen);
    // Canvas units times the scale factor give screen pixels: a centre of (100, 50) at scale 2
    // becomes (200, 100). A point exactly on the screen border is still accepted.
    const Vector2 c = placement->canvasRect().center() * s;
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y) {
        error = "UI object '" + std::string(path) + "' lies off screen";
        return std::nullopt;
    }
    // Say when something else is on top: the press still goes ahead, as a finger's would.
    const UiHit hit = UiSystem::current()->raycast(c);
    // A hit on something below the widget in the hierarchy, such as a button's label, counts as
    // hitting the widget. These branches only log; the point is returned in either case.
    if (!hit.graphic || !hit.graphic->transform().isChildOf(widget->transform())) {
        Log::info("ui: a press on '", path, "' lands on '", hit.graphic ? hit.graphic->gameObject()->path() : "nothing",
                  "'");
    } else if (hit.handler && !hit.handler->isInteractable()) {
        Log::info("ui: '", hit.handler->gameObject()->path(), "' is not interactable; the press on '", path,
                  "' does nothing");
    }
    return c;
}

void press(int fingerId, const Vector2& at) {
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerDown, fingerId, at));
}

void lift(int fingerId, const Vector2& at) {
    Input::queueEvent(InputEvent::pointer(InputEventType::PointerUp, fingerId, at));
}

} // namespace

GameObject* Ui::findWidgetByPath(std::string_view path) {
    GameObject* object = GameObject::find(path);
    // Inactive objects and objects outside a canvas are reported the same way as missing ones.
    if (!object || !object->activeInHierarchy() || !Canvas::rootOf(*object)) return nullptr;
    return object;
}

bool Ui::tap(std::string_view path, std::string& error) {
    const auto at = centreOf(path, error);
    if (!at) return false;
    const int id = nextFingerId();
    // Both events carry the same id and position, so they form one complete touch, and nothing is
    // recorded as held.
    press(id, *at);
    lift(id, *at);
    return true;
}

bool Ui::hold(std::string_view path, std::string& error) {
    auto& held = heldTouches();
    // One hold per path: the map has room for a single finger under each key, and a second press
    // would have no entry to be released by.
    if (held.find(path) != held.end()) {
        error = "UI object '" + std::string(path) + "' is already held";
        return false;
    }
    const auto at = centreOf(path, error);
    if (!at) return false;
    // The id is taken only after centreOf() succeeds, and the position is stored because release()
    // does not look the widget up again.
    const HeldTouch touch{nextFingerId(), *at};
    held.emplace(std::string(path), touch);
    press(touch.fingerId, touch.position);
    return true;
}

bool Ui::release(std::string_view path, std::string& error) {
    auto& held = heldTouches();
    const auto it = held.find(path);
    if (it == held.end()) {
        error = "UI object '" + std::string(path) + "' is not held";
        return false;
    }
    // Lift where it went down: the finger has not moved, even if the widget has.
    lift(it->second.fingerId, it->second.position);
    held.erase(it);
    return true;
}

void Ui::releaseAll() {
    // The lifts are queued before the map is cleared, since it holds the only record of which
    // fingers are down.
    for (const auto& [path, touch] : heldTouches()) lift(touch.fingerId, touch.position);
    heldTouches().clear();
}

bool Ui::isPointerOverUi(int pointerId) {
    const UiSystem* ui = UiSystem::current();
    // Without a running UI system the answer is false.
    return ui && ui->isPointerOverUi(pointerId);
}

} // namespace engine
