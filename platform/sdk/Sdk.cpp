/*
 * Opens, drives and closes the services as one unit. setDataFolder hands each one the same folder,
 * system() gives the engine a per-frame driver that moves service work from the workers to the
 * main thread, and close tears everything down so that setDataFolder can be called afresh.
 */
#include "platform/sdk/Sdk.h"

#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/SocialSdk.h"
#include "platform/sdk/TaskPool.h"

namespace engine {

namespace {
std::filesystem::path& folder() {
    static std::filesystem::path path;
    return path;
}
} // namespace

void Sdk::setDataFolder(const std::filesystem::path& dataFolder) {
    folder() = dataFolder;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    // A failure here is logged and not fatal: the services below are still opened on the folder.
    if (ec) Log::warn("sdk: cannot create the data folder '", dataFolder.string(), "': ", ec.message());
    MainThread::bind();
    AdSdk::loadSettings(dataFolder);
    AnalyticsSdk::open(dataFolder);
    RemoteConfigSdk::open(dataFolder);
    SocialSdk::loadSettings(dataFolder);
    StateDump::addSection("events", [] { return AnalyticsSdk::dump(); });
}

const std::filesystem::path& Sdk::dataFolder() { return folder(); }

void Sdk::close() {
    // The workers are joined first, so no job can still post to the queue cleared next.
    TaskPool::shutdown();
    MainThread::clear();
    AdSdk::reset();
    AnalyticsSdk::reset();
    RemoteConfigSdk::reset();
    SocialSdk::reset();
    StateDump::removeSection("events");
    folder().clear();
}

EngineSystem& Sdk::system() {
    static SdkSystem system;
    return system;
}

void SdkSystem::inputRefresh() {
    // Every frame takes in exactly the service work started before it, however the worker
    // threads were scheduled: a ride must not depend on thread timing.
    RemoteConfigSdk::update(Time::unscaledDeltaTime());
    // A job that ends a task posts its main-thread continuation from the worker, so draining
    // before this wait could leave it for the next frame.
    TaskPool::waitUntilIdle();
    MainThread::drain();
    AdSdk::update(Time::unscaledDeltaTime());
}

} // namespace engine
