/*
 * Moves the camera towards one shared target, x, which a drag and a selection both write. Each
 * frame followSelection runs first: it retargets x when the current level or the focused tile
 * changes and glides towards it. The drag code then reads the mouse, and while a drag is under way
 * the glide stands still, so only one of them moves the camera. awake must have set the limits
 * before anything clamps to them.
 */
#include "game/menu/CameraSelectLevel.h"

#include "game/menu/MainMenu.h"
#include "game/menu/WorldLabel.h"
#include "game/state/StoredKeys.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace {
constexpr float kFollowSpeed = 1; // metres per second
} // namespace

// The limits are taken from the placed position once. With the camera at 2 and travel 0.8 it may
// range from 1.2 to 2.8.
void CameraSelectLevel::awake() {
    const float home = transform().position().x;
    firstPos = home - travel;
    secondPos = home + travel;
    x = home;
}

void CameraSelectLevel::onEnable() {
    const MainMenu* menu = MainMenu::Instance.get();
    // An empty row must stop here, because std::clamp with an upper bound of 0 and a lower bound
    // of 1 is undefined.
    if (!menu || menu->levelCount() == 0) return;
    // With ten levels, a stored value of 10 or more opens on tile 1; a stored 4 opens on the
    // current level.
    const bool rowDone = engine::Prefs::getInt(StoredKeys::Levels, 1) >= menu->levelCount();
    const int level = rowDone ? 1 : std::clamp(MainMenu::CurrentLevel, 1, menu->levelCount());
    const engine::GameObject* tile = menu->levelTile(level);
    if (!tile) return;
    engine::Vector3 position = transform().position();
    position.x = std::clamp(tile->transform().position().x, firstPos, secondPos);
    transform().setPosition(position);
    x = position.x; // where the camera rests until a drag or a pick moves it
    // This records CurrentLevel and not the tile chosen above, so a finished row stays on tile 1
    // instead of gliding away on the next update.
    followed_ = MainMenu::CurrentLevel;
}

void CameraSelectLevel::followSelection() {
    const MainMenu* menu = MainMenu::Instance.get();
    // followed_ is left untouched during a drag, so a level picked meanwhile is still noticed once
    // the drag ends.
    if (!menu || mousePos) return;
    if (MainMenu::CurrentLevel != followed_) {
        followed_ = MainMenu::CurrentLevel;
        if (const engine::GameObject* tile = menu->levelTile(followed_)) {
            x = std::clamp(tile->transform().position().x, firstPos, secondPos);
        }
    }
    // Tested after the level change, so a newly focused tile wins when both happen in one frame.
    if (const engine::GameObject* tile = newlyFocusedTile()) x = std::clamp(tile->transform().position().x, firstPos, secondPos);
    engine::Vector3 position = transform().position();
    if (position.x == x) return;
    const float step = followSpeed * engine::Time::deltaTime();
    // The step is cut to the distance left, so the camera cannot overshoot. At speed 3 and a 0.02
    // s frame it moves at most 0.06.
    position.x += std::clamp(x - position.x, -step, step);
    transform().setPosition(position);
}

// The tile whose number the keys have just moved the focus onto (its label's button), or null.
const engine::GameObject* CameraSelectLevel::newlyFocusedTile() {
    const engine::UiSystem* ui = engine::UiSystem::current();
    const engine::UiNavigator* keys = ui ? &ui->navigator() : nullptr;
    engine::Button* focus = keys && keys->markerShown() ? keys->focused() : nullptr;
    // Each focus change is reported once. A hidden marker counts as no focus, so showing it again
    // on the same button reports that tile anew.
    if (focus == focusedLabel_.get()) return nullptr;
    focusedLabel_ = focus;
    const WorldLabel* label = focus ? focus->gameObject()->getComponent<WorldLabel>() : nullptr;
    return label ? label->target.get() : nullptr;
}

void CameraSelectLevel::update() {
    followSelection();
    const float a = engine::Input::getAxis("Mouse X");
    if (!engine::Input::getMouseButton(0) || !mousePos) {
        if (engine::Input::getMouseButtonDown(0)) {
            posX = 0;
            mousePos = true;
        } else if (engine::Input::getMouseButtonUp(0)) {
            posX = 0;
            mousePos = false;
        }
    } else if (posX == 0) {
        // Zero stands for no reading yet: the first nonzero one only becomes the baseline and does
        // not move the camera.
        posX = a;
    } else if (oldPosX != a) {
        x = std::clamp(x - posX + a * xSpeed, firstPos, secondPos);
        engine::Vector3 position = transform().position();
        // Whatever distance this cap leaves is covered by followSelection after the release, at
        // followSpeed.
        const float step = kFollowSpeed * engine::Time::deltaTime();
        position.x += std::clamp(x - position.x, -step, step);
        transform().setPosition(position);
        posX = a;
        oldPosX = a;
    }
}

const engine::FieldTable& CameraSelectLevel::fields() const {
    using engine::field;
    using C = CameraSelectLevel;
    static const auto table = engine::FieldTable::of<C>(
        {
            field("xSpeed", &C::xSpeed),
            field("x", &C::x),
            field("posX", &C::posX),
            field("oldPosX", &C::oldPosX),
            field("mousePos", &C::mousePos),
            field("firstPos", &C::firstPos),
            field("secondPos", &C::secondPos),
            field("travel", &C::travel),
            field("followSpeed", &C::followSpeed),
        },
        &Component::fields());
    return table;
}
