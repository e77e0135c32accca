/*
 * Turns a tap on a level tile, or a call of Pick, into a level choice on the main menu. A tap is
 * followed from press to release, then a ray finds the object under the pointer. Both ways meet in
 * pickLevelOf, which reads the level from the object's name, checks its range and tells MainMenu.
 * Starting the level is a separate step, Load.
 */
#include "game/menu/PlayScript.h"

#include "game/menu/MainMenu.h"
#include "game/menu/TapRay.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/sdk/AnalyticsSdk.h"

#include <charconv>
#include <limits>

namespace {
constexpr const char* kTileTag = "Level1";
} // namespace

// The whole name has to be digits, with at most a leading minus: "12a" stops at the "a" before the
// end and gives none, as do an empty name and a number too big for int. "-3" does parse, and the
// range check in pickLevelOf turns it away.
std::optional<int> PlayScript::levelOf(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    const auto [next, error] = std::from_chars(name.data(), end, value);
    if (name.empty() || error != std::errc() || next != end) return std::nullopt;
    return value;
}

void PlayScript::update() {
    // A press that began on a widget (a popup's OK that closes as it is released) is the widget's.
    if (engine::Input::getMouseButtonDown(0)) pressOnUi_ = engine::Input::isPointerOverUi();
    // The press is looked at first, so a press and release in the same frame are judged by that
    // press and not by an older one.
    if (engine::Input::getMouseButtonUp(0) && !pressOnUi_) pick();
}

void PlayScript::pick() {
    engine::RaycastHit hit;
    if (!TapRay::cast(std::numeric_limits<float>::infinity(), engine::Physics::kDefaultRaycastLayers, hit)) return;
    engine::GameObject* picked = hit.collider->gameObject();
    // Every tile runs this for the same tap, and the second test leaves one that does not own the
    // object hit out of it. With numberLevel unset, hits is false and the tile ignores taps.
    if (!picked->compareTag(kTileTag) || !TapRay::hits(hit, numberLevel.get())) return;
    pickLevelOf(picked);
}

void PlayScript::Pick() {
    if (engine::GameObject* tile = numberLevel.get()) pickLevelOf(tile);
}

void PlayScript::pickLevelOf(engine::GameObject* picked) {
    MainMenu* menu = MainMenu::Instance.get();
    if (!menu) return;
    const auto level = levelOf(picked->name());
    // With 30 levels, "1" to "30" pass, while "0", "31" and "Tile" are logged and ignored.
    if (!level || *level < 1 || *level > menu->levelCount()) {
        engine::Log::warn("PlayScript: tile '", picked->path(), "' is named '", picked->name(),
                          "', not a level number of 1..", menu->levelCount(), "; ignored");
        return;
    }
    menu->pickLevel(*level);
    engine::AnalyticsSdk::customEvent("level_start_16", {{"level_index", std::to_string(*level)}});
}

void PlayScript::Load() {
    if (MainMenu* menu = MainMenu::Instance.get()) menu->LoadLevel();
}

const engine::MethodTable& PlayScript::methods() const {
    static const auto table = engine::MethodTable::of<PlayScript>({{"Load", &PlayScript::Load}, {"Pick", &PlayScript::Pick}});
    return table;
}

const engine::FieldTable& PlayScript::fields() const {
    static const auto table = engine::FieldTable::of<PlayScript>(
        {engine::field("numberLevel", &PlayScript::numberLevel), engine::field("textLevel", &PlayScript::textLevel),
         engine::field("available", &PlayScript::available)},
        &Component::fields());
    return table;
}
