/*
 * Checks the analytics dependencies when the component starts and, if they are available, runs the
 * shared remote-configuration sequence. The remaining methods forward to that sequence or do
 * nothing.
 */
#include "game/services/RemoteConfig.h"

#include "game/services/RemoteConfigSequence.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

void RemoteConfig::start() {
    engine::Ref<RemoteConfig> self(this);
    engine::AnalyticsSdk::checkAndFixDependenciesAsync().continueOnMainThread(
        [self](engine::Task<engine::DependencyStatus> task) {
            // If the component was destroyed while the check ran, its answer is dropped and no
            // fetch starts.
            RemoteConfig* component = self.get();
            if (!component) return;
            // Only a task that ran to completion has a result to read; a cancelled or faulted one
            // is stored as UnavailableOther, which stops at the error below.
            component->dependencyStatus = task.status() == engine::TaskStatus::RanToCompletion
                                              ? task.result()
                                              : engine::DependencyStatus::UnavailableOther;
            if (component->dependencyStatus != engine::DependencyStatus::Available) {
                engine::Log::error("Could not resolve all dependencies: ",
                                   engine::dependencyStatusName(component->dependencyStatus));
                return;
            }
            component->InitializeRemoteConfig();
        });
}

void RemoteConfig::InitializeRemoteConfig() { RemoteConfigSequence::InitializeRemoteConfig(); }
engine::Task<void> RemoteConfig::FetchDataAsync() { return RemoteConfigSequence::FetchDataAsync(); }
void RemoteConfig::FetchRemoteConfig() { FetchDataAsync(); }
void RemoteConfig::SetAllKeys() { RemoteConfigSequence::SetAllKeys(); }
void RemoteConfig::FetchData() {}
