/*
 * Routes an index to a Graphic's colour channel (0 to 3) or to a CanvasGroup's alpha (4). Both are
 * looked up on each call, so without the component a read gives 0 and a write does nothing.
 */
#include "platform/kit/WidgetPropertyBinding.h"

#include "platform/core/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {

constexpr int kGroupAlpha = 4;

// Returns a reference so that reading and writing share it. Any index but 0, 1 or 2 lands on
// alpha, so callers check the range first.
float& channel(Color& c, int index) { return index == 0 ? c.r : index == 1 ? c.g : index == 2 ? c.b : c.a; }

} // namespace

int WidgetPropertyBinding::findAnimatedProperty(std::string_view name) const {
    // Kept apart from the colour's own alpha channel, which goes through the Graphic below.
    if (name == "alpha") return gameObject()->getComponent<CanvasGroup>() ? kGroupAlpha : -1;
    const int index = colorChannelIndex(name);
    return index >= 0 && gameObject()->getComponent<Graphic>() ? index : -1;
}

float WidgetPropertyBinding::animatedProperty(int index) const {
    if (index == kGroupAlpha) {
        const CanvasGroup* group = gameObject()->getComponent<CanvasGroup>();
        return group ? group->alpha : 0.0f;
    }
    Graphic* graphic = gameObject()->getComponent<Graphic>();
    return graphic && index >= 0 && index < 4 ? channel(graphic->color, index) : 0.0f;
}

void WidgetPropertyBinding::setAnimatedProperty(int index, float value) {
    if (index == kGroupAlpha) {
        if (CanvasGroup* group = gameObject()->getComponent<CanvasGroup>()) group->alpha = value;
        return;
    }
    Graphic* graphic = gameObject()->getComponent<Graphic>();
    if (graphic && index >= 0 && index < 4) channel(graphic->color, index) = value;
}

} // namespace engine
