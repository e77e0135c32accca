#pragma once
// The game's shared configuration: defaults and run-time toggles, used only
// through its statics. Every field keeps its value across scene loads and
// starts again from these values at the next application start.
class GameConfig {
public:
    GameConfig() = delete;

    static inline int maxLevel = 10;
    static inline int coinInit = 100;
    static inline int interStartGame = 0; // remote "InterStart"; written on the main thread only
    static inline bool restartInter = false;
    static inline int numberWinAnim = 1;
    static inline bool hdGraphic = false;
    static inline bool musiconoff = true;
    static inline bool interCompleteShow = false;
    static inline bool soundonoff = true;
    static inline bool vibraonoff = true;
    static inline bool soundAds = false;
    static inline bool checkStart = false;
    static inline int videoAdsCoins = 0;
    static inline int VideoBikeIndex = 0;

    /// Interstitials shown at the end of level 1 (stored "showInterlv1Complete", default 0).
    static int showInterlv1Complete();
    static void setShowInterlv1Complete(int value);
    /// Interstitials missed at the end of level 1 (stored "showInterlv1False", default 0).
    static int showInterlv1False();
    static void setShowInterlv1False(int value);

    /// Puts every field back to its initial value (a new run inside one process: tests).
    static void resetStatics();
};
