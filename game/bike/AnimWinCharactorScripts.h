#pragma once
// On the celebrating rider: each time it appears it plays the next of the
// three victory animations. The counter lives for the whole run of the game,
// so the first finish after start plays Win2, then Win3, Win1, Win2...
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Animator;
}

class AnimWinCharactorScripts : public engine::Component {
public:
    engine::Ref<engine::Animator> anim; // its own animator, found when enabled

    static constexpr int kVictories = 3;

    const engine::FieldTable& fields() const override;
    /// Steps GameConfig::numberWinAnim (1..3) and plays "Win" + it.
    void onEnable() override;

    /// The state the counter's next step names, stepping it.
    static std::string nextVictory();
};
