/*
 * Offers the fastest kept ride of the selected level for watching or export. look() runs on
 * enabling and when the menu's level changes; it stores what it finds in kept_ and shows the
 * buttons only when there is a ride. Watch and Export then act on kept_ without searching again,
 * and do nothing while it is empty.
 */
#include "game/ghost/KeptRideButtons.h"

#include "game/ghost/KeptRideWatch.h"
#include "game/menu/MainMenu.h"
#include "game/replay/BestRideStore.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Log.h"
#include "platform/core/MethodTable.h"
#include "platform/prefs/Prefs.h"

namespace {
std::filesystem::path dataFolder() { return engine::Prefs::filePath().parent_path(); }
} // namespace

std::optional<KeptRideButtons::Kept> KeptRideButtons::fastest(const std::filesystem::path& dataDir, int level, int bikes) {
    const BestRideStore store(dataDir);
    std::optional<Kept> out;
    for (int bike = 0; bike < bikes; ++bike) {
        // Only the lines before the recording: a few small reads, when the selection changes.
        const std::optional<RideMeta> meta = store.best(level, bike);
        // Strictly less, so on equal times the lower bike number stays: 41.2 s with bike 0 is not
        // replaced by 41.2 s with bike 2.
        if (meta && (!out || meta->seconds < out->seconds)) out = Kept{store.pathFor(level, bike), bike, meta->seconds};
    }
    return out;
}

void KeptRideButtons::onEnable() { look(); }

void KeptRideButtons::update() {
    // This runs each frame, so only a changed level number leads to the file reads in look().
    if (MainMenu::CurrentLevel != lookedAt_) look();
}

void KeptRideButtons::look() {
    // Noted before the search and even without a menu, or update() would search again every frame.
    lookedAt_ = MainMenu::CurrentLevel;
    const MainMenu* m = menu.get();
    kept_ = m ? fastest(dataFolder(), lookedAt_, m->bikeCount()) : std::nullopt;
    if (engine::GameObject* b = watchButton.get()) b->setActive(kept_.has_value());
    if (engine::GameObject* b = exportButton.get()) b->setActive(kept_.has_value());
}

void KeptRideButtons::Watch() {
    MainMenu* m = menu.get();
    if (!m || !kept_) return;
    // The request is made before the load, so it is already in place when the level starts.
    KeptRideWatch::request(kept_->file, kept_->bike);
    m->LoadLevel(MainMenu::CurrentLevel);
    // A level that does not start (locked, its file broken: the menu says why) plays nothing later.
    if (!m->levelStarting()) KeptRideWatch::cancel();
}

void KeptRideButtons::Export() {
    MainMenu* m = menu.get();
    if (!m || !kept_) return;
    std::string error;
    // lookedAt_ is the level kept_ was found for, so level and bike belong together even if the
    // selection has just moved. An empty path back means failure, with the reason in error.
    const std::filesystem::path out = BestRideStore(dataFolder()).exportBest(lookedAt_, kept_->bike, error);
    if (out.empty()) {
        engine::Log::warn("export of the best ride of level ", lookedAt_, " failed: ", error);
        m->showMessage("The ride could not be exported: " + error);
        return;
    }
    engine::Log::info("exported the best ride of level ", lookedAt_, " with bike ", kept_->bike, " to ", out.string());
    // The whole path is in the log; the box has room for one line (Settings shows the data folder).
    m->showMessage("Exported to exports/" + out.filename().string());
}

const engine::FieldTable& KeptRideButtons::fields() const {
    using engine::field;
    using K = KeptRideButtons;
    static const auto table = engine::FieldTable::of<K>(
        {field("watchButton", &K::watchButton), field("exportButton", &K::exportButton), field("menu", &K::menu)},
        &Component::fields());
    return table;
}

const engine::MethodTable& KeptRideButtons::methods() const {
    static const auto table =
        engine::MethodTable::of<KeptRideButtons>({{"Watch", &KeptRideButtons::Watch}, {"Export", &KeptRideButtons::Export}});
    return table;
}
