#pragma once
// The UI's engine system. Each frame, in the input refresh, it turns the
// pointers of platform/input (every touch by its finger id, and the mouse)
// into widget events; in render it builds the draw list of every canvas
// (lower sorting order first, then hierarchy order: later siblings on top).
// Hit testing walks the same order backwards, so what is drawn on top is hit.
//
// The EngineHost (platform/host) makes it after the InputSystem, so it reads
// this frame's pointers, and hands its drawing to the renderer's overlay, which
// also gives it the drawable size.
#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/render/Batch2D.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectPlacement.h"
#include "platform/ui/UiDrawList.h"
#include "platform/ui/UiMesh.h"
#include "platform/ui/UiNavigator.h"

#include <map>
#include <string>
#include <vector>

namespace engine {

class Canvas;
class Graphic;
class Selectable;
class GameObject;

/// One drawn widget of this frame, in draw order.
struct UiWidgetItem {
    Graphic* graphic = nullptr;
    RectPlacement placement;
    float scaleFactor = 1;      // pixels per canvas unit of its canvas
    float alpha = 1;            // canvas groups above, multiplied
    bool blocksRaycasts = true; // false under a group that lets pointers through
};

/// What a pointer at one screen position hits.
struct UiHit {
    Graphic* graphic = nullptr;      // the topmost raycast target there, or nullptr
    Selectable* handler = nullptr;   // the nearest enabled button or slider at or above it
};

class UiSystem final : public EngineSystem {
public:
    /// Adds itself to the running engine, installs the pointer-over-UI query and the "texts" dump.
    UiSystem();
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    /// The live UI system, or nullptr.
    static UiSystem* current();
    /// The drawable size the UI lays out for, pixels (1280 x 720 until set).
    static Vector2 screenSize();
    /// Sets that size; sizes of zero or less are ignored.
    static void setScreenSize(const Vector2& pixels);

    void inputRefresh() override;
    void render() override;
    void onSceneUnloading() override;

    /// Widgets of every canvas in draw order (back first).
    std::vector<UiWidgetItem> collectWidgets() const;
    /// Builds this frame's triangles into `out` (what render() does).
    void buildDrawList(UiDrawList& out) const;
    /// The list built by the last render().
    const UiDrawList& drawList() const { return drawList_; }
    /// The last draw list as a 2D batch of its own (when no renderer takes it through drawInto).
    const Batch2D& batch() const { return batch_; }
    /// Lays out for a drawable of that size and appends this frame's UI to the renderer's batch.
    void drawInto(Batch2D& batch, int width, int height);
    /// False: render() builds no draw list (a headless run: no screen shows it). Widgets, hit
    /// tests and texts work the same either way.
    void setDrawing(bool drawing) { drawing_ = drawing; }

    /// What a pointer at a screen position (pixels, origin bottom-left) hits.
    UiHit raycast(const Vector2& screen) const;
    /// True when the pointer (mouse or finger id) is over a raycast target.
    bool isPointerOverUi(int pointerId) const;

    /// Sends one pointer event through hit testing now (the input refresh does this for real pointers).
    void dispatch(const PointerEventData& event);

    /// Keyboard and controller focus over the topmost FocusPanel (run in the input refresh).
    UiNavigator& navigator() { return navigator_; }
    const UiNavigator& navigator() const { return navigator_; }

    /// Canvases join and leave the draw (from their onEnable / onDisable).
    void registerCanvas(Canvas* canvas);
    void unregisterCanvas(Canvas* canvas);

private:
    struct PointerState {
        Ref<Selectable> pressed;
    };

    /// Each returns true when a finger or the mouse went down this frame.
    bool pollTouches();
    bool pollMouse();
    void collectFrom(const GameObject& object, const RectPlacement& parent, bool isRoot, float scaleFactor,
                     float alpha, bool blocks, std::vector<UiWidgetItem>& out) const;
    void appendWidget(const UiWidgetItem& item, UiMesh& mesh, std::vector<UiDrawVertex>& scratch,
                      UiDrawList& out) const;

    std::vector<Canvas*> canvases_;
    std::map<int, PointerState> pointers_;
    bool mouseHeld_ = false;
    bool drawnByRenderer_ = false;  // drawInto() took over from render()
    bool drawing_ = true;
    Vector2 lastMousePosition_;
    UiNavigator navigator_;
    UiDrawList drawList_;
    Batch2D batch_;
};

} // namespace engine
