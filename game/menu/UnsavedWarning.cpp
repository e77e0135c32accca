/*
 * Polls the count of pending preference writes each frame and shows the note while it is above
 * zero.
 */
#include "game/menu/UnsavedWarning.h"

#include "platform/core/FieldTable.h"
#include "platform/prefs/Prefs.h"

void UnsavedWarning::update() {
    engine::GameObject* note = warning.get();
    if (!note) return;
    const bool unsaved = engine::Prefs::pendingCount() > 0;
    // Switches the note only when its state differs, not on each frame.
    if (note->activeSelf() != unsaved) note->setActive(unsaved);
}

const engine::FieldTable& UnsavedWarning::fields() const {
    static const auto table = engine::FieldTable::of<UnsavedWarning>(
        {engine::field("warning", &UnsavedWarning::warning)}, &Component::fields());
    return table;
}
