// Broken settings files of the stand-ins: one log line naming the file and the
// fault, the stand-in's defaults, and nothing stored touched.
#include "GameFixture.h"

#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/SocialSdk.h"

using namespace engine;
using game_test::GameFixture;

namespace {

using BadSettingsTest = GameFixture;

TEST_F(BadSettingsTest, BrokenFileFallsBackToDefaultsWithOneLine) {
    struct Case {
        const char* file;
        const char* text;
        // Matched as part of a log line, so it need not be the full message.
        const char* fault;
        // A function because the settings must be read after the reload, not while the table is
        // built.
        std::function<bool()> usesDefaults;
    };
    // Taken from a default-constructed object, so the expected fill and delay follow the defaults
    // if those change.
    const AdSettings adDefaults;
    const auto adsAreDefault = [adDefaults] {
        const AdSettings& s = AdSdk::settings();
        return s.appKey.empty() && s.rewardedFill == adDefaults.rewardedFill &&
               s.loadDelaySeconds == adDefaults.loadDelaySeconds;
    };
    const auto remoteIsDefault = [] {
        const RemoteConfigSettings& s = RemoteConfigSdk::settings();
        return s.values.empty() && s.fetchResult == FetchOutcome::Success;
    };
    const auto socialIsDefault = [] { return SocialSdk::settings().initSucceeds && !SocialSdk::settings().loggedIn; };
    // The faults range from text cut off in the middle of a word to values of the right type but
    // out of range, such as a delay of -2. The analytics case has a predicate that holds
    // regardless, so it rests on the log and the stored values.
    const std::vector<Case> cases = {
        {"ads.json", R"({"appKey": "k", "rewardedFill": fal)", "is not valid JSON", adsAreDefault},
        {"ads.json", R"({"appKey": "k", "rewardedFill": "no"})", "'rewardedFill' must be true or false", adsAreDefault},
        {"ads.json", R"({"appKey": "k", "loadDelaySeconds": -2})", "'loadDelaySeconds' must be a number", adsAreDefault},
        {"remote-config.json", R"({"values": [1, 2]})", "'values' must be an object", remoteIsDefault},
        {"remote-config.json", R"({"values": {"InterStart": 1}, "fetchResult": "maybe"})", "'fetchResult' must be",
         remoteIsDefault},
        {"remote-config.json", R"({"values": {"InterStart": {"a": 1}}})", "value 'InterStart' must be", remoteIsDefault},
        {"social.json", "[true]", "must hold a JSON object", socialIsDefault},
        {"social.json", R"({"initSucceeds": false, "loggedIn": 1})", "'loggedIn' must be true or false", socialIsDefault},
        {"analytics.json", R"({"dependencyStatus": "Fine"})", "names no known status", [] { return true; }},
    };
    // One integer and one string, so the comparison covers both kinds of stored value.
    Prefs::setInt("Coins", 4321);
    Prefs::setString("FirstLogin", "01/01/2027");
    const nlohmann::json storedBefore = Prefs::dump();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        Sdk::close();
        // Leaves this case's file as the only settings file. Removing a file that is not there
        // returns false and is no error.
        for (const char* f : {"ads.json", "remote-config.json", "social.json", "analytics.json"}) {
            std::filesystem::remove(folder.path() / f);
        }
        game_test::writeText(folder.path() / c.file, c.text);
        // Cleared just before the reload, so the counts of one cover the lines written by this
        // reload alone.
        Log::clear();
        Sdk::setDataFolder(folder.path());
        EXPECT_EQ(logLinesWith(c.file), 1) << "exactly one line names the file";
        EXPECT_EQ(logLinesWith(c.fault), 1) << "and says what is wrong";
        EXPECT_TRUE(c.usesDefaults());
        EXPECT_EQ(Prefs::dump(), storedBefore);
    }
}

// No remote-config.json is written here, so the empty log at the end also requires a missing file
// to pass without a line.
TEST_F(BadSettingsTest, ValidFilesAreRead) {
    Sdk::close();
    game_test::writeText(folder.path() / "ads.json",
                         R"({"appKey": "key-1", "rewardedFill": false, "loadDelaySeconds": 2.5, "rewardedPlacement": ""})");
    game_test::writeText(folder.path() / "social.json", R"({"initSucceeds": false})");
    game_test::writeText(folder.path() / "analytics.json", R"({"dependencyStatus": "UnavailableUpdating"})");
    Log::clear();
    Sdk::setDataFolder(folder.path());
    EXPECT_EQ(AdSdk::settings().appKey, "key-1");
    EXPECT_FALSE(AdSdk::settings().rewardedFill);
    EXPECT_EQ(AdSdk::settings().loadDelaySeconds, 2.5);
    EXPECT_EQ(AdSdk::settings().rewardedPlacement, "");
    EXPECT_FALSE(SocialSdk::settings().initSucceeds);
    auto check = AnalyticsSdk::checkAndFixDependenciesAsync();
    // The check is asynchronous; the assertion ends the test after five seconds instead of reading
    // a result that is not there.
    ASSERT_TRUE(check.waitFor(std::chrono::seconds(5)));
    EXPECT_EQ(check.result(), DependencyStatus::UnavailableUpdating);
    EXPECT_TRUE(Log::recent().empty());
}

} // namespace
