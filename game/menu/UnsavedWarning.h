#pragma once
// Tells the player when progress has not reached the disk: `warning` shows
// while the stored settings hold writes the disk refused (full, read-only,
// locked), and hides again once a later write or the app's periodic retry
// got them out. Nothing is lost meanwhile: the game runs on the values in memory.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class UnsavedWarning : public engine::Component {
public:
    engine::Ref<engine::GameObject> warning; // the small note on screen

    void start() override { update(); }
    void update() override;
    const engine::FieldTable& fields() const override;
};
