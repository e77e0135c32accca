#pragma once
// What keys and a controller can reach on the open panels: the buttons the four directions lead
// to from the focused one, and the shown, pressable buttons under some objects to compare with.
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiNavigator.h"

#include <set>
#include <string>
#include <vector>

namespace test_support {

inline std::string buttonPath(const engine::Button* b) { return b ? b->gameObject()->path() : "<none>"; }

/// Every button the four directions reach, step by step, from the focused one (the focus moves).
inline std::set<std::string> reachableByKeys(engine::UiNavigator& nav) {
    using Direction = engine::UiNavigator::Direction;
    std::set<std::string> seen;
    std::vector<engine::Button*> todo{nav.focused()};
    while (!todo.empty()) {
        engine::Button* b = todo.back();
        todo.pop_back();
        if (!b || !seen.insert(buttonPath(b)).second) continue;
        for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) {
            nav.focus(b);
            nav.move(d);
            todo.push_back(nav.focused());
        }
    }
    return seen;
}

/// Every interactable button shown under `root` (itself included).
inline void addPressableButtons(engine::GameObject* root, std::set<std::string>& out) {
    if (!root || !root->activeInHierarchy()) return;
    if (auto* b = root->getComponent<engine::Button>(); b && b->isInteractable()) out.insert(buttonPath(b));
    for (size_t i = 0; i < root->childCount(); ++i) addPressableButtons(root->child(i), out);
}

} // namespace test_support
