#pragma once
// A scene component that runs the remote-configuration sequence on its own
// dependency check (no retention check, no other duties).
#include "platform/core/Component.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/Task.h"

class RemoteConfig : public engine::Component {
public:
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

    /// Asks for the dependency check; its continuation runs on the main thread.
    void start() override;

    /// Starts a fetch; returns the task of its continuation.
    engine::Task<void> FetchDataAsync();
    /// Calls FetchDataAsync; nothing in the game calls it.
    void FetchRemoteConfig();
    /// Copies the remote values into the game's statics.
    void SetAllKeys();
    /// Does nothing.
    void FetchData();

private:
    void InitializeRemoteConfig();
};
