/*
 * Moves a focus between buttons by keys, d-pad or stick and presses the focused one. In update,
 * collect finds the topmost panel and rebuilds candidates_, keepOrPickFocus settles the focus
 * within that list, and readKeys then acts on it. move, submit, focus and drawMarker look buttons
 * up in the same list, so one that was not reachable at the last update is ignored. The list holds
 * plain pointers and is rebuilt on every update, while panel and focus are kept in Ref handles.
 */
#include "platform/ui/UiNavigator.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/UiSystem.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kStickPush = 0.6f;     // deflection that moves the focus once
constexpr float kStickRelease = 0.3f;  // back under this the stick can move it again
constexpr float kCrossWeight = 2;      // sideways offset counts double against a button that way
constexpr float kRingGap = 5;          // canvas units between a button and its ring
constexpr float kRingWidth = 5;        // canvas units
constexpr float kRingRadius = 18;      // canvas units, the ring's inner corner radius
constexpr int kArcSteps = 6;           // segments per rounded corner
constexpr int kNavigationPointer = -100;  // the id a key press reaches a button with

// Starts at the object itself; a disabled panel is passed over and the search goes on upwards.
FocusPanel* nearestPanel(const GameObject* o) {
    for (; o; o = o->parent()) {
        if (FocusPanel* panel = o->getComponent<FocusPanel>(); panel && panel->isActiveAndEnabled()) return panel;
    }
    return nullptr;
}

bool isUnder(const GameObject* o, const GameObject* root) {
    for (; o; o = o->parent()) {
        if (o == root) return true;
    }
    return false;
}

Vector2 unit(UiNavigator::Direction d) {
    switch (d) {
    case UiNavigator::Direction::Up: return {0, 1};
    case UiNavigator::Direction::Down: return {0, -1};
    case UiNavigator::Direction::Left: return {-1, 0};
    case UiNavigator::Direction::Right: return {1, 0};
    }
    return {};
}

// A rounded rectangle's outline, counter-clockwise from the bottom-right corner.
std::vector<Vector2> roundedOutline(const UiRect& r, float radius) {
    const Vector2 centres[4] = {{r.xMax() - radius, r.y + radius}, {r.xMax() - radius, r.yMax() - radius},
                                {r.x + radius, r.yMax() - radius}, {r.x + radius, r.y + radius}};
    std::vector<Vector2> out;
    for (int corner = 0; corner < 4; ++corner) {
        const float start = -90.0f + 90.0f * static_cast<float>(corner);  // degrees
        // Seven points per corner make 28 in total whatever the radius, so drawMarker can pair the
        // inner and outer outlines by index.
        for (int i = 0; i <= kArcSteps; ++i) {
            const float a = (start + 90.0f * static_cast<float>(i) / kArcSteps) * std::numbers::pi_v<float> / 180.0f;
            out.push_back({centres[corner].x + radius * std::cos(a), centres[corner].y + radius * std::sin(a)});
        }
    }
    return out;
}

UiRect grown(const UiRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

} // namespace

Button* UiNavigator::focused() const { return focused_.get(); }

FocusPanel* UiNavigator::panel() const { return panel_.get(); }

bool UiNavigator::markerShown() const { return shown_ && focused_; }

void UiNavigator::update(const std::vector<UiWidgetItem>& items, bool pointerPressed) {
    // Done before the keys are read, so the first navigation key in the same frame shows the ring
    // again instead of moving the focus.
    if (pointerPressed) shown_ = false;
    collect(items);
    keepOrPickFocus();
    if (panel_ && !panel_->ownKeys) readKeys();
}

void UiNavigator::collect(const std::vector<UiWidgetItem>& items) {
    candidates_.clear();
    FocusPanel* top = nullptr;
    std::vector<FocusPanel*> owners;
    owners.reserve(items.size());
    for (const UiWidgetItem& item : items) {
        owners.push_back(nearestPanel(item.graphic->gameObject()));
        if (owners.back()) top = owners.back();  // drawn last is on top
    }
    if (top != panel_.get()) focused_.reset();  // another panel opened or closed: start at its first button
    panel_ = top;
    // No candidates are listed for a panel with ownKeys, so keepOrPickFocus then clears the focus.
    if (!top || top->ownKeys) return;
    const GameObject* shared = top->alsoReach.get();
    for (size_t i = 0; i < items.size(); ++i) {
        // A widget counts when its nearest panel is the top one, or when it has no panel and lies
        // under alsoReach; those of other panels stay out of reach.
        if (owners[i] != top && !(owners[i] == nullptr && shared && isUnder(items[i].graphic->gameObject(), shared))) continue;
        auto* button = items[i].graphic->gameObject()->getComponent<Button>();
        // An object with several graphics occurs once per graphic, so a button already listed is
        // skipped.
        if (!button || !button->isInteractable() || candidateOf(button)) continue;
        const UiRect r = items[i].placement.canvasRect();
        // Pixels make buttons on canvases of different scale comparable.
        const float s = items[i].scaleFactor;
        candidates_.push_back({button, {r.x * s, r.y * s, r.width * s, r.height * s}, s});
    }
}

const UiNavigator::Candidate* UiNavigator::candidateOf(const Button* button) const {
    for (const Candidate& c : candidates_) {
        if (c.button == button) return &c;
    }
    return nullptr;
}

void UiNavigator::keepOrPickFocus() {
    // A focus that is still reachable is kept. An empty handle gives nullptr, which matches no
    // candidate because collect skips objects without a button.
    if (candidateOf(focused_.get())) return;
    focused_.reset();
    if (candidates_.empty()) return;
    if (Button* first = panel_->firstSelected.get(); candidateOf(first)) {
        focused_ = first;
        return;
    }
    // The top-left button: highest first, then leftmost among those on one row.
    const Candidate* best = &candidates_.front();
    for (const Candidate& c : candidates_) {
        const float dy = c.screen.center().y - best->screen.center().y;
        // Centres within one pixel count as one row, and +y is up: at heights 500 and 500.4 the
        // smaller left edge wins, while 300 loses to both.
        if (dy > 1 || (std::fabs(dy) <= 1 && c.screen.x < best->screen.x)) best = &c;
    }
    focused_ = best->button;
}

void UiNavigator::readKeys() {
    using K = KeyCode;
    using B = GamepadButton;
    const struct { K key; B pad; Direction direction; } kMoves[] = {
        {K::Up, B::DPadUp, Direction::Up}, {K::Down, B::DPadDown, Direction::Down},
        {K::Left, B::DPadLeft, Direction::Left}, {K::Right, B::DPadRight, Direction::Right}};
    for (const auto& m : kMoves) {
        if (Input::getKeyDown(m.key) || Input::getButtonDown(m.pad)) move(m.direction);
    }
    Direction stick{};
    if (stickMoved(Input::getGamepadAxis(GamepadAxis::LeftX), Input::getGamepadAxis(GamepadAxis::LeftY), stick)) {
        move(stick);
    }
    if (Input::getKeyDown(K::Return) || Input::getButtonDown(B::A)) submit();
    if (Input::backPressed()) {
        // submit may just have run button handlers, so the panel handle is tested again. The back
        // button gets a click alone, even while the ring is hidden.
        Button* back = panel_ ? panel_->backButton.get() : nullptr;
        if (back && back->isInteractable()) back->pointerClick({kNavigationPointer, PointerPhase::Up, {}});
    }
}

// One push gives one move. A deflection of 0.7 reports a direction and sets stickHeld_; easing to
// 0.5 reports nothing, and the latch is released only at 0.3 or below, so a stick wavering around
// 0.6 cannot move the focus repeatedly.
bool UiNavigator::stickMoved(float x, float y, Direction& direction) {
    const float reach = std::max(std::fabs(x), std::fabs(y));
    if (stickHeld_) {
        stickHeld_ = reach > kStickRelease;
        return false;
    }
    if (reach < kStickPush) return false;
    stickHeld_ = true;
    // Sticks report -1 at the top.
    if (std::fabs(x) >= std::fabs(y)) direction = x > 0 ? Direction::Right : Direction::Left;
    else direction = y < 0 ? Direction::Up : Direction::Down;
    return true;
}

void UiNavigator::move(Direction direction) {
    if (!shown_) {  // the first key after a touch shows where the focus is, it does not move it yet
        shown_ = true;
        return;
    }
    const Candidate* from = candidateOf(focused_.get());
    if (!from) return;
    const Vector2 d = unit(direction);
    const Vector2 origin = from->screen.center();
    const Candidate* best = nullptr;
    float bestCost = 0;
    for (const Candidate& c : candidates_) {
        if (&c == from) continue;
        const Vector2 delta = c.screen.center() - origin;
        const float along = delta.x * d.x + delta.y * d.y;
        if (along <= 1) continue;  // not that way (pixels)
        const float cross = std::fabs(delta.x * d.y - delta.y * d.x);
        // Distance along the direction plus twice the sideways offset. Going right, a button
        // offset by (100, 0) costs 100 and one at (60, 40) costs 60 + 80 = 140, so the straight
        // one wins. On a tie the earlier candidate stays.
        const float cost = along + kCrossWeight * cross;
        if (!best || cost < bestCost) {
            best = &c;
            bestCost = cost;
        }
    }
    // With nothing that way the focus stays; it does not wrap round.
    if (best) focused_ = best->button;
}

bool UiNavigator::focus(Button* button) {
    if (!candidateOf(button)) return false;
    focused_ = button;
    return true;
}

void UiNavigator::submit() {
    if (!shown_) {
        shown_ = true;
        return;
    }
    const Candidate* c = candidateOf(focused_.get());
    if (!c) return;
    // A handler may destroy the button, so a handle is held and tested before the later events.
    Ref<Button> button = c->button;
    const PointerEventData at{kNavigationPointer, PointerPhase::Down, c->screen.center()};
    button->pointerDown(at);
    if (button) button->pointerUp({at.pointerId, PointerPhase::Up, at.position});
    if (button) button->pointerClick({at.pointerId, PointerPhase::Up, at.position});
}

void UiNavigator::drawMarker(UiDrawList& out, float screenHeight) const {
    if (!markerShown()) return;
    const Candidate* c = candidateOf(focused_.get());
    if (!c) return;
    const float s = c->scaleFactor;
    const std::vector<Vector2> inner = roundedOutline(grown(c->screen, kRingGap * s), kRingRadius * s);
    const std::vector<Vector2> outer =
        roundedOutline(grown(c->screen, (kRingGap + kRingWidth) * s), (kRingRadius + kRingWidth) * s);
    const Color32 colour = panel_ ? panel_->markerColor.toColor32() : Color32{255, 220, 80, 255};
    std::vector<UiDrawVertex> vertices;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i < inner.size(); ++i) {
        // Flips y, as the draw list counts down from the top. Inner point i lands at index 2i and
        // outer point i at 2i + 1.
        vertices.push_back({inner[i].x, screenHeight - inner[i].y, 0, 0, colour});
        vertices.push_back({outer[i].x, screenHeight - outer[i].y, 0, 0, colour});
    }
    const auto n = static_cast<uint32_t>(inner.size());
    for (uint32_t i = 0; i < n; ++i) {
        // The modulo closes the ring: the last segment, i = 27, joins vertices 54 and 55 back to 0
        // and 1.
        const uint32_t a = 2 * i, b = 2 * i + 1, c2 = 2 * ((i + 1) % n), d2 = 2 * ((i + 1) % n) + 1;
        indices.insert(indices.end(), {a, b, d2, a, d2, c2});
    }
    out.append(vertices, indices, nullptr);
}

} // namespace engine
