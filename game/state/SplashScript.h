#pragma once
// The splash scene's script: first-launch defaults, the device check, a 2 s
// logo, then a loading bar that requests the menu once.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/prefs/PrefsBatch.h"
#include "platform/ui/UiImage.h"


class SplashScript : public engine::Component {
public:
    engine::Ref<engine::UiImage> bar;               // filled image: its fill amount is the progress
    static inline bool isLaunch = true;
    bool isCheck = false;                   // the menu has been requested
    float loadTime = 2;                     // seconds the logo stays; counts down
    engine::Ref<engine::GameObject> loadingObj;
    engine::Ref<engine::GameObject> logoPanel;
    bool isFirst = false;

    /// The start-up steps, before the first frame.
    void awake() override;
    /// The logo countdown, then the bar and the one menu request.
    void update() override;

    /// First launch only: writes the stored defaults, CheckDevice's choice among them, in one batch.
    void StartFirstLoadGame();
    /// Picks the water detail from the OS level and the memory size (added to the first-launch batch).
    void CheckDevice(engine::PrefsBatch& firstLaunch);
    /// Sets isLaunch false and nothing more.
    void Load();

    const engine::MethodTable& methods() const override;
};
