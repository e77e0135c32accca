#pragma once
// The one place the game reports what the player does to the analytics
// service: one operation per event. At start it checks the service's
// dependencies; the answer comes back on the main thread, which then starts the
// remote configuration and reports the player's retention day.
#include "game/services/Singleton.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/Task.h"

#include <string>

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

    /// Asks for the dependency check; its continuation runs on the main thread.
    void start() override;

    void ClickPlayNow();
    void ClickLetGo();
    void WinLevel(int level);
    void WinLevel1();
    void LostLevel(int level);
    void ShowInter(const std::string& position, int level);
    void ShowInterLv1(const std::string& position, const std::string& complete);
    void Replay(int level);
    void ReviveShow(int level);
    void ReviveByCoinShow(int level, int cost);
    void ReviveVideoShow(int level);
    void ReviveBack(int level);
    void UnlockBike(int level, const std::string& tenxe);
    void UnlockAllBike(int level);
    void UnlockAllLevel();
    void RatesUs(int number);
    void X2Coin(int level);
    void VideoTryBike(int level, const std::string& tenxe);
    void HomeVideoCoin(int level);
    void DailyVideo(int day);
    /// Logs "d1Retention", "d7Retention", "d14Retention" or "d28Retention"; other days log nothing.
    void RetentionDay(int days);

    /// The remote-configuration sequence this manager runs after its dependency check.
    engine::Task<void> FetchDataAsync();
    /// Calls FetchDataAsync; nothing in the game calls it.
    void FetchRemoteConfig();
    /// Copies the remote values into the game's statics.
    void SetAllKeys();
    /// Does nothing.
    void FetchData();

    /// The dependency check's continuation (main thread).
    void onDependencyCheck(engine::DependencyStatus status);
    /// Reports the retention day of today against the stored "FirstLogin".
    void retentionCheck();

private:
    void InitializeRemoteConfig();
    void log(const std::string& name, engine::EventParameters parameters);
};
