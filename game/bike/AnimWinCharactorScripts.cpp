/*
 * Steps a shared counter through the victory states and plays the state it names on this object's
 * animator. The counter is static in GameConfig, so it outlasts the component.
 */
#include "game/bike/AnimWinCharactorScripts.h"

#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

const engine::FieldTable& AnimWinCharactorScripts::fields() const {
    static const auto table = engine::FieldTable::of<AnimWinCharactorScripts>(
        {engine::field("anim", &AnimWinCharactorScripts::anim)}, &Component::fields());
    return table;
}

std::string AnimWinCharactorScripts::nextVictory() {
    GameConfig::numberWinAnim += 1;
    // From 3 the step gives 4, which wraps to 1. A stored value outside the range is also brought
    // back to 1.
    if (GameConfig::numberWinAnim > kVictories || GameConfig::numberWinAnim < 1) GameConfig::numberWinAnim = 1;
    return "Win" + std::to_string(GameConfig::numberWinAnim);
}

void AnimWinCharactorScripts::onEnable() {
    anim = gameObject()->getComponent<engine::Animator>();
    // Stepped before the animator is checked, so a missing one still uses up a turn.
    const std::string state = nextVictory();
    engine::Animator* animator = anim.get();
    if (!animator) {
        engine::Log::error("AnimWinCharactorScripts on '", gameObject()->path(), "': no animator to play ", state);
        return;
    }
    animator->play(state);
}
