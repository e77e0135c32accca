// Service start-up: the ads manager first, then the social service; pause and
// resume passed on to the ad service.
#include "GameFixture.h"

#include "game/services/AdsManager.h"
#include "game/services/CommonService.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/SocialSdk.h"

using namespace engine;
using game_test::GameFixture;

namespace {

class CommonServiceTest : public GameFixture {
protected:
    CommonService* startServices() {
        auto* service = GameObject::create("Services")->addComponent<CommonService>();
        frames(2); // start, then the social completion on the next drain
        return service;
    }
};

TEST_F(CommonServiceTest, StartsAdsThenSocialAndLogsItsFlags) {
    SocialSdk::settings().loggedIn = true;
    startServices();
    EXPECT_NE(GameObject::find("_Managers/AdsManager"), nullptr);
    EXPECT_TRUE(Log::contains("Begin InitComponent"));
    EXPECT_TRUE(Log::contains("End InitComponent"));
    EXPECT_TRUE(Log::contains("Success - Check log for details"));
    EXPECT_TRUE(Log::contains("OnInitCompleteCalled IsLoggedIn='True' IsInitialized='True'"));
    EXPECT_EQ(SocialSdk::activationCount(), 1);
}

TEST_F(CommonServiceTest, AlreadyInitialisedSocialOnlyGetsTheActivation) {
    startServices();
    Log::clear();
    startServices(); // a second copy, as a reloaded scene would carry
    EXPECT_EQ(SocialSdk::initRequests(), 1);
    EXPECT_EQ(SocialSdk::activationCount(), 2);
    EXPECT_FALSE(Log::contains("OnInitComplete"));
}

TEST_F(CommonServiceTest, SocialFailureIsOneLogLine) {
    SocialSdk::settings().initSucceeds = false;
    startServices();
    EXPECT_EQ(logLinesWith("Failed to Initialize the social SDK"), 1);
    EXPECT_EQ(SocialSdk::activationCount(), 0);
}

TEST_F(CommonServiceTest, PauseAndResumeReachTheAdService) {
    startServices();
    engine_->sendApplicationPause(true);
    engine_->sendApplicationPause(false);
    EXPECT_EQ(AdSdk::pauseReports(), (std::vector<bool>{true, false}));
}

} // namespace
