/*
 * Raises two static menu flags on state exit, judged by animname and not by the state passed in.
 */
#include "game/play/AnimatorBehaviour.h"

#include "game/menu/MainMenu.h"

void AnimatorBehaviour::onStateExit(engine::Animator&, const std::string&) {
    if (animname != "launch") return;
    MainMenu::animationend = true;
    MainMenu::isLaunch = true;
}
