#pragma once
// The remote-configuration fetch sequence that the analytics manager and the
// RemoteConfig component both run: in-app defaults, a fetch, then on the main
// thread the outcome lines, the copy of "InterStart" into
// GameConfig::interStartGame, and the activation of what was fetched.
#include "platform/sdk/Task.h"

namespace RemoteConfigSequence {
/// Sets the defaults ("InterStart" -> 0), logs "Remote config ready!" and starts a fetch.
void InitializeRemoteConfig();
/// Starts a fetch; returns the task of its continuation, which runs on the main thread.
engine::Task<void> FetchDataAsync();
/// The fetch's continuation (main thread): logs the outcome, copies the keys, activates.
void FetchComplete(const engine::Task<void>& fetchTask);
/// Copies the remote values into the game's statics.
void SetAllKeys();
} // namespace RemoteConfigSequence
