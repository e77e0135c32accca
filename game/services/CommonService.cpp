/*
 * Starts the ads manager and the social service once the component starts, and forwards pause and
 * resume to the ad service. The social service either is ready at once or reports back through
 * OnInitComplete.
 */
#include "game/services/CommonService.h"

#include "game/services/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/SocialSdk.h"

using engine::Log;
using engine::SocialSdk;

namespace {
const char* boolText(bool value) { return value ? "True" : "False"; }
} // namespace

void CommonService::awake() { engine::dontDestroyOnLoad(gameObject()); }

void CommonService::start() { InitComponent(); }

void CommonService::InitComponent() {
    Log::info("Begin InitComponent");
    AdsManager::Instance()->Init();
    // A service that is already initialised only needs activating; otherwise activation waits for
    // the callback.
    if (SocialSdk::isInitialized()) {
        SocialSdk::activateApp();
    } else {
        engine::Ref<CommonService> self(this);
        SocialSdk::init([self] {
            // The component may be gone when the service answers, and then nothing happens.
            if (CommonService* service = self.get()) service->OnInitComplete();
        });
    }
    Log::info("End InitComponent");
}

void CommonService::OnInitComplete() {
    // The callback alone does not prove success, so the state is asked for again before
    // activating.
    if (!SocialSdk::isInitialized()) {
        Log::warn("Failed to Initialize the social SDK");
        return;
    }
    SocialSdk::activateApp();
    Log::info("Success - Check log for details");
    Log::info("Success Response: OnInitComplete Called\n");
    Log::info("OnInitCompleteCalled IsLoggedIn='", boolText(SocialSdk::isLoggedIn()), "' IsInitialized='",
              boolText(SocialSdk::isInitialized()), "'");
}

void CommonService::onApplicationPause(bool paused) { engine::AdSdk::onApplicationPause(paused); }
