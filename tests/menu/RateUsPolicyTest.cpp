// The rate-us answers and the policy page's address.
#include "tests/game/GameFixture.h"

#include "game/menu/PolicyAddress.h"
#include "game/menu/PolicyViewScripts.h"
#include "game/menu/RatesUsView.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/sdk/AnalyticsSdk.h"

#include <nlohmann/json.hpp>

using engine::Prefs;

namespace menu_test {
namespace {

// Creates a menu view on a new object, calls its method directly, and reads the result back from
// stored preferences, the device record, the analytics events or the log. Each test starts from a
// set-up that registers a Result scene, loads scene 0 and runs one frame. The policy cases pass
// their input through policy.json in the fixture's folder, so the file has to be in place before
// the view is asked to open the address.
class RateUsPolicyTest : public game_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::SceneManager::addScene("Result", [](engine::Scene&) { engine::GameObject::create("Result"); });
        engine::SceneManager::loadScene(0);
        frames(1);
    }
    // Reads 0 when the dump has no such entry, so a run that asked for no review compares as zero.
    static int storeReviews() { return engine::Device::dump().value("storeReviews", 0); }
};

TEST_F(RateUsPolicyTest, EitherAnswerIsRememberedAndOnlyTheTopOneAsksForAReview) {
    struct Case {
        void (RatesUsView::*answer)();
        const char* rate;
        int reviews;
        const char* name;
    };
    const std::vector<Case> cases = {
        {&RatesUsView::Rate14, "14", 0, "the lower answer"},
        {&RatesUsView::Rate5, "5", 1, "the five-star answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case; the 1 left by the first answer would otherwise let the second
        // pass without storing anything.
        Prefs::setInt("Rates", 0);
        engine::Device::reset();
        // The event list carries over from case to case, so the check is on its growth by one, not
        // on its size.
        const size_t eventsBefore = engine::AnalyticsSdk::events().size();
        auto* view = engine::GameObject::create("RatePanel")->addComponent<RatesUsView>();
        (view->*c.answer)();
        EXPECT_EQ(Prefs::getInt("Rates"), 1);
        EXPECT_FALSE(view->gameObject()->activeSelf());
        EXPECT_EQ(storeReviews(), c.reviews);
        const auto events = engine::AnalyticsSdk::events();
        ASSERT_EQ(events.size(), eventsBefore + 1);
        EXPECT_EQ(events.back().name, "RateUs");
        EXPECT_EQ(events.back().parameters.back(), (std::pair<std::string, std::string>{"rate", c.rate}));
    }
}

TEST_F(RateUsPolicyTest, ThePolicyAddressFileOverridesTheDefaultOnlyWithASafeAddress) {
    struct Case {
        const char* file; // nullptr: no file
        std::string opened;
        int warnings;
        const char* name;
    };
    // Asked from the code rather than written out, so the rows hold whatever default address is
    // built in.
    const std::string fallback = PolicyAddress::buildDefault();
    const std::vector<Case> cases = {
        {nullptr, fallback, 0, "no file: the build's address"},
        {R"j({"address": "https://example.com/privacy"})j", "https://example.com/privacy", 0, "https"},
        {R"j({"address": "http://example.com/p?x=1#top"})j", "http://example.com/p?x=1#top", 0, "http"},
        {R"j({"address": "https:///privacy"})j", fallback, 1, "no host"},
        {R"j({"address": "javascript:alert(1)"})j", fallback, 1, "javascript"},
        {R"j({"address": "file:///etc/passwd"})j", fallback, 1, "file"},
        {R"j({"address": "https://example.com/a b"})j", fallback, 1, "a space inside"},
        {R"j({"address": "https://example.com/\"x"})j", fallback, 1, "a double quote inside"},
        {R"j({"address": "https://example.com/'x"})j", fallback, 1, "a single quote inside"},
        {R"j({"address": 7})j", fallback, 1, "not a text"},
        {R"j({"other": "https://example.com"})j", fallback, 1, "no address field"},
        {"{not json", fallback, 1, "a damaged file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed first, so that a row with nullptr really runs without a file.
        std::filesystem::remove(folder.path() / "policy.json");
        if (c.file) game_test::writeText(folder.path() / "policy.json", c.file);
        // The opened addresses are compared as a whole list of one, so those of earlier rows must
        // be gone.
        engine::Device::reset();
        engine::Log::clear();
        auto* view = engine::GameObject::create("Policy")->addComponent<PolicyViewScripts>();
        EXPECT_TRUE(view->UlrPolicy());
        EXPECT_EQ(engine::Device::openedUrls(), std::vector<std::string>{c.opened});
        // A missing file is expected to log one line as well, so for the nullptr row the count
        // compared is 1 and not the 0 in its warnings column.
        EXPECT_EQ(logLinesWith("policy.json"), c.file ? c.warnings : 1) << "one line, naming the file";
    }
}

TEST_F(RateUsPolicyTest, AnOpenerThatCannotStartIsLoggedNotReportedAsOpened) {
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer that getenv returned.
    const std::string kept = oldPath ? oldPath : "";
    // This folder is not created here, so a program looked up through PATH cannot be found.
    setenv("PATH", (folder.path() / "no-opener-here").c_str(), 1);
    engine::Device::setUrlLaunch(engine::UrlLaunch::Launch);
    engine::Log::clear();
    auto* view = engine::GameObject::create("Policy")->addComponent<PolicyViewScripts>();
    const bool opened = view->UlrPolicy();
    // The environment and the launch mode outlast this test, so both are put back before the
    // results are checked.
    setenv("PATH", kept.c_str(), 1);
    engine::Device::setUrlLaunch(engine::UrlLaunch::LogOnly);
    EXPECT_FALSE(opened);
    EXPECT_EQ(logLinesWith("did not open"), 1);
}

TEST_F(RateUsPolicyTest, ThePolicyPanelShowsAndHides) {
    auto* view = engine::GameObject::create("Policy")->addComponent<PolicyViewScripts>();
    view->policy = engine::GameObject::create("PolicyPanel");
    // Hiding first makes the later true a real change and not the state the panel began in.
    view->PoilicyOpen(false);
    EXPECT_FALSE(view->policy->activeSelf());
    view->PoilicyOpen(true);
    EXPECT_TRUE(view->policy->activeSelf());
}

} // namespace
} // namespace menu_test
