#pragma once
// The settings panel's view of the saved progress: where it is kept (the data
// folder, shown whenever the panel opens) and "reset progress", which asks
// first (`confirmPanel`) and only then puts levels, stars, coins, bikes and
// daily claims back to a first launch's, in one write, and reopens the menu.
// Settings (water, controls) and the answer to the rate-us question stay.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <filesystem>
#include <string>

namespace engine {
class PrefsBatch;
class Text;
} // namespace engine

class ProgressStore : public engine::Component {
public:
    engine::Ref<engine::Text> folderText;          // "Progress is saved in ..."
    engine::Ref<engine::GameObject> confirmPanel;  // "Reset all progress?" with Reset and Cancel
    engine::Ref<engine::GameObject> settingsBox;   // the settings the question stands in for while it is asked

    /// Shows the folder and closes a question left open.
    void onEnable() override;

    /// Opens the question.
    void AskReset();
    /// Closes it; nothing changes.
    void CancelReset();
    /// Resets the progress and reopens the menu (only while the question is open).
    void ConfirmReset();

    /// The text naming the folder of the stored settings (or saying there is none).
    static std::string folderLine();
    /// `folder` as the player reads it: under `home` it starts with "~" (a long user name
    /// would not fit the line); elsewhere, or with no home, the whole path.
    static std::string shownFolder(const std::filesystem::path& folder, const std::filesystem::path& home);
    /// The first launch's progress values, and every numbered star, bike and claim key stored now cleared.
    static engine::PrefsBatch resetBatch();

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    void showQuestion(bool asking);
};
