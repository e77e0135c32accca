/*
 * Counts the enabled focus panels in one counter shared by all instances, raised in onEnable and
 * lowered in onDisable, so the two calls must come in pairs.
 */
#include "platform/ui/FocusPanel.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiFieldCodecs.h"

namespace engine {

namespace {
int g_active = 0;
}

const FieldTable& FocusPanel::fields() const {
    static const auto table = FieldTable::of<FocusPanel>(
        {
            field("firstSelected", &FocusPanel::firstSelected),
            field("backButton", &FocusPanel::backButton),
            field("markerColor", &FocusPanel::markerColor),
            field("alsoReach", &FocusPanel::alsoReach),
            field("ownKeys", &FocusPanel::ownKeys),
        },
        &Component::fields());
    return table;
}

void FocusPanel::onEnable() { ++g_active; }

void FocusPanel::onDisable() {
    // The count stops at zero: a negative one would hide the next panel that opens.
    if (g_active > 0) --g_active;
}

int FocusPanel::activeCount() { return g_active; }

} // namespace engine
