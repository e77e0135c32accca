/*
 * Finds the widgets of the registered canvases, draws them and routes touches, mouse and keys to
 * them. collectWidgets lists the active graphics from back to front; buildDrawList walks that list
 * forwards and raycast walks it backwards, so what is drawn on top is hit first. inputRefresh
 * sends pointer events through dispatch, which remembers the pressed widget per pointer id, and
 * then runs the navigator. Layout, drawing and hit testing share one screen size. The Engine must
 * exist before a system is constructed.
 */
#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/MeshEffect.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBatchWriter.h"

#include <algorithm>

namespace engine {

namespace {

UiSystem* g_current = nullptr;
Vector2 g_screen{1280, 720};

uint8_t multiplyByte(uint8_t a, float b) {
    // Clamping keeps the product within a byte when a tint exceeds 1, and adding 0.5 rounds: 255
    // at 0.5 gives 128.
    const float v = static_cast<float>(a) * std::clamp(b, 0.0f, 1.0f);
    return static_cast<uint8_t>(v + 0.5f);
}

nlohmann::json textsSection() {
    nlohmann::json out = nlohmann::json::object();
    if (!Engine::exists()) return out;
    // Objects may share a path (copies of one template side by side): later ones get "#2", "#3"...
    for (const Text* text : Engine::current().findObjectsOfType<Text>()) {
        if (!text->dumped) continue;
        const std::string path = text->gameObject()->path();
        std::string key = path;
        for (int n = 2; out.contains(key); ++n) key = path + "#" + std::to_string(n);
        out[key] = text->text();
    }
    return out;
}

nlohmann::json focusSection() {
    const UiSystem* ui = UiSystem::current();
    const UiNavigator* nav = ui ? &ui->navigator() : nullptr;
    const FocusPanel* panel = nav ? nav->panel() : nullptr;
    const Button* button = nav ? nav->focused() : nullptr;
    return {{"panel", panel ? nlohmann::json(panel->gameObject()->path()) : nlohmann::json()},
            {"button", button ? nlohmann::json(button->gameObject()->path()) : nlohmann::json()},
            {"shown", nav && nav->markerShown()}};
}

} // namespace

UiSystem::UiSystem() {
    g_current = this;
    Engine::current().addSystem(this);
    // Picks up canvases that exist already; registerCanvas ignores one it has seen.
    for (Canvas* canvas : Engine::current().findObjectsOfType<Canvas>()) registerCanvas(canvas);
    // The callback captures this, so the destructor has to remove it.
    Input::setPointerOverUiQuery([this](int pointerId) { return isPointerOverUi(pointerId); });
    StateDump::addSection("texts", &textsSection);
    StateDump::addSection("focus", &focusSection);
}

UiSystem::~UiSystem() {
    StateDump::removeSection("focus");
    StateDump::removeSection("texts");
    Input::setPointerOverUiQuery(nullptr);
    if (Engine::exists()) Engine::current().removeSystem(this);
    // A newer system may have taken the slot, and it must stay current.
    if (g_current == this) g_current = nullptr;
}

UiSystem* UiSystem::current() { return g_current; }

Vector2 UiSystem::screenSize() { return g_screen; }

void UiSystem::setScreenSize(const Vector2& pixels) {
    // A zero or negative size is ignored and the previous one stays in use.
    if (pixels.x > 0 && pixels.y > 0) g_screen = pixels;
}

// Stores a plain pointer that collectWidgets dereferences, so a canvas must be unregistered before
// it is destroyed.
void UiSystem::registerCanvas(Canvas* canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), canvas) == canvases_.end()) canvases_.push_back(canvas);
}

void UiSystem::unregisterCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
}

void UiSystem::onSceneUnloading() {
    // Held widgets are about to go; their handles would read empty anyway, but
    // a finger still down must not press anything in the next scene.
    for (auto& [id, state] : pointers_) state.pressed.reset();
}

// ---- collecting widgets in draw order ----

std::vector<UiWidgetItem> UiSystem::collectWidgets() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        if (c->isActiveAndEnabled() && c->isRoot()) roots.push_back(c);
    }
    // The stable sort keeps canvases of equal sortingOrder in registration order.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<UiWidgetItem> out;
    for (const Canvas* canvas : roots) {
        const RectPlacement root = canvas->rootPlacement(g_screen);
        collectFrom(*canvas->gameObject(), root, true, canvas->scaleFactor(g_screen), 1, true, out);
    }
    return out;
}

void UiSystem::collectFrom(const GameObject& object, const RectPlacement& parent, bool isRoot, float scaleFactor,
                           float alpha, bool blocks, std::vector<UiWidgetItem>& out) const {
    if (!object.activeInHierarchy()) return;
    const RectPlacement placement = isRoot ? parent : RectLayout::childPlacement(object, parent);
    // Every object of every canvas, every frame: the components are walked in place, no lists made.
    for (const auto& c : object.components()) {
        const CanvasGroup* group = componentCast<CanvasGroup>(c.get());
        if (!group || !group->enabled()) continue;
        // Groups are applied before the object's own graphics are listed, so they affect those
        // too. Under a parent alpha of 0.5, a group of 0.5 gives 0.25, or 0.5 with
        // ignoreParentGroups. alpha and blocks are by-value parameters, so siblings are
        // unaffected.
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    for (const auto& c : object.components()) {
        Graphic* graphic = componentCast<Graphic>(c.get());
        if (graphic && graphic->isActiveAndEnabled()) out.push_back({graphic, placement, scaleFactor, alpha, blocks});
    }
    // Children come after their parent and later siblings after earlier ones, so they draw on top.
    for (size_t i = 0; i < object.childCount(); ++i) {
        collectFrom(*object.child(i), placement, false, scaleFactor, alpha, blocks, out);
    }
}

// ---- drawing ----

void UiSystem::render() {
    // drawInto sets drawnByRenderer_, which turns this path off so that the UI is not drawn twice.
    if (drawnByRenderer_ || !drawing_) return;
    buildDrawList(drawList_);
    batch_.clear();
    UiBatchWriter::append(drawList_, batch_);
}

void UiSystem::drawInto(Batch2D& batch, int width, int height) {
    drawnByRenderer_ = true;
    // The size is set first because layout and the y flip read it while the list is built.
    setScreenSize({static_cast<float>(width), static_cast<float>(height)});
    buildDrawList(drawList_);
    UiBatchWriter::append(drawList_, batch);
}

void UiSystem::buildDrawList(UiDrawList& out) const {
    out.clear();
    UiMesh mesh;
    std::vector<UiDrawVertex> scratch;
    for (const UiWidgetItem& item : collectWidgets()) appendWidget(item, mesh, scratch, out);
    // Added last so that the ring lies over the widgets.
    navigator_.drawMarker(out, g_screen.y);
}

void UiSystem::appendWidget(const UiWidgetItem& item, UiMesh& mesh, std::vector<UiDrawVertex>& scratch,
                            UiDrawList& out) const {
    mesh.clear();
    item.graphic->populateMesh(mesh, item.placement.local);
    // Effects are skipped too, so an effect cannot give geometry to an empty mesh.
    if (mesh.vertexCount() == 0) return;
    // Effects run one after another on the same mesh, still in local coordinates, so a later one
    // sees what an earlier one changed.
    for (MeshEffect* effect : item.graphic->gameObject()->getComponents<MeshEffect>()) {
        if (effect->isActiveAndEnabled()) effect->modifyMesh(mesh);
    }
    // Tint and group alpha apply after the effects, so a gradient is pressed and faded like any colour.
    const Color& tint = item.graphic->tint();
    const float s = item.scaleFactor;
    scratch.clear();
    for (const UiVertex& v : mesh.vertices()) {
        const Vector2 c = item.placement.toCanvas(v.position);
        const Color32 colour{multiplyByte(v.color.r, tint.r), multiplyByte(v.color.g, tint.g),
                             multiplyByte(v.color.b, tint.b), multiplyByte(v.color.a, tint.a * item.alpha)};
        // Canvas units become pixels and y is flipped to count from the top: with scale 2 and a
        // 720 pixel screen, y = 100 lands at 520.
        scratch.push_back({c.x * s, g_screen.y - c.y * s, v.uv.x, v.uv.y, colour});
    }
    out.append(scratch, mesh.indices(), item.graphic->texture());
}

// ---- hit testing ----

UiHit UiSystem::raycast(const Vector2& screen) const {
    const std::vector<UiWidgetItem> items = collectWidgets();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        const UiRect r = it->placement.canvasRect();
        const float s = it->scaleFactor;
        // The rectangle decides, not the drawn shape, so the cut corners of a rounded image still
        // count.
        if (!UiRect{r.x * s, r.y * s, r.width * s, r.height * s}.contains(screen)) continue;
        UiHit hit{it->graphic, nullptr};
        // The handler is the nearest enabled Selectable at or above the graphic, so a label inside
        // a button reaches the button. With none, the graphic is still returned and shields what
        // lies behind it.
        for (const GameObject* o = it->graphic->gameObject(); o && !hit.handler; o = o->parent()) {
            for (Selectable* selectable : o->getComponents<Selectable>()) {
                if (selectable->isActiveAndEnabled()) {
                    hit.handler = selectable;
                    break;
                }
            }
        }
        return hit;
    }
    return {};
}

bool UiSystem::isPointerOverUi(int pointerId) const {
    if (pointerId == kMousePointer) return raycast(Input::mousePosition()).graphic != nullptr;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == pointerId) return raycast(t.position).graphic != nullptr;
    }
    return false;
}

// ---- pointers ----

void UiSystem::inputRefresh() {
    // Both results are stored first, since || alone would skip the mouse whenever a touch began.
    // Pointers go before the navigator, so it sees what they changed.
    const bool touched = pollTouches();
    const bool clicked = pollMouse();
    // Panels are rare and rides are long: the widgets are walked again only while one is open.
    if (FocusPanel::activeCount() > 0) navigator_.update(collectWidgets(), touched || clicked);
    else navigator_.update({}, touched || clicked);
}

bool UiSystem::pollTouches() {
    bool began = false;
    for (const Touch& t : Input::touches()) {
        switch (t.phase) {
        case TouchPhase::Began:
            began = true;
            dispatch({t.fingerId, PointerPhase::Down, t.position});
            break;
        case TouchPhase::Moved: dispatch({t.fingerId, PointerPhase::Move, t.position}); break;
        case TouchPhase::Ended: dispatch({t.fingerId, PointerPhase::Up, t.position}); break;
        case TouchPhase::Canceled: dispatch({t.fingerId, PointerPhase::Cancel, t.position}); break;
        case TouchPhase::Stationary: break;
        }
    }
    return began;
}

// The mouse is read apart from the touches (Input folds the first touch into
// button 0), so a mouse and fingers can hold different widgets at once.
bool UiSystem::pollMouse() {
    const Vector2 at = Input::mouseDevicePosition();
    const bool held = Input::getMouseDeviceButton(0);
    // Computed before mouseHeld_ is updated, or a press would never be seen.
    const bool pressed = held && !mouseHeld_;
    if (held != mouseHeld_) {
        mouseHeld_ = held;
        // A button change takes the place of a move event in that frame and carries the new
        // position.
        dispatch({kMousePointer, held ? PointerPhase::Down : PointerPhase::Up, at});
    } else if (held && at != lastMousePosition_) {
        dispatch({kMousePointer, PointerPhase::Move, at});
    }
    lastMousePosition_ = at;
    return pressed;
}

void UiSystem::dispatch(const PointerEventData& event) {
    // Creates the entry on a pointer's first event; Up and Cancel erase it.
    PointerState& state = pointers_[event.pointerId];
    Selectable* pressed = state.pressed.get();
    switch (event.phase) {
    case PointerPhase::Down: {
        if (pressed) pressed->pointerUp(event);  // a lost release: let go before pressing again
        state.pressed.reset();
        const UiHit hit = raycast(event.position);
        // A handler that is not interactable is not pressed, and nothing behind it is tried.
        if (hit.handler && hit.handler->isInteractable()) {
            state.pressed = hit.handler;
            hit.handler->pointerDown(event);
        }
        return;
    }
    case PointerPhase::Move:
        if (pressed) pressed->pointerMove(event);
        return;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
        // Erasing invalidates state, which is why pressed was read beforehand.
        pointers_.erase(event.pointerId);
        if (!pressed) return;
        pressed->pointerUp(event);
        // A click needs the release to land on the widget that was pressed, still interactable.
        // Dragging off and back therefore clicks, while Cancel or a release elsewhere gives just
        // pointerUp.
        if (event.phase == PointerPhase::Up && raycast(event.position).handler == pressed && pressed->isInteractable()) {
            pressed->pointerClick(event);
        }
        return;
    }
}

} // namespace engine
