/*
 * Shows where progress is stored and resets it after a confirmation. AskReset swaps the settings
 * for the question, and CancelReset or ConfirmReset swaps them back. A confirmed reset collects
 * its values in one batch, writes it, puts MainMenu's static choices back and loads the menu scene
 * again. The order matters, because the menu must find the new values when it loads.
 */
#include "game/menu/ProgressStore.h"

#include "game/menu/MainMenu.h"
#include "game/state/FirstLogin.h"
#include "game/state/GameConfig.h"
#include "game/state/SceneIndex.h"
#include "game/state/StoredKeys.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Clock.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace {
/// True for a prefix followed by decimal digits only ("Star12" for "Star").
bool numbered(std::string_view key, std::string_view prefix) {
    // A bare prefix is refused, so "Star" alone does not count; "Star12" does, and "StarX1" fails
    // the digit test.
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
    const std::string_view digits = key.substr(prefix.size());
    // The cast is needed because isdigit is undefined for a negative char, which a non-ASCII byte
    // can be.
    return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}
} // namespace

void ProgressStore::onEnable() {
    if (engine::Text* line = folderText.get()) line->setText(folderLine());
    showQuestion(false);
}

// The question and the settings are never both switched on here: one gets the flag and the other
// its opposite.
void ProgressStore::showQuestion(bool asking) {
    if (engine::GameObject* question = confirmPanel.get()) question->setActive(asking);
    if (engine::GameObject* settings = settingsBox.get()) settings->setActive(!asking);
}

std::string ProgressStore::folderLine() {
    const std::filesystem::path file = engine::Prefs::filePath();
    if (file.empty()) return "Progress is not being saved: the data folder could not be opened";
    const char* home = std::getenv("HOME");
    // The folder on a line of its own: a path has no spaces to break at.
    return "Progress is saved in\n" + shownFolder(file.parent_path(), home ? home : "");
}

std::string ProgressStore::shownFolder(const std::filesystem::path& folder, const std::filesystem::path& home) {
    if (home.empty() || !home.is_absolute()) return folder.string();
    // The comparison goes by path parts, not characters. With home /home/p, /home/p/data gives
    // "data" and is shown as "~/data", while /home/p2 gives "../p2" and is shown in full. An empty
    // result, as for a relative folder, also shows the folder unchanged.
    const std::filesystem::path inside = folder.lexically_normal().lexically_relative(home.lexically_normal());
    if (inside.empty() || *inside.begin() == "..") return folder.string();
    if (inside == ".") return "~";
    return (std::filesystem::path("~") / inside).string();
}

engine::PrefsBatch ProgressStore::resetBatch() {
    engine::PrefsBatch batch;
    for (const auto& [key, value] : engine::Prefs::entries()) {
        // Numbered keys are found by walking the stored entries, so no count of levels, bikes or
        // days is needed here. They are set to 0, not removed.
        if (numbered(key, "Star") || numbered(key, StoredKeys::Bike) || numbered(key, "DailyClaimDay")) batch.setInt(key, 0);
    }
    FirstLogin::store(engine::Clock::today(), batch); // the daily rewards count from today again
    // These keys are set whether or not they are stored yet. The plain Bike key belongs here
    // because numbered refuses a prefix without digits.
    batch.setInt(StoredKeys::Levels, 0)
        .setInt(StoredKeys::Coins, GameConfig::coinInit)
        .setInt(StoredKeys::BikeModels, 0)
        .setInt(StoredKeys::BikeOwned(0), 1)
        .setInt(StoredKeys::Bike, 0)
        .setInt(StoredKeys::VideoTryBike, 1)
        .setInt(StoredKeys::numberComplete, 0)
        .setInt(StoredKeys::UseCoinNumberRevive, 0);
    return batch;
}

void ProgressStore::AskReset() { showQuestion(true); }

void ProgressStore::CancelReset() { showQuestion(false); }

void ProgressStore::ConfirmReset() {
    engine::GameObject* question = confirmPanel.get();
    // An unset panel counts as a closed question, so nothing can be reset without one.
    if (!question || !question->activeSelf()) {
        engine::Log::warn("ProgressStore: reset asked without the question open; nothing reset");
        return;
    }
    // Closing the question first makes a second ConfirmReset stop at the check above.
    showQuestion(false);
    // One write: a kill half-way leaves the old progress or the new, never a mix.
    if (!engine::Prefs::write(resetBatch())) engine::Log::warn("ProgressStore: the reset progress is not on disk yet; it goes out with the next write");
    engine::Log::info("ProgressStore: progress reset");
    // Statics outlive a scene load, so without these lines the menu would come back with the old
    // level and bike. Levels count from 1, bikes from 0.
    MainMenu::CurrentLevel = 1;
    MainMenu::CurrentBike = 0;
    MainMenu::bikeindex = 0;
    MainMenu::toLevelSelection = false;
    engine::SceneManager::loadScene(SceneIndex::Menu);
}

const engine::MethodTable& ProgressStore::methods() const {
    static const auto table = engine::MethodTable::of<ProgressStore>({
        {"AskReset", &ProgressStore::AskReset},
        {"CancelReset", &ProgressStore::CancelReset},
        {"ConfirmReset", &ProgressStore::ConfirmReset},
    });
    return table;
}

const engine::FieldTable& ProgressStore::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<ProgressStore>(
        {field("folderText", &ProgressStore::folderText), field("confirmPanel", &ProgressStore::confirmPanel),
         field("settingsBox", &ProgressStore::settingsBox)},
        &Component::fields());
    return table;
}
