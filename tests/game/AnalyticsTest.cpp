// Analytics events, the start-up dependency check and the retention days.
#include "GameFixture.h"

#include "game/services/AnalyticsManager.h"
#include "game/state/StoredKeys.h"
#include "platform/device/ShortDate.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MainThread.h"

#include <fstream>
#include <sstream>

using namespace engine;
using game_test::GameFixture;

namespace {

class AnalyticsTest : public GameFixture {
protected:
    /// Creates the manager (its start runs on the next frame) and waits for its dependency check.
    AnalyticsManager* startAnalytics() {
        AnalyticsManager* manager = AnalyticsManager::Instance();
        // Either message ends the wait, since the check can succeed or fail. EXPECT is used
        // because ASSERT cannot return from a function with a result; the manager is handed back
        // even after a timeout.
        EXPECT_TRUE(runUntil([] { return Log::contains("Remote config ready!") || Log::contains("Could not resolve"); }));
        return manager;
    }
    static std::vector<std::string> eventNames() {
        std::vector<std::string> names;
        for (const AnalyticsEvent& e : AnalyticsSdk::events()) names.push_back(e.name);
        return names;
    }
};

TEST_F(AnalyticsTest, EventsCarryTheirNamesAndParametersInOrder) {
    // No frame runs in this test, so the manager's start and its retention event do not add to the
    // list being compared.
    AnalyticsManager* a = AnalyticsManager::Instance();
    const std::string device = Device::deviceName();
    struct Case {
        std::function<void()> call;
        AnalyticsEvent expected;
    };
    // Numbers are expected as text, and some arguments go into the event name instead of the
    // parameters: UnlockBike(2, "Bike3") gives the name UnlockBike_Bike3 and the level "2".
    const std::vector<Case> cases = {
        {[a] { a->UnlockBike(2, "Bike3"); }, {"UnlockBike_Bike3", {{"device_name", device}, {"level", "2"}}}},
        {[a] { a->VideoTryBike(5, "3"); }, {"VideoBike3", {{"device_name", device}, {"level", "5"}}}},
        {[a] { a->ReviveByCoinShow(4, 2500); },
         {"ReviveByCoin", {{"device_name", device}, {"level", "4"}, {"Pricerevive", "2500"}}}},
        {[a] { a->ShowInter("StartGame", 3); },
         {"showinter", {{"device_name", device}, {"level", "3"}, {"InterPosition", "StartGame"}}}},
        {[a] { a->ShowInterLv1("WinLevel", "truewin"); },
         {"showinterLevel1", {{"device_name", device}, {"InterPosition", "WinLevel"}, {"ShowInterComplete", "truewin"}}}},
        {[a] { a->WinLevel1(); }, {"winlevel1", {{"device_name", device}}}},
        {[a] { a->DailyVideo(4); }, {"dalyVideo", {{"device_name", device}, {"day", "4"}}}},
        {[a] { a->RatesUs(14); }, {"RateUs", {{"device_name", device}, {"rate", "14"}}}},
    };
    for (const Case& c : cases) c.call();
    const std::vector<AnalyticsEvent> logged = AnalyticsSdk::events();
    // Has to stop the test on a mismatch, as the loop below indexes both lists with the same i.
    ASSERT_EQ(logged.size(), cases.size());
    std::ifstream file(folder.path() / "analytics.jsonl");
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].expected.name);
        EXPECT_EQ(logged[i].name, cases[i].expected.name);
        EXPECT_EQ(logged[i].parameters, cases[i].expected.parameters);
        std::string line;
        ASSERT_TRUE(std::getline(file, line)) << "one line per event, written at once";
        // The ordered variant keeps the keys as written. The plain json type sorts them, so
        // DailyVideo's "day" would come before "device_name" and the first-key check would fail.
        const auto json = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(json["name"], cases[i].expected.name);
        EXPECT_EQ(json["parameters"].begin().key(), "device_name");
    }
}

TEST_F(AnalyticsTest, RetentionEventsOnDays1_7_14_28Only) {
    struct Case {
        int days;
        const char* expected; // nullptr: no event
    };
    // The neighbours 6 and 27 show that a day must match exactly, and -3 stands for a first login
    // in the future, as after the device clock was set back.
    const Case cases[] = {{0, nullptr},         {1, "d1Retention"}, {2, nullptr},   {6, nullptr},
                          {7, "d7Retention"},   {14, "d14Retention"}, {27, nullptr}, {28, "d28Retention"},
                          {-3, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        Prefs::setInt(StoredKeys::Levels, 6);
        // Counts back from the fixture's today, 5 January 2027: 7 days gives 12/29/2026, and -3
        // gives 01/08/2027. Going through day numbers handles the change of month and year.
        Prefs::setString(StoredKeys::FirstLogin, shortDateText(dateFromDays(daysSinceEpoch({2027, 1, 5}) - c.days)));
        AnalyticsManager* manager = startAnalytics();
        std::vector<std::string> expected;
        if (c.expected) expected.push_back(c.expected);
        EXPECT_EQ(eventNames(), expected);
        if (c.expected) {
            const EventParameters params = AnalyticsSdk::events()[0].parameters;
            EXPECT_EQ(params, (EventParameters{{"deviceUniqueIdentifier", Device::deviceId()},
                                               {"device_name", Device::deviceName()},
                                               {"level_id", "6"}}));
        }
        EXPECT_EQ(manager->dependencyStatus, DependencyStatus::Available);
        // Each row needs a manager that starts afresh and an event list without the previous row's
        // event.
        relaunch();
    }
}

// Two minutes pass between the starts, from 23:59 to 00:01, yet they count as one day: the dates
// are compared, not the elapsed hours.
TEST_F(AnalyticsTest, OneCalendarDayAfterAMidnightFirstStartIsDay1) {
    Clock::overrideNow({2027, 1, 4, 23, 59, 0});
    Prefs::setString(StoredKeys::FirstLogin, shortDateText(Clock::today()));
    relaunch();
    Clock::overrideNow({2027, 1, 5, 0, 1, 0});
    startAnalytics();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"d1Retention"});
}

TEST_F(AnalyticsTest, MissingFirstLoginIsWrittenWithoutAnEvent) {
    startAnalytics();
    EXPECT_EQ(Prefs::getString(StoredKeys::FirstLogin), "01/05/2027");
    EXPECT_TRUE(eventNames().empty());
}

// The text has dots and the day first, whereas the stored form is like 01/05/2027. Unlike a
// missing value, it is not replaced with today's date.
TEST_F(AnalyticsTest, UnparsableFirstLoginIsLoggedAndKept) {
    Prefs::setString(StoredKeys::FirstLogin, "5.1.2027");
    startAnalytics();
    EXPECT_TRUE(eventNames().empty());
    EXPECT_EQ(logLinesWith("'5.1.2027'"), 1) << "one line naming the stored text";
    EXPECT_EQ(Prefs::getString(StoredKeys::FirstLogin), "5.1.2027") << "the stored value is not lost";
}

TEST_F(AnalyticsTest, UnavailableDependenciesStopRemoteConfigAndRetention) {
    // One day before the fixture's today, so a passing check would log d1Retention; the empty
    // event list below therefore shows that retention was held back.
    Prefs::setString(StoredKeys::FirstLogin, "01/04/2027");
    AnalyticsSdk::setDependencyStatus(DependencyStatus::UnavilableMissing);
    AnalyticsManager* manager = startAnalytics();
    EXPECT_TRUE(Log::contains("Could not resolve all dependencies: UnavilableMissing"));
    EXPECT_EQ(manager->dependencyStatus, DependencyStatus::UnavilableMissing);
    // This line belongs to the remote config step, so its absence shows that the step was not
    // begun.
    EXPECT_FALSE(Log::contains("Fetching data..."));
    EXPECT_TRUE(eventNames().empty());
    manager->ClickPlayNow();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"clickPlayNow"}) << "events still go out";
}

TEST_F(AnalyticsTest, StartUpContinuationWaitsForTheMainThread) {
    Prefs::setString(StoredKeys::FirstLogin, "01/04/2027");
    engine_->removeSystem(&Sdk::system()); // nothing drains the queue during these frames
    AnalyticsManager::Instance();
    frames(1); // start(): the check runs on a worker
    // Blocks for up to five seconds of real time until the worker has queued its continuation;
    // without this the empty list below could merely mean that the worker was still busy.
    ASSERT_TRUE(MainThread::waitForWork(std::chrono::seconds(5)));
    frames(2);
    EXPECT_TRUE(eventNames().empty()) << "nothing is logged from the worker";
    EXPECT_EQ(Prefs::getString(StoredKeys::FirstLogin), "01/04/2027");
    // Runs the queued continuation on the test's own thread, and only now does the retention event
    // appear.
    MainThread::drain();
    EXPECT_EQ(eventNames(), std::vector<std::string>{"d1Retention"});
    // Puts the system back so that later frames of this engine drain the queue again.
    engine_->addSystem(&Sdk::system());
}

} // namespace
