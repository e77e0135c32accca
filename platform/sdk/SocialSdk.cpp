/*
 * Keeps the service's state in one static object and finishes init() through the main-thread
 * queue, so isInitialized() cannot change before that queue is drained. Each queued completion
 * carries the generation it was started in, which lets reset() disown it.
 */
#include "platform/sdk/SocialSdk.h"

#include "platform/sdk/MainThread.h"
#include "platform/sdk/SettingsFile.h"

namespace engine {

namespace {
constexpr const char* kSettingsFile = "social.json";

// Main thread only: init's completion comes back through the main-thread queue.
struct SocialState {
    SocialSettings settings;
    bool initialized = false;
    int activations = 0;
    int initRequests = 0;
    int generation = 0; // a completion queued before reset() must not act after it
};

SocialState& social() {
    static SocialState state;
    return state;
}
} // namespace

void SocialSdk::loadSettings(const std::filesystem::path& dataDir) {
    SettingsFile file(dataDir / kSettingsFile);
    SocialSettings read;
    file.readBool("initSucceeds", read.initSucceeds);
    file.readBool("loggedIn", read.loggedIn);
    // Reading into a copy makes the file all or nothing: a valid initSucceeds is dropped too when
    // loggedIn has the wrong type.
    social().settings = file.loaded() ? read : SocialSettings{};
}

SocialSettings& SocialSdk::settings() { return social().settings; }

void SocialSdk::reset() {
    // The number has to outlive the wipe. An init() made in generation 0 finds 1 after a reset, so
    // its completion returns without calling onComplete.
    const int generation = social().generation + 1;
    social() = SocialState{};
    social().generation = generation;
}

void SocialSdk::init(std::function<void()> onComplete) {
    ++social().initRequests;
    const int generation = social().generation;
    MainThread::post([generation, onComplete = std::move(onComplete)] {
        if (generation != social().generation) return;
        // The setting is read when the completion runs, so a change made after init() still
        // counts.
        social().initialized = social().settings.initSucceeds;
        if (onComplete) onComplete();
    });
}

bool SocialSdk::isInitialized() { return social().initialized; }
bool SocialSdk::isLoggedIn() { return social().initialized && social().settings.loggedIn; }
void SocialSdk::activateApp() { ++social().activations; }
int SocialSdk::activationCount() { return social().activations; }
int SocialSdk::initRequests() { return social().initRequests; }

} // namespace engine
